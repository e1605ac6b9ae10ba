/*
 * Calls the registered builders in name order, gathers their values into one JSON object and
 * writes it as indented text.
 */
#include "platform/core/StateDump.h"

#include "platform/core/Diagnostics.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace tv {

nlohmann::json StateDump::build() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, section] : sections_) {
        nlohmann::json value = section();
        if (!value.is_null())
            out[name] = std::move(value);
    }
    return out;
}

nlohmann::json StateDump::section(const std::string& name) const {
    const auto it = sections_.find(name);
    return it == sections_.end() ? nlohmann::json() : it->second();
}

bool StateDump::write(const std::string& target) const {
    const std::string text = build().dump(2) + "\n";
    if (target == "-") {
        std::cout << text << std::flush;
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    // The flush comes first because buffered text may not have reached the file yet; after it, a
    // failed open and a failed write both show in the stream's state.
    if (!out) {
        reportError("cannot write the state dump to %s", target.c_str());
        return false;
    }
    return true;
}

} // namespace tv
