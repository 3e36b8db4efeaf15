#include "play/PlayInterruption.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace
{
    // Any thread of the process may take the signal; a lock-free atomic is safe to set there.
    std::atomic<int> noted { 0 };
    static_assert (std::atomic<int>::is_always_lock_free);

    constexpr int interruptions[] { SIGINT, SIGTERM, SIGHUP };

    void noteSignal (int signal)
    {
        noted = signal;
    }
}

void PlayInterruption::install()
{
    for (const auto signal : interruptions)
    {
        struct sigaction current {};

        if (sigaction (signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;

        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset (&action.sa_mask);
        // Calls under way go on (SA_RESTART); the handler is the default again after the first
        // signal, so that a second one ends the process at once.
        action.sa_flags = static_cast<int> (SA_RESTART | SA_RESETHAND);
        sigaction (signal, &action, nullptr);
    }
}

int PlayInterruption::pendingSignal() noexcept
{
    return noted.load();
}

void PlayInterruption::endAsInterruptedBy (int signal)
{
    // Dying of the signal tells a calling shell (and a script under it) that the run was
    // interrupted, as it expects of Ctrl-C.
    std::signal (signal, SIG_DFL);
    sigset_t only;
    sigemptyset (&only);
    sigaddset (&only, signal);
    pthread_sigmask (SIG_UNBLOCK, &only, nullptr);
    std::raise (signal);
    _exit (128 + signal);
}
