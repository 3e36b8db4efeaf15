#pragma once

#include "core/KovaStateChunk.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "support/ScratchFolder.h"

/** One plug-in instance for a whole fuzzing run: building the 390 parameters per input would leave
    little time for fuzzing. The state's names are built with it, once, rather than in the first
    input's timed load. */
struct FuzzHost
{
    ScratchHome home;   // first: the processor reads its settings file, never the user's
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    Kovastrata2_freeAudioProcessor processor;
    const KovaXmlNames& stateNames = KovaStateChunk::documentNames();

    static FuzzHost& get()
    {
        static FuzzHost host;
        return host;
    }
};
