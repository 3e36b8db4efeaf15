/*
 * Saves the plug-in's state and restores it into the same or another instance, then compares the
 * saved documents and the records inside the processor. State takes three forms here: a binary
 * chunk with an eight-byte header, the XML document inside it, and plain text for the parser.
 * Tests enter at whichever level they need, so a damaged chunk goes through the host entry point
 * while a single odd attribute is put straight into the XML. The order of restores matters: a
 * processor treats its first restore differently from later ones, and a timer can end that first
 * window too. The later tests feed damaged, oversized or repeated input and check what is refused
 * whole, what is limited and what is dropped.
 */
#include <gtest/gtest.h>

#include "core/KovaStateChunk.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/CaseName.h"
#include "support/HostileText.h"

#include <malloc.h>

namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    /** One plug-in instance behind the headless host, with shorthands by parameter id. */
    struct PluginInstance
    {
        // Must stay declared before processor, because members are initialised in declaration
        // order and the reference below is obtained from this host.
        HostHarness host { 48000.0, 512 };
        Processor& processor = host.getProcessorAs<Processor>();

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }
        // Takes the parameter's plain value, not one scaled to 0..1: setting "seq_midich" to 9
        // reads back as 9.
        void set (const juce::String& id, float value) { processor.setParameterByIndex (indexOf (id), value); }
        float get (const juce::String& id) const { return processor.getParameterByIndex (indexOf (id)); }
        /** The hand-over timer starts the all-notes-off timer a restore asked for. */
        bool allNotesOffPending()
        {
            // The callback is invoked directly, so the answer depends neither on a running message
            // loop nor on waiting for the timer.
            processor.timerCallback (Processor::handOverTimer);
            return processor.juce::MultiTimer::isTimerRunning (Processor::allNotesOffTimer);
        }
    };

    // Inheriting the instance lets a test body use host, processor, set and get directly.
    // GoogleTest builds a new fixture for each test, so a test starts with a processor that has
    // not restored anything yet; further PluginInstance objects play the other side of a transfer.
    struct StateFixture : public ::testing::Test,
                          public PluginInstance
    {
    };

    /** A chunk with a header of our choosing around raw bytes. */
    juce::MemoryBlock rawChunk (juce::uint32 magic, juce::int32 count, const std::string& bytes)
    {
        // writeInt is little-endian and writes four bytes, so the magic lies at bytes 0 to 3, the
        // count at 4 to 7 and the text from byte 8. Tests that patch a finished chunk rely on
        // these offsets. The count is not compared with the bytes, which lets a test state a wrong
        // one.
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt (count);
        out.write (bytes.data(), bytes.size());
        return out.getMemoryBlock();
    }

    /** A chunk whose count is the length of text (no terminating zero byte). */
    juce::MemoryBlock textChunk (const std::string& text)
    {
        return rawChunk (KovaStateChunk::magic, (juce::int32) text.size(), text);
    }

    std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& chunk)
    {
        return KovaStateChunk::unwrap (chunk.getData(), (int) chunk.getSize());
    }

    // Turns a chunk into one line of text so that two states can be compared as strings. A chunk
    // that cannot be unwrapped gives an empty string, and two of those compare equal, so a round
    // trip should also check that the text is not empty.
    juce::String textOf (const juce::MemoryBlock& chunk)
    {
        const auto document = documentOf (chunk);
        return document != nullptr ? document->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
    }

    // Rises evenly from exactly 0 to exactly 1, since the divisor is the last index. Neighbouring
    // entries differ, so a table that was shifted, cut or zeroed shows up when a single entry is
    // checked. With 1024 entries, entry 512 is 512 / 1023, about 0.5005.
    std::array<float, MpeEnvParams::tableSize> rampTable()
    {
        std::array<float, MpeEnvParams::tableSize> table {};

        for (size_t i = 0; i < table.size(); ++i)
            table[i] = (float) i / (float) (table.size() - 1);

        return table;
    }

    /** Changes something in every part of the state that travels. */
    void changeEverything (PluginInstance& f)
    {
        // Selecting a snapshot has to come first: the sequencer and hexa values set after it land
        // in the selected one. The number is the zero-based index, so these values are found later
        // in snapshots[2].
        f.set ("snapshot_snap", 2.0f);
        f.set ("seq_velo", 0.2f);
        f.set ("seq_clkmul_modsrc1", 5.0f);
        f.set ("seq_clkmul_moddep1", 0.3f);
        f.set ("hexa_pitch3", 7.0f);
        f.set ("hexa_pitch3_modsrc2", 6.0f);
        f.set ("hexa_pitch3_moddep2", -0.4f);
        f.set ("hexa_trigprob", 0.37f);

        // Moves on to a second snapshot, leaving the values above stored in the first. The
        // function ends with 5 selected, so a restore has to bring back snapshot 2 from its own
        // record and not from the current parameter values.
        f.set ("snapshot_snap", 5.0f);
        f.set ("seq_gate", 0.9f);
        f.set ("seq_pshift", 7.0f);
        f.set ("hexa_stepoct4_modsrc1", 3.0f);
        f.set ("hexa_stepoct4_moddep1", 0.6f);

        f.set ("snapshot_chainer_onoff", 1.0f);
        f.set ("snapshot_chainer_size", 7.0f);
        f.set ("snapshot_chainer_step3", 9.0f);
        f.set ("fx_tp_midictrl", 1.0f);
        f.set ("snapshot_snapmidi", 1.0f);
        f.set ("miditrig_onoff", 1.0f);
        f.set ("miditrig_mode", 2.0f);
        f.set ("seq_midich", 9.0f);
        f.set ("record_leng", 64.0f);
        f.set ("fx_tp", -5.0f);

        f.processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:41 20 10", nullptr);
        f.processor.getMidiFxTree().setProperty ("viewposfactorx", 0.25, nullptr);
        f.processor.getScaleTree().setProperty ("scale_map", "SCALE:0 -1 2 2 4 5 7 7 9 9 11 12", nullptr);
        f.processor.getUiStateTree().setProperty ("bottompanel", 0, nullptr);

        auto& envelope = f.processor.mpeEnvParams[0];
        juce::ValueTree point ("point");
        point.setProperty ("xfactor", 0.5, nullptr).setProperty ("yfactor", 0.75, nullptr).setProperty ("breakflag", 1, nullptr);
        envelope.pointsTree.appendChild (point, nullptr);
        const auto ramp = rampTable();
        envelope.handOverTable (ramp.data(), (int) ramp.size());

        f.processor.setPresetName ("Round Trip");
    }
}

