#pragma once

// What the main-engine harness tests share: a plug-in in the headless host with a record of the
// transport of every block, and a reader that pairs the captured note-ons with their note-offs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "engine/KovaQuilt2_HexaEngine.h"
#include "harness/HostHarness.h"
#include "harness/MidiCapture.h"

namespace EngineHarness
{
    constexpr double sampleRate = 48000.0;
    constexpr int samplesPerSixteenthAt120 = 6000; // 48000 Hz, 120 BPM
    constexpr int hostBlock = 512;
    constexpr int transposeKeyBase = 60; // "midimap_tp"

    /** Cell pitches that tell the cells apart: cell c sounds 48 + pitches[c]. */
    constexpr std::array<int, 7> distinctPitches { 0, 2, 4, 5, 7, 9, 11 };

    /** The cell of fired step k of the default walk: the centre first, then the ring clockwise
        (step-action weight ">" 1, centre-step weight to cell 1 = 1, every other weight 0). */
    inline int defaultWalkCell (int k) { return k == 0 ? 0 : (k - 1) % 6 + 1; }

    /** One note as heard: note-on to note-off on one key and channel. */
    struct SoundedNote
    {
        juce::int64 on = 0;
        juce::int64 off = -1; // -1: never ended
        int channel = 0;
        int key = 0;
        int velocity = 0;
    };

    /** The notes of a capture and what is wrong with them. A note-on of a key that is still
        sounding on that channel, and a note still sounding at the end, are faults (hung notes);
        note-offs of keys that do not sound (an all-notes-off sweep) are not. */
    struct NoteLedger
    {
        std::vector<SoundedNote> notes; // in note-on order
        std::vector<juce::String> faults;
        int mostSoundingOnOneChannel = 0;

        std::vector<int> keys() const
        {
            std::vector<int> result;

            for (const auto& n : notes)
                result.push_back (n.key);

            return result;
        }

        juce::String describeFaults() const { return juce::StringArray (faults.data(), (int) faults.size()).joinIntoString ("\n"); }
    };

    inline NoteLedger readNotes (const std::vector<CapturedEvent>& events)
    {
        NoteLedger ledger;
        std::map<std::pair<int, int>, size_t> sounding; // (channel, key) -> index into notes
        std::array<int, 17> perChannel {};

        for (const auto& e : events)
        {
            const auto& m = e.message;

            if (! m.isNoteOnOrOff())
                continue;

            const auto where = std::make_pair (m.getChannel(), m.getNoteNumber());
            const auto open = sounding.find (where);

            if (m.isNoteOn())
            {
                if (open != sounding.end())
                {
                    ledger.faults.push_back ("ch " + juce::String (where.first) + " key " + juce::String (where.second)
                                             + " struck again at " + juce::String (e.sample) + " before its note-off");
                    ledger.notes[open->second].off = e.sample;
                    sounding.erase (open);
                    --perChannel[(size_t) where.first];
                }

                sounding[where] = ledger.notes.size();
                ledger.notes.push_back ({ e.sample, -1, where.first, where.second, (int) m.getVelocity() });
                ledger.mostSoundingOnOneChannel = juce::jmax (ledger.mostSoundingOnOneChannel, ++perChannel[(size_t) where.first]);
            }
            else if (open != sounding.end())
            {
                ledger.notes[open->second].off = e.sample;
                sounding.erase (open);
                --perChannel[(size_t) where.first];
            }
        }

        for (const auto& [where, index] : sounding)
            ledger.faults.push_back ("ch " + juce::String (where.first) + " key " + juce::String (where.second)
                                     + " struck at " + juce::String (ledger.notes[index].on) + " still sounds at the end");

        return ledger;
    }

    /** The plug-in in the headless host, with helpers to set parameters, play and read notes. */
    class EngineHost
    {
    public:
        explicit EngineHost (int preparedBlockSize = hostBlock)
            : host (sampleRate, preparedBlockSize),
              processor (host.getProcessorAs<Kovastrata2_freeAudioProcessor>())
        {
        }

        HostHarness host;
        Kovastrata2_freeAudioProcessor& processor;

        HarnessTransport& transport() noexcept { return host.transport; }
        KovaQuilt2_MainEngine& engine() noexcept { return processor.getEngine(); }

