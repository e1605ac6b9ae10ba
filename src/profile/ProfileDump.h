#pragma once
// The profile's section of the state dump.

namespace tv {

class Engine;

// "profile": every profile field by its name, once the profile is loaded.
void addProfileDumpSection(Engine& engine);

} // namespace tv
