#pragma once
// The JSON state dump of a run: named sections, each built when the dump is
// taken. Keys come out sorted, so equal states give byte-identical files.
// The engine holds one; the platform's own parts and every subsystem of the
// game register their sections with it, so whoever writes the dump needs to
// know none of them.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace tv {

class StateDump {
public:
    using Section = std::function<nlohmann::json()>;

    // A section whose builder returns null is left out.
    void addSection(const std::string& name, Section section) { sections_[name] = std::move(section); }
    nlohmann::json build() const;
    // One section as it stands now; null when it is missing or left out.
    nlohmann::json section(const std::string& name) const;
    // Writes to the file, or to standard output for "-". False with a message
    // on standard error when the file cannot be written.
    bool write(const std::string& target) const;

private:
    std::map<std::string, Section> sections_;
};

} // namespace tv
