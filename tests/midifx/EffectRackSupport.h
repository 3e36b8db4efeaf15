#pragma once

// The rack with its nine models, driven block by block like the main engine drives it: hand-built
// sequencer notes, a hand-filled 12-channel modulation block, the real note output for the
// sequencer notes' note-ons and note-offs, and every MIDI event kept with its absolute sample.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/NoteOutputTracker.h"
#include "midifx/KovaMidiFX_MainEngine.h"

namespace EffectRack
{
    /** One MIDI event of the run: absolute sample and bytes. */
    struct Event
    {
        juce::int64 sample = 0;
        std::vector<int> bytes;

        int status() const { return bytes.empty() ? 0 : bytes[0]; }
        bool isNoteOn() const { return bytes.size() == 3 && (bytes[0] & 0xf0) == 0x90 && bytes[2] > 0; }
        bool isNoteOff() const { return bytes.size() == 3 && ((bytes[0] & 0xf0) == 0x80 || ((bytes[0] & 0xf0) == 0x90 && bytes[2] == 0)); }
    };

    /** A note as heard: note-on to the next note-off of its key. */
    struct Heard
    {
        juce::int64 on = 0, off = -1;
        int key = 0, velocity = 0;
    };

    /** A sequencer note for block(): offset within the block, key, velocity, gate length. */
    inline NoteEvent note (int offset, int key, float velocity = 0.8f, int length = 2000)
    {
        return { -1, offset, false, length, velocity, key };
    }

    struct Fixture
    {
        explicit Fixture (int blockSizeToUse = 512, double rate = 48000.0)
            : blockSize (blockSizeToUse), sampleRate (rate)
        {
            for (auto* model : models())
                model->initialise();

            mod.clear();
            noteEvents.reserve (100);
            noteOffs.reserve (NoteOutputTracker::capacity);
            echoNoteOffs.reserve (256);
            midiOut.ensureSize (65536);
            rack.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
            rack.reset();
        }

        void setOrder (const char* text) { rack.setOrderText (text); }

        /** A change by id offered to every effect model, as the processor's dispatch does. */
        void set (const juce::String& id, float value)
        {
            for (auto* model : models())
                if (model->setParameterIfOwned (id, value))
                    return;

            ADD_FAILURE() << "no model owns " << id;
        }

        std::array<MidiFxDataModelBase*, 9> models() { return { &oct, &harmonizer, &cc, &midiCtrl, &chance, &echo, &scale, &transp, &velo }; }

        /** Source s (1..12) holds value over the whole block. */
        void setSource (int source, float value)
        {
            juce::FloatVectorOperations::fill (mod.getWritePointer (source - 1), value, mod.getNumSamples());
        }

        /** One block with these sequencer notes (ids are given as the main engine gives them). */
        void block (std::vector<NoteEvent> notes = {}) { passes ({ std::move (notes) }); }

        /** One block in which several steps start: one pass of the rack per step. */
        void passes (std::vector<std::vector<NoteEvent>> steps)
        {
            midiOut.clear();

            for (auto& step : steps)
            {
                noteEvents = std::move (step);
                tracker.assignIds (noteEvents);
                const MidiFxContext context { juce::dsp::AudioBlock<float> (mod).getSubBlock (0, (size_t) blockSize), keys, samplesPerBeat, channel, blockSize };
                rack.renderBlock (context, midiOut, noteEvents);
                tracker.emitNotes (midiOut, noteEvents, false, 0, true, samplesPerBeat / 480.0, blockSize);
            }

            noteOffs.clear();
            echoNoteOffs.clear();
            tracker.collectDueNoteOffs (noteOffs, blockSize);
            rack.processNoteOffs (midiOut, noteOffs, echoNoteOffs, channel, blockSize);
            tracker.writeDueNoteOffs (midiOut);

            for (const auto m : midiOut)
                events.push_back ({ now + m.samplePosition, std::vector<int> (m.data, m.data + m.numBytes) });

            now += blockSize;
        }

        void blocks (int count)
        {
            for (int i = 0; i < count; ++i)
                block();
        }

        /** The notes heard so far, in note-on order. */
        std::vector<Heard> heard() const
        {
            std::vector<Heard> result;

            for (const auto& e : events)
            {
                if (e.isNoteOn())
                {
                    result.push_back ({ e.sample, -1, e.bytes[1], e.bytes[2] });
                }
                else if (e.isNoteOff())
                {
                    for (auto& h : result)
                        if (h.key == e.bytes[1] && h.off < 0)
                        {
                            h.off = e.sample;
                            break;
                        }
                }
            }

            return result;
        }

        /** Whether every key got as many note-offs as note-ons (overlapping notes of one key included). */
        bool everyNoteEnded() const
        {
            std::array<int, 128> open {};

            for (const auto& e : events)
                if (e.isNoteOn())
                    ++open[(size_t) e.bytes[1]];
                else if (e.isNoteOff() && open[(size_t) e.bytes[1]] > 0)
                    --open[(size_t) e.bytes[1]];

            return std::all_of (open.begin(), open.end(), [] (int n) { return n == 0; });
        }

        /** Events whose status has this high nibble (0xb0, 0xd0, 0xe0). */
        std::vector<Event> eventsOfKind (int kind) const
        {
            std::vector<Event> result;

            for (const auto& e : events)
                if ((e.status() & 0xf0) == kind)
                    result.push_back (e);

            return result;
        }

        const int blockSize;
        const double sampleRate;
        double samplesPerBeat = 24000.0; // 120 BPM at 48 kHz
        int channel = 1;

        MidiFxOctData oct;
        MidiFxHarmonizerData harmonizer;
        MidiFxCcData cc;
        MidiFxMidiCtrlData midiCtrl;
        MidiFxNoteChanceData chance;
        MidiFxNoteEchoData echo;
        MidiFxScaleData scale { juce::ValueTree ("scale") };
        MidiFxTranspData transp;
        MidiFxVeloData velo;
        juce::Value order;

        KovaMidiFX_MainEngine rack { oct, harmonizer, cc, midiCtrl, chance, echo, scale, transp, velo, order };
        NoteOutputTracker tracker;

        juce::AudioBuffer<float> mod { 12, 8192 };
        juce::MidiBuffer midiOut;
        std::vector<NoteEvent> noteEvents;
        std::vector<MidiMapEvent> keys;
        std::vector<NoteOffEvent> noteOffs;
        std::vector<EchoNoteOff> echoNoteOffs;

        std::vector<Event> events;
        juce::int64 now = 0;
    };
} // namespace EffectRack
