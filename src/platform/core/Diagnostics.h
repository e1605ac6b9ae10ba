#pragma once
// The program's lines to the person running it, on standard error: each one
// starts "tarvello: error: " or "tarvello: warning: ". --quiet silences the
// warnings; errors are always told.

#include <ostream>
#include <string>

namespace tv {

// printf-style; the line's newline is added.
void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void reportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Process-wide, set once from the command line before anything runs.
void setWarningsQuiet(bool quiet);
bool warningsQuiet();

// For loaders that write their complaints to a stream: each line written
// becomes one warning.
std::ostream& warningStream();

} // namespace tv