//==============================================================================
TEST_F (StateFixture, ARestoredStateGivesTheSameDocument)
{
    changeEverything (*this);
    const auto saved = host.saveState();

    // A separate instance, so the values checked below can have come through the chunk alone.
    PluginInstance fresh;
    fresh.host.restoreState (saved);

    ASSERT_FALSE (textOf (saved).isEmpty());
    EXPECT_EQ (textOf (fresh.host.saveState()), textOf (saved));

    // What the document says arrived in the records, not only in the host parameters.
    auto& restored = fresh.processor;
    // Parameter names count from 1 and the records from 0: "hexa_pitch3_modsrc2", set to 6 while
    // snapshot 2 was selected, is pitchSource[2][1] of snapshots[2].
    EXPECT_FLOAT_EQ (restored.seqCtrlParams.snapshots[2][SeqCtrlGroup::velo].value.load(), 0.2f);
    EXPECT_FLOAT_EQ (restored.seqCtrlParams.snapshots[5][SeqCtrlGroup::gate].value.load(), 0.9f);
    EXPECT_EQ (restored.hexaParams.snapshots[2].pitchSource[2][1].load(), 6);
    EXPECT_EQ (restored.hexaParams.snapshots[5].stepOctSource[3].load(), 3);
    EXPECT_EQ (restored.getCurrentSnapshot(), 5);
    EXPECT_EQ (restored.getRackOrderValue().toString(), "MIDIFX:41 20 10");
    EXPECT_EQ (restored.scaleData.getScaleText(), "SCALE:0 -1 2 2 4 5 7 7 9 9 11 12");
    EXPECT_EQ (restored.getPresetName(), "Round Trip");
    EXPECT_EQ (restored.mpeEnvParams[0].pointsTree.getNumChildren(), 1);
    EXPECT_FLOAT_EQ (restored.mpeEnvParams[0].getSavedTable()[512], rampTable()[512]);
}

TEST_F (StateFixture, TheRestoredRackOrderRunsFromTheNextBlock)
{
    PluginInstance source;
    source.processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:41 20 10", nullptr);
    host.restoreState (source.host.saveState());

    // No message is dispatched here: the order cannot have come through the Value's listener.
    host.processBlock (256);

    // The entries 41, 20 and 10 of the text come out as Scale, Transpose and Octave, in the order
    // written.
    const auto& order = processor.getEngine().getRack().getActiveOrder();
    ASSERT_EQ (order.length, 3);
    EXPECT_EQ (order.types[0], (int) MidiFxUnitType::Scale);
    EXPECT_EQ (order.types[1], (int) MidiFxUnitType::Transpose);
    EXPECT_EQ (order.types[2], (int) MidiFxUnitType::Octave);
}

