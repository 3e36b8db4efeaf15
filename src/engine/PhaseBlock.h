#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** One channel of doubles, one block long: the position in the 16-step cycle for every
    sample (0 <= x < 1), or -1 where the song position is negative.
    Sized by prepare on the audio setup path; filled by the clock and read by the main
    engine and the recorder on the audio thread.
*/
class PhaseBlock
{
public:
    static constexpr double noPosition = -1.0;

    /** Makes room for maxSamples values (allocates; never call on the per-block path). */
    void prepare (int maxSamples);

    int getCapacity() const noexcept { return buffer.getNumSamples(); }

    double* getWritePointer() noexcept { return buffer.getWritePointer (0); }
    const double* getReadPointer() const noexcept { return buffer.getReadPointer (0); }

    double operator[] (int i) const noexcept { return buffer.getSample (0, i); }

    /** The first numSamples values (clipped to the capacity) as a one-channel block. */
    juce::dsp::AudioBlock<double> getView (int numSamples) noexcept;

private:
    juce::AudioBuffer<double> buffer { 1, 0 };
};
