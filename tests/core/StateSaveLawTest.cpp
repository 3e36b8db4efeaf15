// Whatever state the plug-in accepts, it saves within what its readers take, and the save restores
// to the very same state: otherwise a project or preset that opened once is lost at the next reopen.

#include <gtest/gtest.h>

#include "core/KovaStateChunk.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "core/PresetArchive.h"
#include "harness/HostHarness.h"
#include "support/StateTexts.h"

namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    /** A preset archive's entry is read only up to this size. */
    constexpr size_t maxPresetEntryBytes = 4 * 1024 * 1024;

    juce::MemoryBlock chunkOf (const juce::XmlElement& document)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (document, chunk);
        return chunk;
    }

    /** What a fresh instance holds after restoring chunk: what it saves, and the trees and name it
        keeps as they are, before the save bounds them (a restore must bound them the same way). */
    struct Restored
    {
        juce::MemoryBlock saved;
        juce::String kept;
    };

    Restored restoreInFreshInstance (const juce::MemoryBlock& chunk)
    {
        HostHarness host { 48000.0, 512 };
        auto& processor = host.getProcessorAs<Processor>();
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

        juce::XmlElement kept ("kept");
        kept.setAttribute ("presetName", processor.getPresetName());

        for (const auto* tree : { &processor.getMidiFxTree(), &processor.getScaleTree(), &processor.getUiStateTree(),
                                  &processor.mpeEnvParams[0].pointsTree })
            kept.addChildElement (tree->createXml().release());

        return { host.saveState(), kept.toString() };
    }

    std::unique_ptr<juce::XmlElement> baseState()
    {
        HostHarness host { 48000.0, 512 };
        return host.getProcessorAs<Processor>().createStateXml();
    }

    /** Checks the law for one input: the save of what was restored is accepted by every reader
        and restores to the same state. */
    void expectSaveRestoresTheSame (const juce::XmlElement& input, const juce::String& label)
    {
        const auto first = restoreInFreshInstance (chunkOf (input));
        const auto document = KovaStateChunk::unwrap (first.saved.getData(), (int) first.saved.getSize());
        ASSERT_NE (document, nullptr) << label << ": the save is refused";

        EXPECT_LE (document->toString().getNumBytesAsUTF8(), maxPresetEntryBytes) << label;
        EXPECT_NE (PresetArchive::readFromData (PresetArchive::buildArchive (*document, "Law.kovapreset"), "Law"), nullptr)
            << label << ": the save as a preset is refused";

        const auto second = restoreInFreshInstance (first.saved);
        EXPECT_EQ (second.saved, first.saved) << label;
        EXPECT_EQ (second.kept, first.kept) << label;
    }
}

TEST (StateSaveLaw, HoldsForTheLargestStateARestoreKeeps)
{
    const auto largest = StateTexts::largestState (*baseState());
    ASSERT_NE (KovaStateChunk::parseText (largest->toString()), nullptr) << "the fixture itself must be accepted";
    expectSaveRestoresTheSame (*largest, "largest");
}

TEST (StateSaveLaw, HoldsForRandomStatesAtAndPastTheBounds)
{
    const auto base = baseState();
    std::mt19937 rng (20261213);

    int accepted = 0;

    for (int i = 0; i < 30; ++i)
    {
        const auto input = StateTexts::randomState (*base, rng);

        if (KovaStateChunk::parseText (input->toString()) != nullptr)
        {
            expectSaveRestoresTheSame (*input, "random state " + juce::String (i));
            ++accepted;
        }
    }

    EXPECT_GT (accepted, 20) << "the generator should make mostly documents the reader takes";
}

TEST (StateSaveLaw, QuotesPastTheCapWhenEscapedAreNotKept)
{
    // A million '"' in single quotes: 1 MB read, 6 MB if written back as "&quot;", past the 4 MiB
    // a preset's reader takes.
    const auto quotes = "midifx_scalelabel='" + juce::String (std::string (1000000, '"')) + "'";
    const auto text = baseState()->toString (juce::XmlElement::TextFormat().singleLine())
                          .replace ("midifx_scalelabel=\"Scale\"", quotes);
    ASSERT_TRUE (text.contains (quotes));

    juce::MemoryOutputStream chunk;
    chunk.writeInt ((int) KovaStateChunk::magic);
    chunk.writeInt ((int) text.getNumBytesAsUTF8());
    chunk << text;
    ASSERT_NE (KovaStateChunk::unwrap (chunk.getData(), (int) chunk.getDataSize()), nullptr);

    HostHarness host { 48000.0, 512 };
    host.getProcessor().setStateInformation (chunk.getData(), (int) chunk.getDataSize());
    EXPECT_EQ (host.getProcessorAs<Processor>().getMidiFxTree()["midifx_scalelabel"].toString(), "Scale");
    EXPECT_LE (host.saveState().getSize(), maxPresetEntryBytes);
}

TEST (StateSaveLaw, AStateMadeInTheEditorSavesWithinTheCapsAndReadsBack)
{
    // What the editor and the hand-over put into the trees is bounded when it is saved, and a
    // character XML cannot carry (from a file's name, a paste) does not make the save unreadable.
    HostHarness host { 48000.0, 512 };
    auto& processor = host.getProcessorAs<Processor>();
    processor.setPresetName (juce::String ("Bass") + juce::String::charToString (1) + "Lead");
    processor.getMidiFxTree().setProperty ("midifx_scalelabel", juce::String (std::string (1000000, '"')), nullptr);

    for (int i = 0; i < 5000; ++i)
        processor.getScaleTree().setProperty ("extra" + juce::String (i), juce::String::repeatedString ("\"", 1000), nullptr);

    const auto saved = host.saveState();
    const auto document = KovaStateChunk::unwrap (saved.getData(), (int) saved.getSize());
    ASSERT_NE (document, nullptr);
    EXPECT_LE (document->toString().getNumBytesAsUTF8(), maxPresetEntryBytes);
    EXPECT_EQ (document->getStringAttribute ("presetName"), juce::String::fromUTF8 ("Bass\xef\xbf\xbdLead"));
    EXPECT_EQ (restoreInFreshInstance (saved).saved, saved);
}