TEST_F (StateFixture, TheEnvelopeTableIsWrittenFiniteAndReadWithinZeroToOne)
{
    // Writing and reading treat odd values differently. NaN is replaced by 0 when the table is
    // written, while 1.5 is finite and is written unchanged; it is the restore that limits it to
    // 1.
    auto table = rampTable();
    table[0] = std::numeric_limits<float>::quiet_NaN();
    table[1] = 1.5f;
    processor.mpeEnvParams[0].handOverTable (table.data(), (int) table.size());

    const auto document = processor.createStateXml();
    juce::MemoryBlock bytes;
    ASSERT_TRUE (bytes.fromBase64Encoding (document->getStringAttribute ("mpetblstr1")));
    // 1024 entries of four bytes each.
    ASSERT_EQ (bytes.getSize(), 4096u);
    // The false means the stream refers to the block without copying it, so bytes has to outlive
    // the stream.
    juce::MemoryInputStream in (bytes, false);
    EXPECT_EQ (in.readFloat(), 0.0f);
    EXPECT_EQ (in.readFloat(), 1.5f);

    processor.restoreStateFromXml (document.get());
    EXPECT_EQ (processor.mpeEnvParams[0].getSavedTable()[1], 1.0f);
}

//==============================================================================
TEST_F (StateFixture, TheFirstRestoreTakesEverythingAndLaterOnesKeepChannelAndRecorderLength)
{
    // One source gives two states that differ in the same three parameters. The first restore
    // takes 9, 32 and 5. The second offers 3, 100 and -7, of which just the -7 arrives: MIDI
    // channel and recorder length stay at 9 and 32.
    PluginInstance source;
    source.set ("seq_midich", 9.0f);
    source.set ("record_leng", 32.0f);
    source.set ("fx_tp", 5.0f);
    const auto first = source.host.saveState();

    source.set ("seq_midich", 3.0f);
    source.set ("record_leng", 100.0f);
    source.set ("fx_tp", -7.0f);
    const auto second = source.host.saveState();

    // The effect lock does not hold back the first restore.
    processor.getMidiFxTree().setProperty ("midifx_lock", 1, nullptr);
    host.restoreState (first);
    EXPECT_EQ (get ("seq_midich"), 9.0f);
    EXPECT_EQ (get ("record_leng"), 32.0f);
    EXPECT_EQ (get ("fx_tp"), 5.0f);
    EXPECT_FALSE (allNotesOffPending());

    // Unlocked again, or the lock would hold back the new "fx_tp" and hide what this second
    // restore does by itself.
    processor.getMidiFxTree().setProperty ("midifx_lock", 0, nullptr);
    host.restoreState (second);
    EXPECT_EQ (get ("seq_midich"), 9.0f);
    EXPECT_EQ (get ("record_leng"), 32.0f);
    EXPECT_EQ (get ("fx_tp"), -7.0f);
    // A later restore asks for all notes off, whereas the first one above did not.
    EXPECT_TRUE (allNotesOffPending());
}

TEST_F (StateFixture, TheWindowAlsoEndsWhenItsTimerFires)
{
    PluginInstance source;
    source.set ("seq_midich", 9.0f);

    // Firing the timer before any restore closes the window, so the restore below already counts
    // as a later one: the channel stays at 0 instead of becoming 9.
    processor.timerCallback (Processor::initialLoadTimer);
    host.restoreState (source.host.saveState());

    EXPECT_EQ (get ("seq_midich"), 0.0f);
    EXPECT_TRUE (allNotesOffPending());
}

TEST_F (StateFixture, TheEffectLockKeepsEffectsRackAndScaleOfLaterRestores)
{
    PluginInstance source;
    source.set ("fx_tp", 5.0f);
    source.set ("fx_oct", -2.0f);
    source.set ("seq_gate", 0.8f);
    source.processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:10", nullptr);
    source.processor.getScaleTree().setProperty ("scale_map", "SCALE:0 0 0 0 0 0 0 0 0 0 0 0", nullptr);
    const auto state = source.host.saveState();

    // Restoring the instance's own state uses up the window while leaving the values as they were.
    host.restoreState (host.saveState());   // the first restore, which takes everything
    const auto rackBefore = processor.getRackOrderValue().toString();
    const auto scaleBefore = processor.scaleData.getScaleText();
    // Set after the first restore, because the lock has no hold on that one.
    processor.getMidiFxTree().setProperty ("midifx_lock", 1, nullptr);

    host.restoreState (state);

    EXPECT_EQ (get ("fx_tp"), 0.0f);
    EXPECT_EQ (get ("fx_oct"), 0.0f);
    // The lock covers the effects, the rack and the scale; a sequencer value still comes through.
    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.8f);
    // The Value and the tree property are both checked, since either could be changed without the
    // other being noticed.
    EXPECT_EQ (processor.getRackOrderValue().toString(), rackBefore);
    EXPECT_EQ (processor.getMidiFxTree()["midifx_order"].toString(), "MIDIFX:20 10 40");
    EXPECT_EQ (processor.scaleData.getScaleText(), scaleBefore);
    EXPECT_EQ (processor.getMidiFxTree()["midifx_lock"].toString(), "1");
}

