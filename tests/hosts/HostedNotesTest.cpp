#include <gtest/gtest.h>

#include "HarnessPlayer.h"
#include "HostedStateChunk.h"
#include "HostedPluginTest.h"
#include "support/CaseName.h"

#include <algorithm>

namespace
{
    struct NotesCase
    {
        HostedFormat format;
        const char* label;
    };

    void PrintTo (const NotesCase& notesCase, std::ostream* stream) { *stream << notesCase.label; }

    const NotesCase notesCases[] {
        { HostedFormat::vst3, "VST3" },
        { HostedFormat::lv2, "LV2" },
    };

    /** A parameter moved away from its default, in its own units. */
    struct ChangedParameter
    {
        const char* name;
        float value, minimum, maximum;

        float normalised() const noexcept { return (value - minimum) / (maximum - minimum); }
    };

    const ChangedParameter changedParameters[] {
        { "SEQ Clock", 6.0f, 0.0f, 9.0f },     // eighths instead of sixteenths
        { "Hexa Pitch0", 7.0f, 0.0f, 12.0f },
        { "Midi CH", 3.0f, 0.0f, 15.0f },      // sends on channel 4
        { "FX TP", 5.0f, -12.0f, 12.0f },
    };

    /** The first note of the changed settings: channel 4, the walk's first cell with its pitch 7
        over note 48, transposed by 5. */
    const HostedNote firstChangedNote { 0, 4, 60, true };

    /** Host parameter changes in the order a user makes them; each group reaches the plug-in
        in a stopped block of its own, so that later groups see the snapshot an earlier one chose. */
    using ChangeGroups = std::vector<std::vector<ChangedParameter>>;

    const ChangeGroups changesInSeveralSnapshots {
        { { "Snapshot", 1.0f, 0.0f, 11.0f } },
        { { "Hexa Pitch0", 9.0f, 0.0f, 12.0f }, { "SEQ Gate", 0.2f, 0.0f, 1.0f } },
        { { "Snapshot", 0.0f, 0.0f, 11.0f } },
        { { "Hexa Pitch0", 4.0f, 0.0f, 12.0f },
          { "FX TP", 3.0f, -12.0f, 12.0f },
          { "Snapshot Chainer On/Off", 1.0f, 0.0f, 1.0f },
          { "Snapshot Chainer Size", 1.0f, 0.0f, 15.0f },     // two positions
          { "Snapshot Chainer StepInc", 0.0f, 0.0f, 4.0f },   // every four steps
          { "Snapshot Chainer Step2", 1.0f, 0.0f, 15.0f },
          { "FX TP Midi Ctrl", 1.0f, 0.0f, 1.0f },
          { "Snapshot MidiCtrl", 1.0f, 0.0f, 1.0f } },
    };

    ::testing::AssertionResult applyInBlocks (juce::AudioPluginInstance& instance, const ChangeGroups& groups)
    {
        TestPlayHead stopped;
        instance.setPlayHead (&stopped);
        instance.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        auto result = ::testing::AssertionSuccess();

        for (const auto& group : groups)
        {
            for (const auto& changed : group)
            {
                if (auto* parameter = findParameter (instance, changed.name))
                    parameter->setValueNotifyingHost (changed.normalised());
                else
                    result = ::testing::AssertionFailure() << "no parameter " << changed.name;
            }

            processEmptyBlock (instance, buffer);
        }

        instance.releaseResources();
        instance.setPlayHead (nullptr);
        return result;
    }

    /** The state document inside a hosted instance's state, as one line of text. */
    juce::String documentText (HostedFormat format, juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        const auto chunk = findPluginChunk (format, hostState);
        const auto document = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        return document != nullptr ? document->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
    }

    /** Changes what no host parameter reaches: the rack order, the scale map and a view setting. */
    void changeTrees (juce::XmlElement& document)
    {
        const auto child = [&document] (const char* name) -> juce::XmlElement&
        {
            if (auto* existing = document.getChildByName (name))
                return *existing;

            return *document.createNewChildElement (name);
        };

        child ("midifx").setAttribute ("midifx_order", "MIDIFX:41 20 10");
        child ("scale").setAttribute ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
        child ("uistate").setAttribute ("bottompanel", 0);
    }

    long countNoteOns (const std::vector<HostedNote>& notes)
    {
        return std::count_if (notes.begin(), notes.end(), [] (const auto& note) { return note.isOn; });
    }
}

/** The built VST3 and LV2 under JUCE's hosting play what the headless harness plays, and carry
    their state, notes included, into a fresh instance. */
class HostedNotesTest : public HostedPluginTest<NotesCase> {};

