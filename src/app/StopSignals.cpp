#include "app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace tv {

namespace {

// Written by the handler only; the one state a signal handler may touch.
volatile std::sig_atomic_t caught = 0;

extern "C" void onStopSignal(int signal) {
    if (caught == signal) {
        // Asked twice: the player means it. The default action ends the process.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    caught = signal;
}

} // namespace

void catchStopSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int stopSignal() {
    return caught;
}

} // namespace tv