//==============================================================================
namespace
{
    // One way to damage a chunk. The function receives a valid chunk of the current state, so a
    // case can spoil one detail and leave the rest intact.
    struct BadChunk
    {
        const char* name;
        std::function<juce::MemoryBlock (const juce::MemoryBlock& good)> make;
    };

    // The elements are opened and not closed, so the text is malformed at any depth. At 200000
    // levels, a reader that calls itself once per level would need a stack frame for each.
    std::string deepNesting (int levels)
    {
        std::string text = "<KOVASTRATA2FREE>";

        for (int i = 0; i < levels; ++i)
            text += "<a>";

        return text;
    }

    // The cases move from the header to the text. "HeaderOnly" keeps a count that promises text
    // which is not there. In "InvalidUtf8", c3 calls for a continuation byte and 28 is not one.
    // "CutUtf8AtTheEnd" ends in f0, the start of a four-byte sequence, and its count of 100
    // reaches past the block, so a reader trusting either would run off the end.
    const BadChunk badChunks[] = {
        { "Empty", [] (const juce::MemoryBlock&) { return juce::MemoryBlock(); } },
        { "ThreeBytes", [] (const juce::MemoryBlock&) { return juce::MemoryBlock ("VC2", 3); } },
        { "HeaderOnly", [] (const juce::MemoryBlock& good) { return juce::MemoryBlock (good.getData(), 8); } },
        { "Truncated", [] (const juce::MemoryBlock& good) { return juce::MemoryBlock (good.getData(), good.getSize() / 2); } },
        { "WrongMagic", [] (const juce::MemoryBlock& good)
          {
              // One byte of the magic changes; count and text stay valid, so the magic alone has
              // to cause the refusal.
              auto copy = good;
              copy[0] = 'X';
              return copy;
          } },
        { "ZeroCount", [] (const juce::MemoryBlock& good)
          {
              auto copy = good;
              // The arguments are the destination offset and the length, so this clears bytes 4 to
              // 7, the count.
              copy.copyFrom ("\0\0\0\0", 4, 4);
              return copy;
          } },
        { "NegativeCount", [] (const juce::MemoryBlock&) { return rawChunk (KovaStateChunk::magic, -5, "<KOVASTRATA2FREE/>"); } },
        { "NotXml", [] (const juce::MemoryBlock&) { return textChunk ("hello world"); } },
        { "WrongRoot", [] (const juce::MemoryBlock&) { return textChunk ("<OTHER seq_midich=\"5\"/>"); } },
        { "InvalidUtf8", [] (const juce::MemoryBlock&) { return textChunk ("<KOVASTRATA2FREE a=\"\xc3\x28\"/>"); } },
        { "CutUtf8AtTheEnd", [] (const juce::MemoryBlock&) { return rawChunk (KovaStateChunk::magic, 100, "<KOVASTRATA2FREE/>\xf0"); } },
        { "EntityExpansion", [] (const juce::MemoryBlock&)
          {
              // The value of entity a holds a reference itself, to aa, which is not declared.
              return textChunk ("<!DOCTYPE x [<!ENTITY a \"&aa;\">]><KOVASTRATA2FREE presetName=\"&a;\"/>");
          } },
        { "DeepNesting", [] (const juce::MemoryBlock&)
          {
              return textChunk (deepNesting (200000));
          } },
        { "RandomBytes", [] (const juce::MemoryBlock& good)
          {
              // A fixed seed gives the same damage on every run, so a failure can be repeated.
              juce::Random random (20240611);
              auto copy = good;

              // Starts after the header, so the chunk still passes as one and the damage reaches
              // the text, at every seventh byte.
              for (size_t i = 8; i < copy.getSize(); i += 7)
                  copy[i] = (char) random.nextInt (256);

              return copy;
          } },
    };

    struct BadChunkTest : public StateFixture,
                          public ::testing::WithParamInterface<BadChunk>
    {
    };
}

TEST_P (BadChunkTest, ChangesNothing)
{
    // Values away from the defaults, so that a refused chunk which reset the state would be
    // noticed as well as one that was partly applied.
    set ("seq_gate", 0.8f);
    set ("hexa_pitch2", 5.0f);
    processor.setPresetName ("Kept");
    const auto before = host.saveState();

    const auto bad = GetParam().make (before);
    // The empty case is passed as a null pointer with size 0.
    processor.setStateInformation (bad.isEmpty() ? nullptr : bad.getData(), (int) bad.getSize());

    EXPECT_EQ (textOf (host.saveState()), textOf (before));
    processor.timerCallback (Processor::handOverTimer);
    // The window for the first restore is still open: a refused chunk does not use it up, and the
    // next good one is taken in full.
    EXPECT_TRUE (processor.juce::MultiTimer::isTimerRunning (Processor::initialLoadTimer));
}

