#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedStateDocument.h"
#include "Vst2Host.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/CaseName.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A restore is whole to every other state call of the built formats: two threads restore two
// states at once while a third saves. Each save holds one state or the other, never a mix; after
// each pair of restores the plug-in holds one of them whole; and the restores' own parameter
// sets never mark the preset as edited ("*" after its name). A stress test: the calls meet at
// random, so it runs thirty rounds and counts every save that is neither state.
namespace
{
    using Format = FormatHost::Format;

    struct OrderCase
    {
        Format format;
        bool editorShown;
        const char* label;
    };

    void PrintTo (const OrderCase& orderCase, std::ostream* stream) { *stream << orderCase.label; }

    constexpr int numRounds = 30;

    //==============================================================================
    /** What sets one state apart from the other besides the parameters. */
    struct StateLabels
    {
        const char* presetName;
        const char* rackOrder;
        const char* scaleLabel;
        const char* scaleMap;
    };

    /** A state with every parameter at one end of its range (the snapshot selection, the MIDI
        channel and the record length, which a restore after the first keeps, left as they are),
        made by a host's sets so that the selected snapshot holds what the parameters show. */
    juce::MemoryBlock makeState (float normalisedValue, const StateLabels& labels)
    {
        Vst2Host host (KOVA_VST2_PLUGIN_FILE);

        if (host.getEffect() == nullptr)
            return {};

        host.open ((float) FormatHost::sampleRate, FormatHost::blockSize);
        const std::vector<int> kept { host.findParameter ("Snapshot"), host.findParameter ("Midi CH"),
                                      host.findParameter ("Record Leng") };
        // The mode pushes the selected snapshot on the plug-in's message thread: it goes first.
        const auto mode = host.findParameter ("SEQ Mode");
        host.setParameter (mode, normalisedValue);
        juce::Thread::sleep (300);

        for (int index = 0; index < host.getEffect()->numParams; ++index)
            if (index != mode && std::find (kept.begin(), kept.end(), index) == kept.end())
                host.setParameter (index, normalisedValue);

        juce::Thread::sleep (300);
        auto document = HostedStateDocument::read (HostedStateDocument::fromBytes (host.getChunk()));

        if (document == nullptr || document->getChildByName ("midifx") == nullptr || document->getChildByName ("scale") == nullptr)
            return {};

        document->setAttribute ("presetName", labels.presetName);
        document->getChildByName ("midifx")->setAttribute ("midifx_order", labels.rackOrder);
        document->getChildByName ("midifx")->setAttribute ("midifx_scalelabel", labels.scaleLabel);
        document->getChildByName ("scale")->setAttribute ("scale_map", labels.scaleMap);
        return HostedStateDocument::write (*document);
    }

    /** How a save compares with the two states. */
    class Verdicts
    {
    public:
        Verdicts (const juce::XmlElement& a, const juce::XmlElement& b) : stateA (a), stateB (b) {}

        void judge (const juce::MemoryBlock& chunk)
        {
            const auto document = HostedStateDocument::read (chunk);
            ++saves;

            if (document != nullptr && document->getStringAttribute ("presetName").endsWith ("*"))
                ++marked;

            if (document != nullptr && (document->isEquivalentTo (&stateA, true) || document->isEquivalentTo (&stateB, true)))
                return;

            if (++mixed <= 3)
                examples.add (describe (document.get()));
        }

        int saves = 0, mixed = 0, marked = 0;
        juce::StringArray examples;

    private:
        /** Which state each part of a mixed save came from. */
        juce::String describe (const juce::XmlElement* document) const
        {
            if (document == nullptr)
                return "no state document";

            int ofA = 0, ofB = 0;

            for (int i = 0; i < document->getNumAttributes(); ++i)
            {
                const auto name = document->getAttributeName (i);
                const auto value = document->getAttributeValue (i);
                const auto inA = stateA.getStringAttribute (name) == value;
                const auto inB = stateB.getStringAttribute (name) == value;

                if (inA != inB)
                    ++(inA ? ofA : ofB);
            }

            juce::String text;
            text << ofA << " attributes of A, " << ofB << " of B";

            for (const auto& [child, key] : { std::pair ("midifx", "midifx_order"), std::pair ("midifx", "midifx_scalelabel"),
                                              std::pair ("scale", "scale_map") })
            {
                const auto* part = document->getChildByName (child);
                const auto value = part != nullptr ? part->getStringAttribute (key) : juce::String();
                const auto* ofStateA = stateA.getChildByName (child);
                text << ", " << key << " of " << (ofStateA != nullptr && ofStateA->getStringAttribute (key) == value ? "A" : "B or neither");
            }

            return text << ", named \"" << document->getStringAttribute ("presetName") << "\"; apart from "
                        << (ofA >= ofB ? "A" : "B") << ": " << differences (*document, ofA >= ofB ? stateA : stateB);
        }

        /** The attributes and parts in which a document differs from a state, the first few. */
        static juce::String differences (const juce::XmlElement& document, const juce::XmlElement& state)
        {
            juce::StringArray names;

            for (int i = 0; i < document.getNumAttributes(); ++i)
                if (state.getStringAttribute (document.getAttributeName (i)) != document.getAttributeValue (i))
                    names.add (document.getAttributeName (i) + "=" + document.getAttributeValue (i).substring (0, 40));

            for (const auto* part : document.getChildIterator())
            {
                const auto* statePart = state.getChildByName (part->getTagName());

                if (statePart == nullptr || ! part->isEquivalentTo (statePart, true))
                    names.add ("<" + part->getTagName() + ">");
            }

            names.removeRange (8, names.size());
            return names.joinIntoString (", ");
        }

