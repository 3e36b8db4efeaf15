// The six further effects inside the plug-in: placed by the rack order text (the state's or the
// timer's), set through the processor's dispatch by their models' ids, heard through the host.

#include "engine/EngineHarnessSupport.h"

#include <set>

using namespace EngineHarness;

namespace
{
    constexpr int noteLength = 2993; // a default step's note, on to off (see MainEngineHarnessTest)

    /** The plug-in playing, its rack running order, the effects set through the dispatch. */
    struct EffectsHost : public EngineHost
    {
        explicit EffectsHost (const char* order)
        {
            setPitches (distinctPitches);
            setOrder (order);
        }

        /** As the rack panel stores it: the timer takes the text into the rack. */
        void setOrder (const char* order)
        {
            processor.getMidiFxTree().setProperty ("midifx_order", order, nullptr);
            processor.timerCallback (Kovastrata2_freeAudioProcessor::rackOrderTimer);
        }

        /** A change by a model's id, offered to every owner whatever the parameter table holds. */
        void dispatch (const juce::String& id, float value) { processor.parameterChanged (id, value); }

        /** Events whose status has this high nibble. */
        std::vector<CapturedEvent> eventsOfKind (int kind) const
        {
            std::vector<CapturedEvent> result;

            for (const auto& e : host.getCaptured())
                if ((e.message.getRawData()[0] & 0xf0) == kind)
                    result.push_back (e);

            return result;
        }
    };

    /** The notes heard, split into those sounding 6000 samples after a note of the same key
        (echoes, with their sources) and the rest. */
    struct EchoPairs
    {
        std::vector<std::pair<SoundedNote, SoundedNote>> pairs;
        std::vector<SoundedNote> unechoed;
    };

    EchoPairs pairEchoes (const NoteLedger& ledger, juce::int64 delay)
    {
        EchoPairs result;
        std::set<size_t> echoes;

        for (size_t i = 0; i < ledger.notes.size(); ++i)
        {
            const auto& s = ledger.notes[i];

            if (echoes.count (i) > 0)
                continue;

            const auto echo = std::find_if (ledger.notes.begin(), ledger.notes.end(),
                                            [&] (const SoundedNote& e) { return e.key == s.key && e.on == s.on + delay; });

            if (echo == ledger.notes.end())
            {
                result.unechoed.push_back (s);
                continue;
            }

            echoes.insert ((size_t) (echo - ledger.notes.begin()));
            result.pairs.push_back ({ s, *echo });
        }

        return result;
    }
}

TEST (EffectsHarness, EchoAtDefaultsRepeatsEveryNoteASixteenthLater)
{
    // Two bars, short of the third bar's first step (which starts one sample before its line).
    EffectsHost h ("MIDIFX:70");
    h.play (2 * 16 * samplesPerSixteenthAt120 - 100, hostBlock);

    const auto ledger = h.notes();
    const auto echoes = pairEchoes (ledger, 6000);
    EXPECT_EQ (echoes.pairs.size(), 31u);

    for (const auto& [source, echo] : echoes.pairs)
    {
        EXPECT_EQ (echo.velocity, source.velocity);
        EXPECT_EQ (echo.channel, source.channel);
        EXPECT_EQ (echo.off, echo.on + (source.off - source.on) - 1);
    }

    // The last note's echo is due after the end of the run.
    ASSERT_EQ (echoes.unechoed.size(), 1u);
    EXPECT_GT (echoes.unechoed[0].on + 6000, 2 * 16 * samplesPerSixteenthAt120 - 100);
}