TEST_P (HostedNotesTest, PlaysTheSameNotesAsTheHarness)
{
    const HostedPlay play; // 2 bars at 120 bpm, 48 kHz, blocks of 512
    const auto outFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kova-play", {});
    const juce::ScopeGuard removeOutFolder { [&] { outFolder.deleteRecursively(); } };
    std::vector<HostedNote> harnessNotes;
    juce::String error;

    ASSERT_TRUE (playThroughHarness (play, outFolder, harnessNotes, error)) << error;

    // By default the plug-in sends note 48 on channel 1 on every sixteenth: at least 32 in two bars.
    ASSERT_GE (countNoteOns (harnessNotes), 32);
    EXPECT_TRUE (std::all_of (harnessNotes.begin(), harnessNotes.end(),
                              [] (const auto& note) { return note.channel == 1 && (note.key == 48 || ! note.isOn); }));

    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (playNotes (*instance, play), harnessNotes);
}

TEST_P (HostedNotesTest, StateCarriesValuesAndNotesIntoAFreshInstance)
{
    HostedPlay play;
    play.leadInBlocks = 2;

    const auto original = createInstance();
    ASSERT_NE (original, nullptr);

    for (const auto& changed : changedParameters)
    {
        auto* parameter = findParameter (*original, changed.name);
        ASSERT_NE (parameter, nullptr) << changed.name;
        parameter->setValueNotifyingHost (changed.normalised());
    }

    const auto originalNotes = playNotes (*original, play);
    juce::MemoryBlock state;
    original->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    for (const auto& changed : changedParameters)
        EXPECT_NEAR (findParameter (*original, changed.name)->getValue(), changed.normalised(), 1.0e-5f) << changed.name;

    // The changes show in what the original plays, so that equal notes below say something.
    ASSERT_FALSE (originalNotes.empty());
    EXPECT_EQ (originalNotes.front(), firstChangedNote);
    EXPECT_TRUE (std::all_of (originalNotes.begin(), originalNotes.end(),
                              [] (const auto& note) { return note.channel == firstChangedNote.channel; }));

    const auto restored = createInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    const auto restoredNotes = playNotes (*restored, play);

    const auto& originalParameters = original->getParameters();
    const auto& restoredParameters = restored->getParameters();
    ASSERT_EQ (restoredParameters.size(), originalParameters.size());

    for (int i = 0; i < originalParameters.size(); ++i)
    {
        ASSERT_EQ (restoredParameters[i]->getName (1024), originalParameters[i]->getName (1024));
        EXPECT_NEAR (restoredParameters[i]->getValue(), originalParameters[i]->getValue(), 1.0e-5f)
            << originalParameters[i]->getName (1024);
    }

    EXPECT_EQ (restoredNotes, originalNotes);
}

TEST_P (HostedNotesTest, TheWholeStateTravelsIntoAFreshInstance)
{
    const auto format = GetParam().format;
    HostedPlay play;
    play.leadInBlocks = 2;

    const auto original = createInstance();
    ASSERT_NE (original, nullptr);
    ASSERT_TRUE (applyInBlocks (*original, changesInSeveralSnapshots));

    // The trees travel inside the plug-in's chunk only: change them there, as a saved project
    // made with the editor would hold them.
    juce::MemoryBlock hostState;
    original->getStateInformation (hostState);
    const auto chunk = findPluginChunk (format, hostState);
    const auto document = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (document, nullptr);
    ASSERT_NE (document->getChildByName ("Hexa_Snapshot"), nullptr);
    changeTrees (*document);

    juce::MemoryBlock changedChunk;
    juce::AudioProcessor::copyXmlToBinary (*document, changedChunk);
    const auto changedState = replacePluginChunk (format, hostState, changedChunk);
    ASSERT_GT (changedState.getSize(), 0u);

    const auto restored = createInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (changedState.getData(), (int) changedState.getSize());
    const auto expectedText = document->toString (juce::XmlElement::TextFormat().singleLine());
    EXPECT_EQ (documentText (format, *restored), expectedText);

    juce::MemoryBlock restoredState;
    restored->getStateInformation (restoredState);
    const auto again = createInstance();
    ASSERT_NE (again, nullptr);
    again->setStateInformation (restoredState.getData(), (int) restoredState.getSize());
    EXPECT_EQ (documentText (format, *again), expectedText);

    const auto restoredNotes = playNotes (*restored, play);
    ASSERT_GT (countNoteOns (restoredNotes), 16);
    EXPECT_EQ (playNotes (*again, play), restoredNotes);
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugin, HostedNotesTest, ::testing::ValuesIn (notesCases),
                          caseLabel);
