/*
 * Joins the difficulties of a levels check report with the catalogue's road-map sequence, prints
 * the result as a table and, when a plot path is given, draws it as a bar chart. The command takes
 * the report from a file or runs the check in a child process, then curveOf turns it into points
 * in road-map order. The table and the picture both read those finished points, so what counts as
 * a breather is decided in one place. Report and catalogue are matched by level index alone, so
 * they must describe the same list of levels.
 */
#include "app/LevelCurve.h"

#include "app/Application.h"
#include "app/LevelRender.h"
#include "app/LevelReport.h"
#include "levels/GameData.h"
#include "levels/HazardKinds.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace tv {

namespace {

using nlohmann::json;

// A breather is at most this share of the mean of the levels before it.
constexpr double kBreatherShare = 0.7;
// Also the number of points at the start of the road map that can never be breathers, as they have
// too few levels before them.
constexpr int kBreatherWindow = 5;

// The key must equal the HazardKind's fileKey, as colourOf compares the two; the label is only
// what the picture's key prints.
struct KindColour {
    const char* key;
    const char* label;
    glm::vec4 colour;
};

// Hazard kinds as the picture tells them apart.
const KindColour kKinds[] = {
    {"traffic", "traffic", {1.0f, 0.45f, 0.1f, 1.0f}},
    {"barriers", "barrier arm", {0.95f, 0.2f, 0.25f, 1.0f}},
    {"trains", "train", {0.25f, 0.5f, 0.95f, 1.0f}},
    {"cones", "cones", {1.0f, 0.75f, 0.1f, 1.0f}},
    {"barricades", "barricade", {0.85f, 0.85f, 0.85f, 1.0f}},
    {"pedestrians", "pedestrians", {0.75f, 0.3f, 0.95f, 1.0f}},
    {"lanes", "lane", {0.95f, 0.35f, 0.6f, 1.0f}},
    {"circlingCars", "circling car", {0.3f, 0.9f, 0.75f, 1.0f}},
};
// Serves both a lot without hazards and a hazard key that kKinds does not list.
constexpr glm::vec4 kStatic{0.55f, 0.6f, 0.68f, 1.0f};
constexpr glm::vec4 kUnderground{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kBackground{0.97f, 0.97f, 0.99f, 1.0f};
constexpr glm::vec4 kInk{0.1f, 0.12f, 0.2f, 1.0f};
// Serves as the canvas reference size and as the output size, so the layout numbers below are
// pixels of a 1920 by 1080 picture.
constexpr glm::vec2 kPicture{1920.0f, 1080.0f};

// The keys come in the order of hazardKinds(), which fixes the order of the stacked bar parts and
// of the names in the table.
std::vector<std::string> hazardKeys(const LevelDesc& l) {
    std::vector<std::string> keys;
    for (const HazardKind* kind : hazardKinds())
        if (kind->count(l) > 0)
            keys.emplace_back(kind->fileKey);
    return keys;
}

glm::vec4 colourOf(const std::string& key) {
    for (const KindColour& k : kKinds)
        if (key == k.key)
            return k.colour;
    return kStatic;
}

// Takes the top left corner, while place() is given the centre, hence the half size added: a
// rectangle at (110, 20) of size (1700, 70) is placed at (960, 55).
Object* rect(World& world, Object* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
             const glm::vec4& colour) {
    Object* o = world.createObject(name, &parent->node());
    // Reference pixels from the picture's top left corner.
    o->addComponent<UiRect>()->place({0.0f, 0.0f}, at + size * 0.5f, size);
    o->addComponent<Image>()->color = colour;
    return o;
}

void text(World& world, Object* parent, const std::string& name, glm::vec2 at, glm::vec2 size, float fontSize,
          const std::string& value, TextAlign align = TextAlign::Left) {
    Object* o = world.createObject(name, &parent->node());
    o->addComponent<UiRect>()->place({0.0f, 0.0f}, at + size * 0.5f, size);
    Label* l = o->addComponent<Label>();
    l->fontSize = fontSize;
    l->color = kInk;
    l->align = align;
    l->setText(value);
}

void buildCurvePicture(World& world, const std::vector<CurvePoint>& curve) {
    Object* eye = world.createObject("MainCamera");
    eye->addComponent<Camera>()->clearColor = kBackground;
    Object* canvasObject = world.createObject("Canvas");
    canvasObject->addComponent<Canvas>()->referenceSize = kPicture;
    Object* root = world.createObject("Curve", &canvasObject->node());
    root->addComponent<UiRect>()->stretch();

    // Starting at 1 keeps the scale above zero for an empty curve or one of zeros, so the
    // divisions by top below hold.
    double top = 1.0;
    for (const CurvePoint& p : curve)
        top = std::max(top, p.difficulty);
    // Rounds up to a multiple of 5 so that the highest grid line is the top of the plot: 12.3
    // gives ceil(2.46) * 5 = 15.
    top = std::ceil(top / 5.0) * 5.0;
    const glm::vec2 origin{110.0f, 900.0f};
    const glm::vec2 plot{1760.0f, 740.0f};
    text(world, root, "Title", {110.0f, 20.0f}, {1700.0f, 70.0f}, 44.0f,
         "Difficulty along the road map (" + std::to_string(curve.size()) + " levels)");
    for (int tick = 0; tick <= static_cast<int>(top); tick += 5) {
        // The y axis points down, so higher values subtract from the base line: tick 5 of 15 lies
        // at 900 - 740 / 3, about 653.
        const float y = origin.y - plot.y * static_cast<float>(tick / top);
        rect(world, root, "Grid" + std::to_string(tick), {origin.x, y}, {plot.x, 2.0f},
             {0.85f, 0.86f, 0.9f, 1.0f});
        text(world, root, "Tick" + std::to_string(tick), {10.0f, y - 20.0f}, {90.0f, 40.0f}, 28.0f,
             std::to_string(tick), TextAlign::Right);
    }
    // Each point gets an equal share of the width, the bar four fifths of it: 80 points give slots
    // of 22 and bars of 17.6 pixels.
    const float slot = plot.x / static_cast<float>(std::max<size_t>(curve.size(), 1));
    const float bar = std::max(1.0f, slot * 0.8f);
    for (size_t i = 0; i < curve.size(); ++i) {
        const CurvePoint& p = curve[i];
        // At least 2 pixels, so a level of difficulty 0 still shows.
        const float h = std::max(2.0f, plot.y * static_cast<float>(p.difficulty / top));
        const float x = origin.x + slot * static_cast<float>(i);
        const std::string n = std::to_string(i);
        if (p.breather)
            rect(world, root, "Breather" + n, {x - 2.0f, origin.y - h - 12.0f}, {bar + 4.0f, 8.0f}, kInk);
        // The bar is split between the kinds on the lot, a static lot is grey.
        const size_t parts = std::max<size_t>(p.hazards.size(), 1);
        // Parts are stacked upwards from the base line in equal heights, whatever each kind adds
        // to the difficulty: a bar of 300 pixels with two kinds has two parts of 150.
        for (size_t k = 0; k < parts; ++k) {
            const glm::vec4 c = p.hazards.empty() ? kStatic : colourOf(p.hazards[k]);
            const float part = h / static_cast<float>(parts);
            rect(world, root, "Bar" + n + "_" + std::to_string(k),
                 {x, origin.y - part * static_cast<float>(k + 1)}, {bar, part}, c);
        }
        if (p.underground)
            rect(world, root, "Underground" + n, {x, origin.y + 6.0f}, {bar, 10.0f}, kUnderground);
        if (i % 20 == 0)
            text(world, root, "Position" + n, {x - 30.0f, origin.y + 20.0f}, {80.0f, 36.0f}, 26.0f,
                 std::to_string(i + 1), TextAlign::Center);
    }
    // The key.
    float kx = 110.0f;
    const float ky = 1000.0f;
    // Moves kx on by the label's length at about 13 pixels a character, so entries must be added
    // from left to right: "traffic" takes 50 + 7 * 13 = 141 pixels.
    auto key = [&](const std::string& name, const glm::vec4& c, const std::string& label) {
        rect(world, root, "Key" + name, {kx, ky + 8.0f}, {30.0f, 30.0f}, c);
        text(world, root, "KeyText" + name, {kx + 38.0f, ky}, {200.0f, 46.0f}, 28.0f, label);
        kx += 50.0f + 13.0f * static_cast<float>(label.size());
    };
    key("Static", kStatic, "static");
    for (const KindColour& k : kKinds)
        key(k.key, k.colour, k.label);
    key("Underground", kUnderground, "underground (under)");
    key("Breather", kInk, "breather (over)");
}

std::string hazardText(const CurvePoint& p) {
    std::string out;
    for (const std::string& h : p.hazards)
        out += (out.empty() ? "" : "+") + h;
    return out.empty() ? "-" : out;
}

} // namespace

// Sets error only when the catalogue is refused, and then returns an empty curve. The report must
// be a JSON object, as value() throws on other types.
std::vector<CurvePoint> curveOf(const json& report, const std::string& dataDir, std::string* error) {
    std::vector<CurvePoint> curve;
    const CatalogueRead read = readCatalogue(dataDir);
    if (!read.catalogue) {
        *error = "the catalogue was refused: " + read.error;
        return curve;
    }
    const std::vector<LevelDesc>& levels = read.catalogue->levels;
    // Indexed by catalogue level, not by road-map point; a level the report leaves out keeps 0,
    // which also lowers the mean for the points after it.
    std::vector<double> difficulty(levels.size(), 0.0);
    for (const json& level : report.value("levels", json::array())) {
        // A missing index becomes -1 and is skipped, as is one beyond the catalogue.
        const int index = level.value("level", -1);
        if (index >= 0 && static_cast<size_t>(index) < levels.size())
            difficulty[static_cast<size_t>(index)] = level.value("difficulty", 0.0);
    }
    const std::vector<int32_t>& sequence = read.catalogue->levelsSequence;
    for (size_t i = 0; i < sequence.size(); ++i) {
        const auto index = static_cast<size_t>(sequence[i]);
        const LevelDesc& l = levels[index];
        CurvePoint p;
        p.position = static_cast<int>(i);
        p.level = sequence[i];
        p.name = l.name;
        p.moves = static_cast<int>(l.moves.size());
        p.difficulty = difficulty[index];
        p.hazards = hazardKeys(l);
        p.underground = l.IsUndergroundParking;
        // The mean covers the five points just before this one, earlier breathers included. After
        // 10, 12, 8, 14 and 16 the mean is 12 and the limit 8.4, so 8.0 is a breather and 8.5 is
        // not.
        if (i >= static_cast<size_t>(kBreatherWindow)) {
            double mean = 0.0;
            for (size_t k = i - kBreatherWindow; k < i; ++k)
                mean += difficulty[static_cast<size_t>(sequence[k])];
            mean /= kBreatherWindow;
            p.breather = p.difficulty < kBreatherShare * mean;
        }
        curve.push_back(p);
    }
    return curve;
}

// Returns 2 when the report or the catalogue cannot be used, 0 after the table alone, else the
// result of drawing the picture.
int runLevelsCurveCommand(AppOptions options, const SolverSettings& settings, const std::string& reportFile,
                          const std::string& plot, int jobs) {
    json report;
    if (!reportFile.empty()) {
        std::ifstream in(reportFile);
        // Parsing without exceptions: bad JSON and a file that cannot be opened both give a
        // discarded value, caught below.
        report = json::parse(in, nullptr, false);
        if (report.is_discarded() || !report.is_object()) {
            std::fprintf(stderr, "error: %s is not a `levels check --json` report\n", reportFile.c_str());
            return 2;
        }
    } else {
        report = checkCatalogueInChild(settings, jobs);
        if (report.is_null()) {
            std::fprintf(stderr, "error: the levels check did not report\n");
            return 2;
        }
    }
    std::string error;
    const std::vector<CurvePoint> curve = curveOf(report, settings.dataDir, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    std::printf("%5s %5s  %-26s %5s %10s  %-8s %s\n", "point", "level", "name", "moves", "difficulty", "",
                "hazards");
    int breathers = 0;
    for (const CurvePoint& p : curve) {
        breathers += p.breather ? 1 : 0;
        // Positions count from 0 inside and from 1 in print, as on the picture's axis; names are
        // cut to 26 bytes to keep the columns in line.
        std::printf("%5d %5d  %-26s %5d %10.2f  %-8s %s%s\n", p.position + 1, p.level,
                    p.name.substr(0, 26).c_str(), p.moves, p.difficulty, p.breather ? "breather" : "",
                    hazardText(p).c_str(), p.underground ? " (underground)" : "");
    }
    std::printf("%zu points, %d breathers\n", curve.size(), breathers);
    if (plot.empty())
        return 0;
    options.width = static_cast<int>(kPicture.x);
    options.height = static_cast<int>(kPicture.y);
    // The lambda holds its own copy of the curve, so it does not depend on this function's locals.
    return drawToolWorld(std::move(options), settings.dataDir, plot,
                         [curve](World& world) { buildCurvePicture(world, curve); });
}

} // namespace tv
