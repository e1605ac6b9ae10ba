#pragma once
// Analytics written as one JSON line per event to analytics.jsonl in the
// save directory, and kept in memory for the state dump. Events carry the
// game time, so equal runs write equal lines. Without a file (empty path)
// the events are only kept in memory.

#include "platform/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace tv {

class JsonlAnalytics final : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `gameTime` gives the time stamped on each event.
    JsonlAnalytics(const std::filesystem::path& saveDir, std::function<double()> gameTime);

    void gameplayStarted() override;
    void mainMenuLoaded() override;
    void levelStarted(int level) override;
    void levelCompleted() override;
    void levelFailed(const std::string& reason, float progress) override;
    void designEvent(const std::string& name, const std::vector<std::string>& dimensions) override;

    // {"event": ..., "time": ..., and the event's values}, in order.
    const std::vector<nlohmann::json>& events() const { return events_; }

private:
    void record(const std::string& event, nlohmann::json values);

    std::function<double()> gameTime_;
    std::ofstream out_;
    std::vector<nlohmann::json> events_;
};

} // namespace tv