TEST (EffectsHarness, RestoredOrderRunsEchoThenHarmonizerWithDispatchedVoices)
{
    EffectsHost h ("MIDIFX:20 10 40");
    auto xml = h.processor.createStateXml();
    ASSERT_NE (xml, nullptr);
    auto* rack = xml->getChildByName ("midifx");
    ASSERT_NE (rack, nullptr);
    rack->setAttribute ("midifx_order", "MIDIFX:70 30");

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    h.processor.setStateInformation (state.getData(), (int) state.getSize());

    h.dispatch ("fx_harm_pshift1", 7.0f);
    h.dispatch ("fx_harm_vel1", 0.5f);
    h.play (8 * samplesPerSixteenthAt120, hostBlock);

    const auto ledger = h.notes();
    ASSERT_FALSE (ledger.notes.empty());

    // Every note (velocity 64) has a voice a fifth up at 0.25 (byte 32) on its sample. A voice of
    // a sequencer note ends one sample before it; a voice of an echo ends with the echo.
    const auto& notes = ledger.notes;
    int voices = 0, echoVoices = 0;

    for (const auto& n : notes)
    {
        if (n.velocity != 32)
            continue;

        const auto source = std::find_if (notes.begin(), notes.end(),
                                          [&] (const SoundedNote& s) { return s.key + 7 == n.key && s.on == n.on && s.velocity == 64; });
        ASSERT_NE (source, notes.end()) << "voice at " << n.on;

        const auto isEcho = std::any_of (notes.begin(), notes.end(),
                                         [&] (const SoundedNote& s) { return s.key == source->key && s.on == source->on - 6000; });
        EXPECT_EQ (n.off, isEcho ? source->off : source->off - 1) << n.on;
        ++voices;
        echoVoices += isEcho ? 1 : 0;
    }

    EXPECT_EQ (voices, 15);    // 8 notes and the echoes of 7
    EXPECT_EQ (echoVoices, 7);
}

TEST (EffectsHarness, VelocityPassesUnchangedUntilACurveIsHandedOver)
{
    EffectsHost h ("MIDIFX:50");
    h.play (4 * samplesPerSixteenthAt120, hostBlock);

    juce::Array<float> curve;
    curve.insertMultiple (0, 0.75f, 1024);
    ASSERT_TRUE (h.processor.veloData.handOverCurve (curve));
    h.play (4 * samplesPerSixteenthAt120, hostBlock);

    // A range that leaves the notes out.
    h.dispatch ("fx_vel_rnglo", 0.6f);
    h.play (4 * samplesPerSixteenthAt120, hostBlock);

    std::vector<int> velocities;

    for (const auto& n : h.notes().notes)
        velocities.push_back (n.velocity);

    EXPECT_EQ (velocities, (std::vector<int> { 64, 64, 64, 64, 95, 95, 95, 95, 64, 64, 64, 64 }));
}

TEST (EffectsHarness, ChanceMutesTheTargetedNotesOnly)
{
    // Transposed up 3, cell 1 (pitch 12) sounds note 63 and the other cells 51 to 62.
    EffectsHost h ("MIDIFX:20 60");
    h.setPitches ({ 0, 12, 4, 5, 7, 9, 11 });
    h.set ("fx_tp", 3.0f);
    h.dispatch ("fx_chance_ch", 0.0f);
    h.dispatch ("fx_chance_tarlo", 0.5f);
    h.dispatch ("fx_chance_tarhi", 0.5f);
    h.play (16 * samplesPerSixteenthAt120 - 100, hostBlock);

    const auto keys = h.notes().keys();
    EXPECT_EQ (keys.size(), 13u); // 16 steps, three of them on cell 1
    EXPECT_EQ (std::count (keys.begin(), keys.end(), 63), 0);

    h.dispatch ("fx_chance_tarlo", 0.0f);
    h.dispatch ("fx_chance_tarhi", 1.0f);
    h.host.clearCaptured();
    h.play (16 * samplesPerSixteenthAt120, hostBlock);
    EXPECT_TRUE (h.notes().notes.empty()) << h.notes().notes.size();
}

