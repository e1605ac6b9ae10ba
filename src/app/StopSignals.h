#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a kill, a closed terminal or a logout)
// end a run the way quitting does: the loop sees the request at its next
// frame, the game leaves the foreground (which saves the profile) and the
// run finishes, flushing the store. A second signal of the same kind while
// the first is being handled ends the process at once.

namespace tv {

// Installs the handlers; call after the window is open, which installs its own.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();

} // namespace tv
