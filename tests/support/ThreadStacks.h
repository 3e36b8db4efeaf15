#pragma once

#include <string>

/** Every thread's stack of this process as gdb prints them, for a test that has given up waiting
    for threads that may wait for each other for good: it says which waits they are. The process
    stops while gdb looks. Says why instead when gdb could not be run (not installed, or not
    allowed to attach). */
std::string describeEveryThreadsStack();

/** Fails the running test with every thread's stack and ends the process: threads that wait for
    each other can neither be joined nor left behind, and the next test would only hang on them. */
[[noreturn]] void failWithEveryThreadsStack (const std::string& what);
