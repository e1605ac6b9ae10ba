#pragma once
// The tuning record's section of the state dump.

namespace tv {

class Engine;

// "config": every field of the effective tuning record by its name.
void addTuningDumpSection(Engine& engine);

} // namespace tv
