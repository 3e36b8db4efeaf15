// Time to write a capture of N events, a note-on, its note-off and an empty-block marker per
// sixteenth at 48 kHz and 120 BPM, as the player's notes.txt and notes.mid and as one text: each
// should grow in proportion to N (the reported complexity), so that a run of many bars takes no
// longer per bar than a short one.

#include "harness/MidiCapture.h"
#include "harness/MidiCaptureWriter.h"

#include <benchmark/benchmark.h>

/** Takes the bytes and keeps none, so that only the writing is timed, as into the player's file. */
class DiscardingStream final : public juce::OutputStream
{
public:
    void flush() override {}
    bool setPosition (juce::int64 newPosition) override { position = newPosition; return true; }
    juce::int64 getPosition() override { return position; }

    bool write (const void*, size_t numBytes) override
    {
        position += (juce::int64) numBytes;
        return true;
    }

private:
    juce::int64 position = 0;
};

static std::vector<CapturedEvent> sixteenths (int numEvents)
{
    std::vector<CapturedEvent> events;

    for (int i = 0; (int) events.size() < numEvents; ++i)
    {
        const auto step = (juce::int64) i * 6000;
        events.push_back ({ step, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100) });
        events.push_back ({ step + 2999, juce::MidiMessage::noteOff (1, 48) });
        events.push_back ({ step + 5999, juce::MidiMessage::textMetaEvent (1, "d") });
    }

    events.resize ((size_t) numEvents);
    return events;
}

static void writeText (benchmark::State& state)
{
    const auto events = sixteenths ((int) state.range (0));

    for (auto _ : state)
    {
        DiscardingStream out;
        MidiCapture::writeText (events, 48000.0, 120.0, true, out);
        benchmark::DoNotOptimize (out.getPosition());
    }

    state.SetComplexityN (state.range (0));
}

static void toText (benchmark::State& state)
{
    const auto events = sixteenths ((int) state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (MidiCapture::toText (events, 48000.0, 120.0, true).length());

    state.SetComplexityN (state.range (0));
}

static void writeMidiFile (benchmark::State& state)
{
    const auto events = sixteenths ((int) state.range (0));

    for (auto _ : state)
    {
        DiscardingStream out;
        MidiCaptureWriter writer (out, 48000.0, 120.0);
        writer.write (events);
        benchmark::DoNotOptimize (writer.finish());
    }

    state.SetComplexityN (state.range (0));
}

BENCHMARK (writeText)->RangeMultiplier (8)->Range (1 << 10, 1 << 19)->Complexity();
BENCHMARK (toText)->RangeMultiplier (8)->Range (1 << 10, 1 << 19)->Complexity();
BENCHMARK (writeMidiFile)->RangeMultiplier (8)->Range (1 << 10, 1 << 19)->Complexity();
