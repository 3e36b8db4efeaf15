#pragma once

/** Whether this process is the one runCurrentTestOnNewDisplay started. */
bool isOnOwnDisplay();

/** Runs the current test again in a process of its own on a new virtual display, and takes that
    run's outcome as the test's: its failure with its output, or its skip. For a test whose windows
    must meet no other test's (a display no window manager ran on, a mouse that clicks wherever a
    window is on the screen): xvfb-run takes the first free display from a number of its own, so
    that runs at once seldom try the same. A run still going after timeoutSeconds is ended and
    fails. Skips where there is no xvfb-run. */
void runCurrentTestOnNewDisplay (int timeoutSeconds);