        /** A host parameter change, in the parameter's own units. */
        void set (const juce::String& id, float value)
        {
            const auto index = processor.getParameterTable().indexOf (id);
            ASSERT_GE (index, 0) << id;
            processor.setParameterByIndex (index, value);
        }

        /** The seven cell pitches of one snapshot. */
        void setPitches (const std::array<int, 7>& pitches, int snapshot = 0)
        {
            for (size_t c = 0; c < pitches.size(); ++c)
                processor.hexaParams.setParameter ("hexa_pitch" + juce::String ((int) c + 1), (float) pitches[c], snapshot);
        }

        /** A key of the MIDI input at an absolute sample. */
        void key (juce::int64 sample, int note, bool down = true)
        {
            host.addInput (sample, down ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                        : juce::MidiMessage::noteOff (1, note));
        }

        /** Plays one block and remembers the song position its first sample had. */
        std::vector<CapturedEvent> block (int numSamples)
        {
            const auto start = host.getTimelinePosition();
            auto events = host.processBlock (numSamples);
            const auto& t = host.transport;
            const auto advance = t.playing ? numSamples / sampleRate * t.bpm / 60.0 : 0.0;
            blocks.push_back ({ start, numSamples, t.ppqPosition - advance, t.bpm });
            return events;
        }

        void play (juce::int64 numSamples, int blockSize)
        {
            for (juce::int64 done = 0; done < numSamples;)
            {
                const auto n = (int) juce::jmin ((juce::int64) blockSize, numSamples - done);
                block (n);
                done += n;
            }
        }

        /** Plays on until the song position reaches ppq (blocks of blockSize). */
        void playTo (double ppq, int blockSize)
        {
            while (host.transport.ppqPosition < ppq)
                block (blockSize);
        }

        /** The host's song position at an absolute sample (quarters, unwrapped within a block). */
        double positionAt (juce::int64 sample) const
        {
            const auto* b = blockHolding (sample);
            return b != nullptr ? b->positionOf (sample) : 0.0;
        }

        /** How many samples a sample lies after the nearest sixteenth of the host's song position. */
        double samplesAfterSixteenth (juce::int64 sample) const
        {
            const auto* b = blockHolding (sample);

            if (b == nullptr)
                return 0.0;

            const auto sixteenths = b->positionOf (sample) * 4.0;
            return (sixteenths - std::round (sixteenths)) * 60.0 / b->bpm / 4.0 * sampleRate;
        }

        NoteLedger notes() const { return readNotes (host.getCaptured()); }

        std::vector<CapturedEvent> noteEvents() const { return MidiCapture::notesOnly (host.getCaptured()); }

    private:
        struct BlockRecord
        {
            juce::int64 start;
            int length;
            double ppq;
            double bpm;

            bool holds (juce::int64 sample) const { return sample >= start && sample < start + length; }
            double positionOf (juce::int64 sample) const { return ppq + (double) (sample - start) * bpm / 60.0 / sampleRate; }
        };

        /** The last block played that holds the sample; a test failure when none does. */
        const BlockRecord* blockHolding (juce::int64 sample) const
        {
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                if (it->holds (sample))
                    return &*it;

            ADD_FAILURE() << "no block holds sample " << sample;
            return nullptr;
        }

        std::vector<BlockRecord> blocks;
    };

    /** Stops the transport and plays the three stopped blocks after which every note has ended. */
    inline void stopAndRelease (EngineHost& h)
    {
        h.transport().playing = false;
        h.play (3 * hostBlock, hostBlock);
    }

    /** Where a note-on may lie around its sixteenth, in samples. Step k of the cycle begins where
        the phase reaches k / 15.998, a little after k / 16: (16 / 15.998 - 1) of a step per step,
        0.75 samples per step at 120 BPM and 48 kHz, so step 15 starts 11.25 samples after its
        sixteenth. Each phase value is one sample ahead of its song position (the clock increments
        before it writes), so a step on a cycle boundary may start one sample before the line. */
    constexpr double earliestOnset = -1.01; // 0.01: rounding of the host's position sums

    inline double latestOnset (double bpm)
    {
        const auto samplesPerStep = 60.0 / bpm / 4.0 * sampleRate;
        return 15.0 * samplesPerStep * (16.0 / 15.998 - 1.0) + 0.01; // 0.01: rounding of the host's position sums
    }
}
