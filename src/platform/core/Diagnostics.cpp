#include "platform/core/Diagnostics.h"

#include <atomic>
#include <cstdio>
#include <streambuf>

namespace tv {

namespace {

// The solver's worker threads may warn too.
std::atomic<bool> warningsQuiet{false};

void writeLine(const char* kind, const std::string& message) {
    std::string line = "tarvello: ";
    line += kind;
    line += ": ";
    line += message;
    if (line.empty() || line.back() != '\n')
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
            reportWarning(line_);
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

void reportError(const std::string& message) {
    writeLine("error", message);
}

void reportWarning(const std::string& message) {
    if (!warningsQuiet.load(std::memory_order_relaxed))
        writeLine("warning", message);
}

void setWarningsQuiet(bool quiet) {
    warningsQuiet.store(quiet, std::memory_order_relaxed);
}

std::ostream& warningStream() {
    thread_local WarningLines lines;
    thread_local std::ostream stream(&lines);
    return stream;
}

} // namespace tv