// The last argument generates the test names, which GoogleTest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (StateChunk, BadChunkTest, ::testing::ValuesIn (badChunks),
                          caseName);

TEST_F (StateFixture, ACountPastTheEndReadsTheBytesPresent)
{
    PluginInstance source;
    source.set ("seq_gate", 0.8f);
    auto chunk = source.host.saveState();
    // Little-endian 0x7fffffff, the largest 32-bit int. Adding the header's eight bytes to it in
    // an int would overflow, so the count has to be cut to the bytes present without that sum.
    chunk.copyFrom ("\xff\xff\xff\x7f", 4, 4);

    host.restoreState (chunk);
    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.8f);
}

//==============================================================================
namespace
{
    struct AttributeCase
    {
        const char* id;
        const char* text;   // nullptr: the attribute is missing
        float expected;     // NAN: 0 limited to the parameter's range
    };

    // NaN serves as a marker because no case expects it as a real result. It has to be tested with
    // isnan, as NaN does not equal itself.
    constexpr float zeroInRange = std::numeric_limits<float>::quiet_NaN();

    // The whole text must be a number apart from surrounding spaces: "0.3abc" gives 0, not 0.3.
    // "1e400" is too large for a double and counts as not finite, so it gives 0, while "1e300" is
    // finite and is limited to the top, 12. "2147483648" is one more than an int holds and still
    // gives 15. "2.5e0" ends on the whole step 2.
    const AttributeCase attributeCases[] = {
        { "seq_gate", nullptr, zeroInRange },
        { "seq_gate", "abc", zeroInRange },
        { "seq_gate", "0.3abc", zeroInRange },
        { "seq_gate", "nan", zeroInRange },
        { "seq_gate", "inf", zeroInRange },
        { "seq_gate", "-inf", zeroInRange },
        { "seq_gate", "1e400", zeroInRange },
        { "seq_gate", "", zeroInRange },
        { "seq_gate", " 0.25 ", 0.25f },
        { "seq_gate", "7", 1.0f },
        { "seq_size", nullptr, zeroInRange },
        { "fx_tp", "1e300", 12.0f },
        { "fx_tp", "-99999999999999999999", -12.0f },
        { "seq_midich", "2147483648", 15.0f },
        { "snapshot_snap", "nan", zeroInRange },
        { "snapshot_snap", "11", 11.0f },
        { "seq_dir_modsrc1", "1e9", 12.0f },
        { "hexa_pitch1_moddep1", "-3", -1.0f },
        { "miditrig_mode", "2.5e0", 2.0f },
    };

    struct AttributeTest : public StateFixture,
                           public ::testing::WithParamInterface<AttributeCase>
    {
    };
}

TEST_P (AttributeTest, RestoresTheRangeOrZero)
{
    const auto& c = GetParam();
    const auto document = processor.createStateXml();

    // Without the snapshots, a value that lives in one is read from its attribute too.
    document->deleteAllChildElementsWithTagName ("SeqCtrl_Snapshot");
    document->deleteAllChildElementsWithTagName ("Hexa_Snapshot");

    if (c.text == nullptr)
        document->removeAttribute (c.id);
    else
        document->setAttribute (c.id, c.text);

    // The expected value of a marked case follows from the range, so a parameter whose range began
    // above 0 would expect its lowest value.
    const auto& range = processor.getParameterTable().getRange (indexOf (c.id));
    const auto expected = std::isnan (c.expected) ? juce::jlimit (range.start, range.end, 0.0f) : c.expected;

    // Something other than the expected value first, so that restoring it shows.
    set (c.id, juce::approximatelyEqual (expected, range.start) ? range.end : range.start);

    // This is the processor's first restore, which is why the "seq_midich" case is not held back.
    processor.restoreStateFromXml (document.get());
    EXPECT_FLOAT_EQ (get (c.id), expected);
}

// Without a name generator the tests are numbered from 0 in table order, so inserting a case
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P (StateChunk, AttributeTest, ::testing::ValuesIn (attributeCases));

