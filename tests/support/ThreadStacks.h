#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

/** Every thread's stack of this process as gdb prints them, for a test that has given up waiting
    for threads that may wait for each other for good: it says which waits they are. The process
    stops while gdb looks. Says why instead when gdb could not be run (not installed, or not
    allowed to attach). */
std::string describeEveryThreadsStack();

/** Fails the running test with every thread's stack and ends the process: threads that wait for
    each other can neither be joined nor left behind, and the next test would only hang on them. */
[[noreturn]] void failWithEveryThreadsStack (const std::string& what);

/** Waits on a thread of its own for the test to finish what it watches, and fails it with every
    thread's stack (above) when that has not happened within bound: for threads that may wait for
    each other for good, so that the test neither hangs nor joins them. Finished when it goes.
    what says what was under way, asked at the timeout. */
class StackWatchdog
{
public:
    StackWatchdog (std::chrono::seconds bound, std::function<std::string()> what);
    ~StackWatchdog();

private:
    std::mutex lock;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::thread thread;

    StackWatchdog (const StackWatchdog&) = delete;
    StackWatchdog& operator= (const StackWatchdog&) = delete;
};
