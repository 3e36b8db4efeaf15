#include <gtest/gtest.h>

#include "JuceHostSupport.h"

/** A host that sends a longer block than it announced at prepare breaks the VST3 contract, as some
    hosts do. The built VST3 must write nothing past the channels its wrapper sized at prepare,
    stay silent, and play the notes it plays for a host that keeps to the prepared size: it
    renders the longer block in slices of that size. The test runs again under valgrind
    (hosts.Vst3LongBlockUnderValgrind), where a write past those channels is an error even when it
    happens to corrupt nothing. */
TEST (HostedLongBlockTest, Vst3BlockLongerThanPreparedIsSilentWithItsNotes)
{
    static constexpr int preparedBlockSize = 512;
    static constexpr int hostBlockSize = 1300;

    PluginLoader loader;
    juce::String error;
    const auto keepingToIt = loader.createInstance (HostedFormat::vst3, error);
    ASSERT_NE (keepingToIt, nullptr) << error;
    const auto overrun = loader.createInstance (HostedFormat::vst3, error);
    ASSERT_NE (overrun, nullptr) << error;

    HostedPlay play;
    play.blockSize = preparedBlockSize;
    play.bars = 0.5;
    const auto expected = playTake (*keepingToIt, play);

    play.blockSize = hostBlockSize;
    play.preparedBlockSize = preparedBlockSize;
    const auto take = playTake (*overrun, play);

    // By default a note on every sixteenth: four in half a bar.
    ASSERT_GE (expected.notes.size(), 4u);
    EXPECT_EQ (take.notes, expected.notes);
    EXPECT_EQ (take.outputPeak, 0.0f);
}
