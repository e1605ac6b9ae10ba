// A level list's button: its number, the current-level mark, the record
// time with one decimal in its record colour, and playing its level.

#include "RoadMapFixture.h"

#include "game_flow/ReloadingController.h"
#include "platform/ui/Label.h"
#include "profile/Profile.h"
#include "roadmap/LevelButtonSC.h"

#include <cmath>

namespace tv::test {

namespace {

// kPlain stands for the label's own colour. It differs from the three record colours, so a tint
// that was wrongly applied, or wrongly left out, shows up in the comparison.
constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1}, kPlain{0.2f, 0.2f, 0.2f, 1};

class LevelButtonTest : public RoadMapFixture {
protected:
    // The map is opened first because the button is built by hand inside its running world. Each
    // object and label the tests read is assigned here, and the children hang under the button's
    // root.
    void SetUp() override {
        RoadMapFixture::SetUp();
        openMap();
        World& w = *engine.world();
        Object* root = w.createObject("LevelButton");
        button = root->addComponent<LevelButtonSC>();
        button->Lock = w.createObject("Lock", &root->node());
        button->Unlock = w.createObject("Unlock", &root->node());
        button->Select = w.createObject("Select", &root->node());
        button->RecordPanel = w.createObject("RecordPanel", &root->node());
        button->LvlTxt = w.createObject("LvlTxt", &root->node())->addComponent<Label>();
        button->TimeTxt = w.createObject("TimeTxt", &root->node())->addComponent<Label>();
        button->TimeTxt->color = kPlain;
    }

    LevelButtonSC* button = nullptr;
};

TEST_F(LevelButtonTest, ItShowsItsNumberAndMarksTheCurrentLevel) {
    // The same button is set up twice, first as the current level and then with level 6 current,
    // so SetIndex() has to switch the mark off as well as on. The index counts from zero, hence
    // "8" for 7.
    for (int32_t lvl : {7, 6}) {
        Profile::Lvl = lvl;
        button->SetIndex(7, ui, kRed, kGreen, kYellow);
        EXPECT_EQ(button->LvlTxt->text(), "8");
        EXPECT_EQ(button->Select->activeSelf(), lvl == 7);
    }
    EXPECT_EQ(button->Red, kRed);
    EXPECT_EQ(button->Yellow, kYellow);
    button->SetLock();
    EXPECT_TRUE(button->Lock->activeSelf());
    EXPECT_FALSE(button->Unlock->activeSelf());
}

TEST_F(LevelButtonTest, AStoredRecordShowsWithOneDecimalInItsColour) {
    struct Case {
        float time; // NaN: a broken stored value
        const char* colour;
        const char* text;
        glm::vec4 tint;
    };
    // 12.25 is exact in binary and therefore a true tie: rounding halves to even would give 12.2,
    // while 12.3 is wanted. 999.96 carries over into a fourth whole digit. A colour name that
    // matches none of the three leaves the label as it was.
    const Case cases[] = {
        {1000.0f, nullptr, "", kPlain}, // no record
        {std::nanf(""), "Red", "", kPlain},
        {12.25f, "Yellow", "12.3s", kYellow}, // a half rounds away from zero
        {12.34f, "Green", "12.3s", kGreen},
        {0.05f, "Red", "0.1s", kRed},
        {999.96f, "Null", "1000.0s", kPlain}, // no colour stored: the label's own
        {3.0f, "Purple", "3.0s", kPlain},
    };
    // Each case gets its own level, 1 to 7, so no record from an earlier case can be read by a
    // later one. The keys end in the same zero-based index that SetIndex() receives, not in the
    // number shown on the button.
    int level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ++level;
        // In this table 1000 marks the absence of a record: the key stays unset, and the button
        // must then show no time.
        if (c.time != 1000.0f)
            store.setFloat("PlayerLevelRecordValue" + std::to_string(level), c.time);
        if (c.colour)
            store.setString("PlayerLevelRecordColor" + std::to_string(level), c.colour);
        // Undoes the tint of the previous case. Without it the "Null" case, which expects kPlain,
        // would start out with the red of the 0.05 case.
        button->TimeTxt->color = kPlain;
        button->SetIndex(level, ui, kRed, kGreen, kYellow);
        button->SetUnlock();
        EXPECT_FALSE(button->Lock->activeSelf());
        EXPECT_TRUE(button->Unlock->activeSelf());
        EXPECT_EQ(button->TimeTxt->text(), c.text);
        EXPECT_EQ(button->RecordPanel->activeSelf(), std::string(c.text) != "");
        EXPECT_EQ(button->TimeTxt->color, c.tint);
    }
}

TEST_F(LevelButtonTest, ItsPressPlaysItsLevel) {
    ui->ChooseLevelIndex = 12;
    button->SetIndex(12, ui, kRed, kGreen, kYellow);
    // Called directly, with no frame run afterwards, so the level number, the target world and the
    // blackout must all be in place by the time the call returns.
    button->LoadLevel();
    EXPECT_EQ(Profile::Lvl, 12);
    EXPECT_EQ(ui->reloadingController->SceneIndex, worldNumber(WorldIndex::Play));
    EXPECT_TRUE(shown(ui->BlacoutOnSceneManager));
}

} // namespace

} // namespace tv::test
