#pragma once
// A level's button in a list of levels: lock and unlocked looks, a mark on
// the current level, the level number and, once a record time is stored,
// that time in its record colour.

#include "platform/core/Component.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

namespace tv {

class Label;
class UiController;

class LevelButtonSC final : public ComponentOf<LevelButtonSC> {
public:
    Ref<Object> Lock;
    Ref<Object> Unlock;
    Ref<Object> Select;
    Ref<Label> LvlTxt;
    Ref<Label> TimeTxt;
    Ref<Object> RecordPanel;
    int32_t Index = 0;
    Ref<::tv::UiController> UiController;
    glm::vec4 Red{1.0f};
    glm::vec4 Green{1.0f};
    glm::vec4 Yellow{1.0f};

    void SetIndex(int32_t Value, ::tv::UiController* NewUIController, glm::vec4 newRed, glm::vec4 newGreen,
                  glm::vec4 newYellow);
    // Makes this the level to play and plays it.
    void LoadLevel();
    void SetLock();
    // Shows the record when there is one.
    void SetUnlock();
    void SetSelect(bool State);

    // A record time as the button shows it: one decimal, rounded half away
    // from zero, then "s"; empty for a value that is not a number.
    static std::string RecordText(float seconds);

    unsigned phases() const override { return 0; }
};

} // namespace tv
