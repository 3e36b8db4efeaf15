#include "support/ThreadStacks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    /** A file of its own for gdb's output: a pipe would fill while this process is stopped and
        could not read it, and gdb would wait on it for good. */
    struct OutputFile
    {
        OutputFile()
        {
            char pattern[] = "/tmp/kova-thread-stacks-XXXXXX";
            descriptor = ::mkstemp (pattern);
            path = pattern;
        }

        ~OutputFile()
        {
            if (descriptor >= 0)
            {
                ::close (descriptor);
                ::unlink (path.c_str());
            }
        }

        std::string read() const
        {
            std::ifstream stream (path);
            std::stringstream text;
            text << stream.rdbuf();
            return text.str();
        }

        int descriptor = -1;
        std::string path;
    };
}

std::string describeEveryThreadsStack()
{
    OutputFile output;

    if (output.descriptor < 0)
        return "(no stacks: no file for gdb's output)";

    // Where the kernel lets only a process's ancestors trace it, this one lets gdb in.
    ::prctl (PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);

    const auto pid = std::to_string (::getpid());
    std::vector<std::string> arguments { "timeout", "120", "gdb", "-nx", "-batch", "-p", pid,
                                         "-ex", "set pagination off", "-ex", "thread apply all bt" };
    std::vector<char*> argv;

    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, output.descriptor, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, output.descriptor, STDERR_FILENO);

    pid_t child = 0;
    const auto spawned = posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);

    if (spawned != 0)
        return "(no stacks: gdb could not be started)";

    int status = 0;
    ::waitpid (child, &status, 0);
    const auto text = output.read();
    return text.empty() ? "(no stacks: gdb printed nothing)" : text;
}

void failWithEveryThreadsStack (const std::string& what)
{
    const auto stacks = describeEveryThreadsStack();
    ADD_FAILURE() << what << "\nEvery thread's stack:\n" << stacks;

    // The failure is printed as it is added; the stream is flushed before the process ends.
    std::cout << std::flush;
    std::cerr << what << std::endl;
    std::_Exit (EXIT_FAILURE);
}

StackWatchdog::StackWatchdog (std::chrono::seconds bound, std::function<std::string()> what)
    : thread ([this, bound, describe = std::move (what)]
              {
                  std::unique_lock<std::mutex> hold (lock);

                  if (! finishedChanged.wait_for (hold, bound, [this] { return finished; }))
                      failWithEveryThreadsStack (describe());
              })
{
}

StackWatchdog::~StackWatchdog()
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        finished = true;
    }

    finishedChanged.notify_one();
    thread.join();
}