TEST_F (StateFixture, SnapshotTreeValuesAreBroughtIntoRange)
{
    const auto document = processor.createStateXml();
    auto* control = document->getChildByName ("SeqCtrl_Snapshot");
    auto* hexa = document->getChildByName ("Hexa_Snapshot");
    ASSERT_NE (control, nullptr);
    ASSERT_NE (hexa, nullptr);

    // Element names count from 1, so "snap3" is snapshots[2] and "snap2" below is snapshots[1].
    auto* snap3 = control->createNewChildElement ("snap3");
    snap3->setAttribute ("seq_velo", "nan");
    snap3->setAttribute ("seq_size", "99");
    snap3->setAttribute ("seq_dir_modsrc1", "1e9");
    snap3->setAttribute ("seq_gate_modsrc2", "-2147483648");
    snap3->setAttribute ("seq_gate_moddep1", "inf");
    snap3->setAttribute ("seq_acc_moddep2", "7");

    auto* snap2 = hexa->createNewChildElement ("snap2");
    snap2->setAttribute ("hexa_pitch1", "1e30");
    snap2->setAttribute ("hexa_pitch1_modsrc1", "13");
    snap2->setAttribute ("hexa_trigprob", "nan");
    snap2->setAttribute ("hexa_stepact2_moddep1", "-1e300");
    // Unknown elements, here and at the root, must not keep the known ones from being read.
    hexa->createNewChildElement ("Unknown")->setAttribute ("x", "1");
    document->createNewChildElement ("SomethingElse");

    processor.restoreStateFromXml (document.get());

    const auto& c = processor.seqCtrlParams.snapshots[2];
    // A NaN here ends as 0.5, and as 1.0 for the hexa "hexa_trigprob", not as 0 the way the root
    // attributes in AttributeTest do.
    EXPECT_FLOAT_EQ (c[SeqCtrlGroup::velo].value.load(), 0.5f);
    EXPECT_FLOAT_EQ (c[SeqCtrlGroup::size].value.load(), 15.0f);
    // Sources are limited to 0..12, so 1e9 and 13 both give 12 and the lowest int gives 0. Depths
    // are limited to -1..1, and an infinite one gives 0.
    EXPECT_EQ (c[SeqCtrlGroup::dir].source[0].load(), 12);
    EXPECT_EQ (c[SeqCtrlGroup::gate].source[1].load(), 0);
    EXPECT_FLOAT_EQ (c[SeqCtrlGroup::gate].getRawDepth (0), 0.0f);
    EXPECT_FLOAT_EQ (c[SeqCtrlGroup::acc].getRawDepth (1), 1.0f);

    const auto& h = processor.hexaParams.snapshots[1];
    EXPECT_FLOAT_EQ (h.pitch[0].load(), 12.0f);
    EXPECT_EQ (h.pitchSource[0][0].load(), 12);
    EXPECT_DOUBLE_EQ (h.trigProb.load(), 1.0);
    EXPECT_FLOAT_EQ (h.stepActRawDepth[1].load(), -1.0f);
}

TEST_F (StateFixture, AShortOrBrokenEnvelopeTableLeavesTheTable)
{
    const auto ramp = rampTable();
    processor.mpeEnvParams[0].handOverTable (ramp.data(), (int) ramp.size());

    juce::MemoryBlock shortTable (100, true);

    // JUCE's Base64 text is a byte count, a dot and the data. The four texts are an honest but
    // short table, a count of 4096 with data for 100 bytes, no count at all, and a count too large
    // for an int.
    for (const auto& text : { shortTable.toBase64Encoding(), juce::String ("4096.") + shortTable.toBase64Encoding().fromFirstOccurrenceOf (".", false, false),
                              juce::String ("garbage"), juce::String ("99999999999.AAAA") })
    {
        const auto document = processor.createStateXml();
        document->setAttribute ("mpetblstr1", text);
        processor.restoreStateFromXml (document.get());
        // Entry 1000 lies at byte 4000, far past the 100 bytes supplied. A table filled up with
        // zeros would read 0 here instead of about 0.978.
        EXPECT_FLOAT_EQ (processor.mpeEnvParams[0].getSavedTable()[1000], ramp[1000]) << text;
    }
}

TEST_F (StateFixture, AMissingPresetNameShowsDashes)
{
    const auto document = processor.createStateXml();
    document->removeAttribute ("presetName");
    processor.restoreStateFromXml (document.get());
    EXPECT_EQ (processor.getPresetName(), "--------");
}

TEST_F (StateFixture, TextWithLineFeedsRestoresLikeTextWithCarriageReturns)
{
    changeEverything (*this);
    const auto crlf = processor.getStateAsText();
    // Without a carriage return in the text, the replacement below would change nothing and the
    // loop would test one text twice.
    ASSERT_TRUE (crlf.contains ("\r\n"));
    ASSERT_TRUE (crlf.startsWith ("<?xml"));

    for (const auto& text : { crlf, crlf.replace ("\r\n", "\n") })
    {
        // A fresh instance per pass, so the second text cannot pass on what the first one
        // restored.
        PluginInstance fresh;
        const auto document = KovaStateChunk::parseText (text);
        ASSERT_NE (document, nullptr);
        fresh.processor.restoreStateFromXml (document.get());
        EXPECT_EQ (textOf (fresh.host.saveState()), textOf (host.saveState()));
    }
}