TEST (EffectsHarness, MidiControllerTicksFromTheFirstBlock)
{
    EffectsHost h ("MIDIFX:80");
    h.dispatch ("fx_midictrl_mwmin", 0.2f);
    h.dispatch ("fx_midictrl_mwmax", 0.5f);
    h.dispatch ("fx_midictrl_mw", 1.0f);
    h.dispatch ("fx_midictrl_pb", 0.5f);
    h.block (hostBlock);
    h.block (hostBlock);
    h.dispatch ("fx_midictrl_mw", 0.0f);
    h.block (hostBlock);

    const auto wheel = h.eventsOfKind (0xb0);
    ASSERT_EQ (wheel.size(), 2u);
    EXPECT_EQ (wheel[0].sample, 0);
    EXPECT_EQ (wheel[0].message.getControllerValue(), 76);
    EXPECT_EQ (wheel[1].sample, 2 * hostBlock + 2 * (528 - hostBlock));
    EXPECT_EQ (wheel[1].message.getControllerValue(), 25); // 0.2 x 127 = 25.4

    const auto bend = h.eventsOfKind (0xe0);
    ASSERT_EQ (bend.size(), 1u);
    EXPECT_EQ (bend[0].message.getRawData()[1], 0x00);
    EXPECT_EQ (bend[0].message.getRawData()[2], 0x60);
}

TEST (EffectsHarness, CcSendsItsSlots)
{
    EffectsHost h ("MIDIFX:90");
    h.dispatch ("fx_ccctrl_target8", 75.0f);
    h.dispatch ("fx_ccctrl_val8", 0.5f);
    h.play (4 * hostBlock, hostBlock);

    const auto cc = h.eventsOfKind (0xb0);
    ASSERT_EQ (cc.size(), 1u);
    EXPECT_EQ (cc[0].message.getControllerNumber(), 74);
    EXPECT_EQ (cc[0].message.getControllerValue(), 64);
}

//==============================================================================
namespace
{
    const char* const allNineOrders[] { "MIDIFX:20 10 40 30 50 60 70 80 90", "MIDIFX:70 30 60 50 40 20 10 90 80",
                                        "MIDIFX:30 70 40 60", "MIDIFX:70 70 30", "MIDIFX:60 70 50 30 40" };

    const char* const scaleTexts[] { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", "SCALE:0 -1 2 -1 4 5 -1 7 -1 9 -1 12",
                                     "SCALE:-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1", "SCALE:12 11 10 9 8 7 6 5 4 3 2 1" };

    /** A random value for one of the six effects' ids, now and then a bad one. */
    float randomValue (juce::Random& r, float lo, float hi)
    {
        if (r.nextInt (40) == 0)
            return r.nextBool() ? std::nanf ("") : 1.0e9f;

        return lo + r.nextFloat() * (hi - lo);
    }

    void changeAnEffect (EffectsHost& h, juce::Random& r)
    {
        const auto k = juce::String (1 + r.nextInt (6));

        switch (r.nextInt (14))
        {
            case 0: h.setOrder (allNineOrders[r.nextInt (5)]); break;
            case 1: h.processor.scaleData.setScaleText (scaleTexts[r.nextInt (4)]); break;
            case 2: h.set ("fx_tp", (float) r.nextInt ({ -12, 13 })); break;
            case 3:
            {
                const auto at = h.host.getTimelinePosition() + r.nextInt (2048);
                const auto note = transposeKeyBase + r.nextInt (25);
                h.key (at, note);
                h.key (at + 1 + r.nextInt (4096), note, false);
                break;
            }
            case 4: h.dispatch ("fx_harm_pshift" + k, randomValue (r, -36.0f, 36.0f)); break;
            case 5: h.dispatch ("fx_harm_vel" + k, randomValue (r, 0.0f, 2.0f)); break;
            case 6: h.dispatch ("fx_chance_ch", randomValue (r, 0.0f, 1.0f)); break;
            case 7: h.dispatch ("fx_necho_repeat", randomValue (r, 0.0f, 7.0f)); break;
            case 8: h.dispatch ("fx_necho_delay_stime", randomValue (r, 0.0f, 3.0f)); break;
            case 9: h.dispatch ("fx_necho_stepvel" + k, randomValue (r, 0.0f, 1.0f)); break;
            case 10: h.dispatch ("fx_necho_pitch", randomValue (r, -12.0f, 12.0f)); break;
            case 11: h.dispatch ("fx_vel_rnd", randomValue (r, 0.0f, 1.0f)); break;
            case 12:
            {
                juce::Array<float> curve;

                for (int i = 0; i < 1024; ++i)
                    curve.add (r.nextFloat() < 0.3f ? 0.0f : (float) i / 1023.0f);

                h.processor.veloData.handOverCurve (curve);
                break;
            }
            case 13:
            {
                const char* switches[] { "fx_harm_onoff", "fx_chance_onoff", "fx_necho_onoff", "fx_vel_onoff", "fx_midictrl_onoff", "fx_ccctrl_onoff" };
                h.dispatch (switches[r.nextInt (6)], r.nextBool() ? 1.0f : 0.0f);
                break;
            }
            default: break;
        }
    }

