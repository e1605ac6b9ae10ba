#include "app/MemoryReport.h"

#include "platform/render/Renderer.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <unistd.h>

namespace tv {
namespace {

// The "Name:   123 kB" fields of a /proc file, in KiB, read in one pass;
// a missing name reads 0.
std::map<std::string, long> procFields(const char* file) {
    std::map<std::string, long> fields;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (const size_t colon = line.find(':'); colon != std::string::npos)
            fields[line.substr(0, colon)] = std::strtol(line.c_str() + colon + 1, nullptr, 10);
    return fields;
}

long residentKib() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    // statm counts pages, so with 4096-byte pages 1000 resident pages give 1000 * 4 = 4000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

nlohmann::json heapJson() {
#ifdef __EMSCRIPTEN__
    // The web's allocator has only the older form, with int-sized counts.
    const struct mallinfo m = mallinfo();
#else
    const struct mallinfo2 m = mallinfo2();
#endif
    return {{"in_use_bytes", m.uordblks + m.hblkhd},
            {"free_held_bytes", m.fordblks},
            {"mmapped_bytes", m.hblkhd},
            {"arena_bytes", m.arena}};
}

} // namespace

void MemoryReport::render(Engine&) {
    // Only a new high is worth the closer look.
    if (const long rss = residentKib(); rss > largestRssKib_)
        sample(rss);
}

void MemoryReport::sample(long residentKib) {
    largestRssKib_ = residentKib;
    // The kernel walks every mapping to make this file: read it once.
    std::map<std::string, long> rollup = procFields("/proc/self/smaps_rollup");
    // Both operands come from the same rollup, so the subtraction is consistent: 90000 resident
    // less 60000 anonymous leaves 30000 file-backed. An unreadable rollup gives 0 for both.
    const long rss = rollup["Rss"];
    const long anonymous = rollup["Anonymous"];
    largest_ = {{"rss_kib", largestRssKib_},
                {"file_backed_kib", rss - anonymous},
                {"anonymous_kib", anonymous},
                {"heap", heapJson()}};
    if (renderer_) {
        const GpuMemory g = renderer_->gpuMemory();
        largest_["gl_objects"] = {{"textures_bytes", g.textures},
                                  {"render_targets_bytes", g.renderTargets},
                                  {"buffers_bytes", g.buffers},
                                  {"total_bytes", g.total()}};
    }
}

nlohmann::json MemoryReport::json() const {
    // VmHWM is the kernel's own peak, so it also catches highs between two render calls.
    nlohmann::json out = {{"peak_rss_kib", procFields("/proc/self/status")["VmHWM"]},
                          {"largest_frame", largest_},
                          {"at_exit", {{"rss_kib", residentKib()}, {"heap", heapJson()}}}};
    if (renderer_)
        out["screenshot_rows_bytes"] = renderer_->gpuMemory().readback;
    return out;
}

bool MemoryReport::write(const std::string& path, std::string* error) const {
    std::ofstream out(path);
    out << json().dump(2) << '\n';
    // Closing flushes the buffer, so a late write failure shows in the check below.
    out.close();
    if (!out) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace tv