TEST (StateChunkParsing, SkipsProcessingInstructionsInsideTheDocument)
{
    // JUCE's own reader looped forever on an instruction followed by text inside an element.
    const auto document = KovaStateChunk::parseText ("<KOVASTRATA2FREE><uistate/><?x y?> text<midifx/></KOVASTRATA2FREE>");
    ASSERT_NE (document, nullptr);
    // The children are uistate, the text and midifx; JUCE counts text as a child element, and the
    // instruction leaves none.
    EXPECT_EQ (document->getNumChildElements(), 3);
    // Inside a tag an instruction is not skipped but makes the text malformed.
    EXPECT_EQ (KovaStateChunk::parseText ("<KOVASTRATA2FREE><uistate <?x?>>text</KOVASTRATA2FREE>"), nullptr);

    const auto declared = KovaStateChunk::parseText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                                     "<KOVASTRATA2FREE presetName=\"&lt;?\"><!-- c --></KOVASTRATA2FREE>");
    ASSERT_NE (declared, nullptr);
    // The escaped name decodes to the two characters that open an instruction and must survive as
    // plain text.
    EXPECT_EQ (declared->getStringAttribute ("presetName"), "<?");
}

TEST (StateChunkParsing, RefusesATextCutOffInsideTheRootTag)
{
    // The framework's reader would return the root with the attributes read before the cut.
    EXPECT_EQ (KovaStateChunk::parseText ("<KOVASTRATA2FREE presetName=\"1\" pluginVersion="), nullptr);
    // Cut after a complete attribute, so nothing is wrong until the text ends without closing the
    // tag.
    EXPECT_EQ (KovaStateChunk::parseText ("<KOVASTRATA2FREE presetName=\"1\" "), nullptr);

    const auto whole = KovaStateChunk::parseText ("<KOVASTRATA2FREE presetName=\"1\"/>\r\n");
    ASSERT_NE (whole, nullptr);
    EXPECT_EQ (whole->getIntAttribute ("presetName"), 1);
}

//==============================================================================
TEST_F (StateFixture, HostileTextIsRefusedAndLeavesTheStateAsItWas)
{
    changeEverything (*this);
    const auto before = textOf (host.saveState());
    const std::string root = "KOVASTRATA2FREE";

    // One processor takes the documents in turn and is compared with the same text each time, so a
    // document that gets through makes the following ones fail too; the first name reported is the
    // one to look at.
    for (const auto& hostile : HostileText::documents (root))
    {
        const auto chunk = textChunk (hostile.text);
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (textOf (host.saveState()), before) << hostile.name;
    }
}

// JUCE decodes an attribute "base64:x" as binary data, allocating the byte count its value
// states: a count of -1 threw std::bad_alloc out of the host's restore. Such names, and every
// other name the plug-in does not write, are dropped; the rest of the state is restored.
TEST_F (StateFixture, NamesJuceGivesAMeaningAreDroppedAndTheRestRestored)
{
    const std::string root = "KOVASTRATA2FREE";

    for (const auto& c : HostileText::meaningfulNames (root, "presetName", "uistate"))
    {
        // Reset in each pass, so that finding "1" afterwards proves this document was applied.
        processor.setPresetName ("before");
        const auto chunk = textChunk (c.text);
        EXPECT_TRUE (processor.restoreState (chunk.getData(), (int) chunk.getSize())) << c.name;
        EXPECT_EQ (processor.getPresetName(), "1") << c.name;

        const auto saved = textOf (host.saveState());
        EXPECT_FALSE (saved.contains ("base64") || saved.contains ("xmlns") || saved.contains ("foreign")) << c.name;
    }
}

TEST_F (StateFixture, ARefusedStateSaysSoAndAnAcceptedOneToo)
{
    const auto refused = textChunk ("<OTHER presetName=\"x\"/>");
    EXPECT_FALSE (processor.restoreState (refused.getData(), (int) refused.getSize()));
    // A null pointer with size 0 is a refusal, not an error.
    EXPECT_FALSE (processor.restoreState (nullptr, 0));

    const auto accepted = host.saveState();
    EXPECT_TRUE (processor.restoreState (accepted.getData(), (int) accepted.getSize()));
}

// Every name a reader met became an identifier in JUCE's global string pool, kept for at least
// 30 s and making each later name dearer: 160 loads of fresh names cost ten times one document's.
// Now only the plug-in's own names are ever made, so the loads leave nothing behind.
TEST_F (StateFixture, LoadsOfFreshNamesLeaveNothingBehind)
{
    const auto load = [this] (int seed)
    {
        // The seed makes the 4000 names differ from one load to the next.
        const auto chunk = textChunk (HostileText::freshNames ("KOVASTRATA2FREE", 4000, seed));
        EXPECT_TRUE (processor.restoreState (chunk.getData(), (int) chunk.getSize()));
    };

    // One load before measuring puts memory that is allocated once and kept into the baseline.
    load (0);
    // The bytes currently handed out by glibc's malloc, which ties this test to that library.
    const auto heldAfterOne = mallinfo2().uordblks;

    for (int seed = 1; seed < 160; ++seed)
        load (seed);

    // The pool would hold 636,000 more strings, well over 20 MB.
    EXPECT_LT (mallinfo2().uordblks, heldAfterOne + 1024 * 1024);
}

