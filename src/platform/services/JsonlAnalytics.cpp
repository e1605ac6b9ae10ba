/*
 * Each event method packs its values into a JSON object and passes it to record(), which adds name
 * and time, writes one line and keeps the object in memory.
 */
#include "platform/services/JsonlAnalytics.h"

#include <cmath>

namespace tv {

JsonlAnalytics::JsonlAnalytics(const std::filesystem::path& saveDir, std::function<double()> gameTime)
    : gameTime_(std::move(gameTime)) {
    // Appending keeps the lines of earlier runs. If opening fails, out_ stays closed and record()
    // only keeps events in memory.
    if (!saveDir.empty())
        out_.open(saveDir / kFileName, std::ios::app);
}

void JsonlAnalytics::gameplayStarted() {
    record("gameplay_started", nlohmann::json::object());
}

void JsonlAnalytics::mainMenuLoaded() {
    record("main_menu_loaded", nlohmann::json::object());
}

void JsonlAnalytics::levelStarted(int level) {
    record("level_started", {{"level", level}});
}

void JsonlAnalytics::levelCompleted() {
    record("level_completed", nlohmann::json::object());
}

void JsonlAnalytics::levelFailed(const std::string& reason, float progress) {
    record("level_failed", {{"reason", reason}, {"progress", progress}});
}

void JsonlAnalytics::designEvent(const std::string& name, const std::vector<std::string>& dimensions) {
    record("design_event", {{"name", name}, {"dimensions", dimensions}});
}

void JsonlAnalytics::record(const std::string& event, nlohmann::json values) {
    values["event"] = event;
    // Microseconds are plenty and keep the text stable across runs.
    values["time"] = gameTime_ ? std::round(gameTime_() * 1e6) / 1e6 : 0.0;
    if (out_.is_open()) {
        out_ << values.dump() << '\n';
        // Flushing per event hands the line to the system at once, so it survives a later crash of
        // the game.
        out_.flush();
    }
    events_.push_back(std::move(values));
}

} // namespace tv
