#pragma once
// Where the program's memory went, for --memory-report FILE: the peak
// resident size, and at the frame with the largest resident size the malloc
// heap, the GL objects the renderer made and the file-backed pages (code of
// the program, the GL driver and the other libraries). Written as JSON at exit.

#include "platform/core/Engine.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tv {

class Renderer;

class MemoryReport : public EngineModule {
public:
    // renderer may be null (no picture is drawn).
    explicit MemoryReport(const Renderer* renderer) : renderer_(renderer) {}

    // Samples after the frame is drawn; joins the loop after the renderer.
    void render(Engine& engine) override;
    nlohmann::json json() const;
    // False, with the reason in error, when the file cannot be written.
    bool write(const std::string& path, std::string* error) const;

private:
    void sample(long residentKib);
    const Renderer* renderer_;
    long largestRssKib_ = 0;
    nlohmann::json largest_ = nlohmann::json::object();
};

} // namespace tv
