#pragma once

#include <juce_core/juce_core.h>

/** How the kit shares one instance of a resource or look-and-feel across every holder in the
    process: constructing a member acquires it (the first holder builds it with T's default
    constructor), destroying the member releases it (the last holder deletes it). JUCE's
    SharedResourcePointer guards the count with its spin lock (20 tries, then yielding). */
template <typename T>
using SpinLockedShared = juce::SharedResourcePointer<T>;
