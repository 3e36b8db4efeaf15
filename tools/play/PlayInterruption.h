#pragma once

/** Stops a play cleanly on SIGINT (Ctrl-C), SIGTERM or SIGHUP.

    The handler only notes the signal; the play checks after every block, stops, and removes its
    temporary files in ordinary code, so the files of the last complete run stay whole and nothing
    of the stopped run is left. A second signal, while the play is still stopping, ends the process
    at once (the next run then removes what it left). A signal that the process was started with
    ignored (nohup, a background job of a shell without job control) stays ignored. */
namespace PlayInterruption
{
    /** Installs the handlers. [main thread, before the play] */
    void install();

    /** The signal that arrived since install, or 0. [any thread] */
    int pendingSignal() noexcept;

    /** Ends the process as that signal would have, once the play has cleaned up: the shell sees
        128 + the signal's number (130 for SIGINT, 143 for SIGTERM). */
    [[noreturn]] void endAsInterruptedBy (int signal);
}