        const juce::XmlElement& stateA;
        const juce::XmlElement& stateB;
    };

    // The VST3's wrapper asserts that a host with the view attached calls its state from the GUI
    // thread only; without it, its state calls come from any thread as the other formats' do.
    // With a window shown, its controls follow both states on the message thread meanwhile and
    // must write neither back.
    const OrderCase orderCases[] {
        { Format::vst2, false, "Vst2" },
        { Format::vst3, false, "Vst3" },
        { Format::lv2, false, "Lv2" },
        { Format::vst2, true, "Vst2EditorOpen" },
        { Format::lv2, true, "Lv2UiShown" },
    };
}

class HostedStateOrderTest : public ::testing::TestWithParam<OrderCase>
{
protected:
    static void SetUpTestSuite()
    {
        stateA = makeState (1.0f, { "State A", "MIDIFX:40 20 10", "Label A", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11" });
        stateB = makeState (0.0f, { "State B", "MIDIFX:10 40 20", "Label B", "SCALE:1 1 3 3 5 6 6 8 8 10 10 0" });
    }

    static inline juce::MemoryBlock stateA, stateB;
};

TEST_P (HostedStateOrderTest, EverySaveAndEveryPairOfRestoresLeavesOneStateWhole)
{
    const auto editorShown = GetParam().editorShown;
    const auto windowManager = editorShown ? startWindowManagerForEditors() : std::unique_ptr<ScopedWindowManager>();

    if (editorShown && windowManager == nullptr)
        GTEST_SKIP() << "needs matchbox-window-manager, a display and a process of its own (as ctest runs it)";

    auto host = FormatHost::create (GetParam().format);
    ASSERT_TRUE (host->getError().isEmpty()) << host->getError();

    if (editorShown)
        host->showEditor();

    // Each state as this plug-in saves it once restored, its editor's work done: what every
    // later save must equal. (A shown editor gives an envelope without points its own.)
    const auto savedForm = [&] (const juce::MemoryBlock& state)
    {
        host->restore (state);

        for (int i = 0; i < 30; ++i)
            host->driveGuiThread();

        return host->save();
    };

    const auto chunkA = savedForm (stateA);
    const auto chunkB = savedForm (stateB);
    const auto savedA = HostedStateDocument::read (chunkA);
    const auto savedB = HostedStateDocument::read (chunkB);
    ASSERT_NE (savedA, nullptr);
    ASSERT_NE (savedB, nullptr);
    ASSERT_FALSE (savedA->isEquivalentTo (savedB.get(), true));
    host->restore (chunkA);

    Verdicts duringRestores (*savedA, *savedB), afterRounds (*savedA, *savedB);

    // One save at a time (a format's host keeps one buffer for it); restores run beside them.
    std::mutex saveLock;
    const auto save = [&]
    {
        const std::lock_guard<std::mutex> lock (saveLock);
        return host->save();
    };

    const auto playRounds = [&]
    {
        std::atomic<bool> stopSaving { false };

        std::thread saver ([&]
        {
            while (! stopSaving)
                duringRestores.judge (save());
        });

        for (int round = 0; round < numRounds; ++round)
        {
            // The threads swap states each round, so that either may start last.
            const auto& first = round % 2 == 0 ? chunkA : chunkB;
            const auto& second = round % 2 == 0 ? chunkB : chunkA;
            std::atomic<bool> go { false };

            const auto restorer = [&] (const juce::MemoryBlock& state)
            {
                return std::thread ([&go, &host, &state]
                {
                    while (! go)
                        std::this_thread::yield();

                    host->restore (state);
                });
            };

            auto one = restorer (first);
            auto other = restorer (second);
            go = true;
            one.join();
            other.join();
            afterRounds.judge (save());
        }

        stopSaving = true;
        saver.join();
    };

    // The host's GUI thread goes on with its work meanwhile, as a host's does.
    std::atomic<bool> roundsPlayed { false };
    std::thread rounds ([&] { playRounds(); roundsPlayed = true; });

    while (! roundsPlayed)
        host->driveGuiThread();

    rounds.join();

    // A mark the restores set would show once the plug-in's timers have run.
    for (const auto end = juce::Time::getMillisecondCounter() + 600; juce::Time::getMillisecondCounter() < end;)
        host->driveGuiThread();

    Verdicts settled (*savedA, *savedB);
    settled.judge (host->save());
    host->hideEditor();

    EXPECT_EQ (duringRestores.mixed, 0) << "of " << duringRestores.saves << " saves during restores, e.g.\n"
                                        << duringRestores.examples.joinIntoString ("\n");
    EXPECT_EQ (afterRounds.mixed, 0) << "of " << numRounds << " pairs of restores, e.g.\n"
                                     << afterRounds.examples.joinIntoString ("\n");
    EXPECT_EQ (duringRestores.marked + afterRounds.marked + settled.marked, 0) << "saves named as edited";
    EXPECT_EQ (settled.mixed, 0) << settled.examples.joinIntoString ("\n");
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedStateOrderTest, ::testing::ValuesIn (orderCases),
                          caseLabel);