    struct AllNineEffects : public ::testing::TestWithParam<int> {};
}

TEST_P (AllNineEffects, EveryNoteEndsAndNothingGrowsWhileTheyChange)
{
    const auto blockSize = GetParam();
    EffectsHost h (allNineOrders[0]);
    h.set ("hexa_slurprob", 0.5f);
    h.set ("fx_tp_midictrl", 1.0f);
    h.dispatch ("fx_midictrl_mw", 0.5f);
    h.dispatch ("fx_ccctrl_target1", 20.0f);
    h.dispatch ("fx_necho_repeat", 7.0f);

    juce::Random r (20261212);
    int mostSounding = 0;

    for (int i = 0; i < 500; ++i)
    {
        changeAnEffect (h, r);
        h.play (r.nextInt ({ 64, 8192 }), blockSize);

        auto& echo = h.engine().getRack().getNoteEcho();
        mostSounding = juce::jmax (mostSounding, h.engine().getRack().getNumSoundingNotes());
        ASSERT_LT (echo.getNumSources(), KovaMidiFX_NoteEchoEngine::sourceCapacity);
    }

    // No more slurs, then no new notes: everything that sounds ends while the transport runs.
    h.set ("hexa_slurprob", 0.0f);
    h.play (2 * 48000, blockSize);
    h.set ("hexa_trigprob", 0.0f);
    h.dispatch ("fx_necho_onoff", 1.0f);
    h.play (10 * 48000, blockSize);

    auto& rack = h.engine().getRack();
    EXPECT_EQ (rack.getNumSoundingNotes(), 0);
    EXPECT_EQ (rack.getNoteEcho().getNumSources(), 0);
    EXPECT_EQ (rack.getNoteEcho().getNumPendingOffs(), 0);
    EXPECT_LT (mostSounding, 200);

    // An echo may strike the key of a note that still sounds (a slur longer than the delay), so
    // the notes are counted per key and channel rather than paired.
    std::map<std::pair<int, int>, int> open;
    int noteOns = 0;

    for (const auto& e : h.noteEvents())
    {
        auto& count = open[{ e.message.getChannel(), e.message.getNoteNumber() }];

        if (e.message.isNoteOn())
        {
            ++count;
            ++noteOns;
        }
        else if (count > 0)
        {
            --count;
        }
    }

    for (const auto& [where, count] : open)
        EXPECT_EQ (count, 0) << "channel " << where.first << " key " << where.second;

    EXPECT_GT (noteOns, 300);
}

INSTANTIATE_TEST_SUITE_P (EffectsHarness, AllNineEffects, ::testing::Values (64, 1000),
                          [] (const auto& testCase) { return "block" + std::to_string (testCase.param); });