TEST_F (StateFixture, TextPastTheChunkCapIsRefusedWhole)
{
    set ("seq_gate", 0.8f);
    std::string text = "<KOVASTRATA2FREE seq_gate=\"0.25\" pad=\"";
    // The padding alone fills the cap, so the tag around it takes the text over. "seq_gate" stands
    // at the front, so a reader that cut the text at the cap and used the rest would set 0.25.
    text += std::string ((size_t) KovaStateChunk::maxTextBytes, 'x') + "\"/>";

    host.restoreState (textChunk (text));
    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.8f);
}

TEST_F (StateFixture, RestoredValuesAreCappedOrReadAsTheirDefaults)
{
    const auto document = processor.createStateXml();
    document->setAttribute ("presetName", juce::String::repeatedString ("n", 5000));

    auto* uistate = document->getChildByName ("uistate");
    ASSERT_NE (uistate, nullptr);
    uistate->setAttribute ("bottompanel", "nan");
    uistate->setAttribute ("modsnapwndw", "1e308");
    uistate->setAttribute ("macrobutton_mode2", "1");
    uistate->setAttribute ("stray", "inf");

    for (int i = 0; i < 100; ++i)
        uistate->createNewChildElement ("child");

    auto* points = document->getChildByName ("mpe1");

    // The element may be absent from the saved document, so it is made when needed.
    if (points == nullptr)
        points = document->createNewChildElement ("mpe1");

    for (int i = 0; i < 5000; ++i)
    {
        auto* point = points->createNewChildElement ("point" + juce::String (i + 1));
        // The first point alone has a usable "xfactor", which separates dropping a bad property
        // from dropping its point.
        point->setAttribute ("xfactor", i == 0 ? "0.5" : "nan");
        point->setAttribute ("yfactor", "0.25");
    }

    processor.restoreStateFromXml (document.get());

    // A name that is too long is replaced by the dashes, not shortened.
    EXPECT_EQ (processor.getPresetName(), "--------");

    const auto& ui = processor.getUiStateTree();
    // NaN reads as 1 here, and 1e308, though finite, as 0 for "modsnapwndw"; the valid 1 is kept,
    // while the unknown property and the children are dropped.
    EXPECT_EQ ((int) ui["bottompanel"], 1);
    EXPECT_EQ ((int) ui["modsnapwndw"], 0);
    EXPECT_EQ ((int) ui["macrobutton_mode2"], 1);
    EXPECT_FALSE (ui.hasProperty ("stray"));
    EXPECT_EQ (ui.getNumChildren(), 0);

    const auto& envelope = processor.mpeEnvParams[0].pointsTree;
    // The 5000 points are cut to the first 1000. The second one stays in the list but without its
    // NaN factor.
    EXPECT_EQ (envelope.getNumChildren(), 1000);
    EXPECT_EQ (envelope.getChild (0)["xfactor"].toString(), "0.5");
    EXPECT_FALSE (envelope.getChild (1).hasProperty ("xfactor"));

    const auto saved = textOf (host.saveState());
    EXPECT_FALSE (saved.contains ("nan")) << "nothing refused is saved again";
}

TEST_F (StateFixture, ARepeatedAttributeRefusesTheDocumentAndHundredsOfOthersAreIgnored)
{
    const auto document = processor.createStateXml();
    document->deleteAllChildElementsWithTagName ("SeqCtrl_Snapshot"); // so that the attributes count
    document->deleteAllChildElementsWithTagName ("Hexa_Snapshot");
    document->setAttribute ("seq_gate", "0.25");
    document->removeAttribute ("seq_size");
    // Without the header, the first closing bracket belongs to the root tag and not to the XML
    // declaration, which the search below depends on.
    const auto text = document->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto rootEnd = text.indexOfChar ('>'); // the root has children: its tag ends there
    const auto withAttributes = [&] (const juce::String& extra) { return text.substring (0, rootEnd) + extra + text.substring (rootEnd); };

    juce::String extra;

    for (int i = 0; i < 600; ++i)
        extra << " pad" << i << "=\"" << i << "\"";

    // The repeat comes after 600 other attributes, far from the first "seq_gate", so finding it
    // takes a check across the whole tag.
    EXPECT_EQ (KovaStateChunk::parseText (withAttributes (extra + " seq_gate=\"0.75\"")), nullptr);

    // Differs from both 0.25 and 0.75, so the result below shows that the restore set it.
    set ("seq_gate", 0.5f);
    const auto parsed = KovaStateChunk::parseText (withAttributes (extra));
    ASSERT_NE (parsed, nullptr);
    processor.restoreStateFromXml (parsed.get());

    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.25f);
    EXPECT_FLOAT_EQ (get ("seq_size"), 0.0f) << "a missing attribute restores 0";
}
