#pragma once

#include <juce_core/juce_core.h>

/** Base of the main engine: the tempo the engine clocks from and the reset every engine offers.
    The main engine is driven by the processor, never by a host, so it carries none of the
    host-facing processor interface. Message-thread construction; setTempo and reset run on the
    audio thread. */
class KovaMainEngBase
{
public:
    KovaMainEngBase() = default;
    virtual ~KovaMainEngBase() = default;

    /** Clears playing state without allocating. */
    virtual void reset() {}

    /** Stores the tempo (beats per minute), widened to double. */
    virtual void setTempo (float newTempo) noexcept { tempo = (double) newTempo; }

protected:
    /** The tempo the main engine clocks from (audio thread); written by setTempo. */
    double tempo = 10.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMainEngBase)
};
