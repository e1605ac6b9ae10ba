#include "platform/core/Diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <streambuf>

namespace tv {

namespace {

// The solver's worker threads may warn too.
std::atomic<bool> quietWarnings{false};

// One write per line, so lines of the solver's threads never interleave.
void writeLine(const char* kind, const char* format, va_list args) {
    char message[2048];
    std::vsnprintf(message, sizeof message, format, args);
    std::string line = std::string("tarvello: ") + kind + ": " + message;
    if (line.back() != '\n')
        line += '\n';
    std::fputs(line.c_str(), stderr);
}

// Gathers characters up to each newline and tells them as one warning.
class WarningLines : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (c == '\n') {
            reportWarning("%s", line_.c_str());
            line_.clear();
        } else {
            line_ += static_cast<char>(c);
        }
        return c;
    }

private:
    std::string line_;
};

} // namespace

void reportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine("error", format, args);
    va_end(args);
}

void reportWarning(const char* format, ...) {
    if (quietWarnings.load(std::memory_order_relaxed))
        return;
    va_list args;
    va_start(args, format);
    writeLine("warning", format, args);
    va_end(args);
}

void setWarningsQuiet(bool quiet) {
    quietWarnings.store(quiet, std::memory_order_relaxed);
}

bool warningsQuiet() {
    return quietWarnings.load(std::memory_order_relaxed);
}

std::ostream& warningStream() {
    thread_local WarningLines lines;
    thread_local std::ostream stream(&lines);
    return stream;
}

} // namespace tv
