// Our own VST 2.4 interface layer: JUCE's VST wrapper includes this path, and we answer it with
// Debian's independently written fst headers.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
