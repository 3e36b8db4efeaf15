#include <gtest/gtest.h>

#include "HostedStateChunk.h"
#include "HostedStateDocument.h"
#include "JuceHostSupport.h"
#include "Lv2Host.h"
#include "Vst2Host.h"
#include "support/CaseName.h"

// The unit interface and memory stream of the VST3 SDK that JUCE's hosting compiles.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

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
// random, so it runs a few hundred rounds and counts every save that is neither state.
namespace
{
    enum class Format { vst2, vst3, lv2 };

    struct OrderCase
    {
        Format format;
        const char* label;
    };

    void PrintTo (const OrderCase& orderCase, std::ostream* stream) { *stream << orderCase.label; }

    constexpr int numRounds = 100;
    constexpr int blockSize = 512;

    /** The plug-in in one format, saved and restored as a host does from threads of its own;
        save and restore may run at once on different threads (save on one thread at a time). */
    class StatePort
    {
    public:
        virtual ~StatePort() = default;
        virtual juce::String getError() const = 0;
        virtual juce::MemoryBlock save() = 0;
        virtual void restore (const juce::MemoryBlock& chunk) = 0;
    };

    class Vst2StatePort final : public StatePort
    {
    public:
        Vst2StatePort()
        {
            if (host.getEffect() != nullptr)
                host.open (48000.0f, blockSize);
        }

        juce::String getError() const override { return host.getError(); }

        juce::MemoryBlock save() override { return HostedStateDocument::fromBytes (host.getChunk()); }
        void restore (const juce::MemoryBlock& chunk) override { host.setChunk (HostedStateDocument::toBytes (chunk)); }

    private:
        Vst2Host host { KOVA_VST2_PLUGIN_FILE };
    };

    /** The VST3's component, called directly: JUCE's hosting would order the calls itself on
        its message thread. */
    class Vst3StatePort final : public StatePort
    {
    public:
        Vst3StatePort()
        {
            PluginLoader loader;
            instance = loader.createInstance (HostedFormat::vst3, error);

            if (instance == nullptr)
                return;

            struct ComponentFinder : public juce::ExtensionsVisitor
            {
                void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
                void* component = nullptr;
            } finder;

            instance->getExtensions (finder);
            component = static_cast<Steinberg::Vst::IComponent*> (finder.component);

            if (component == nullptr)
                error = "no IComponent";
            else
                streamBytes = saveStream();
        }

        juce::String getError() const override { return error; }

        juce::MemoryBlock save() override { return findChunkWithin (saveStream()); }

        void restore (const juce::MemoryBlock& chunk) override
        {
            auto bytes = replaceChunkWithin (streamBytes, chunk);
            Steinberg::MemoryStream stream (bytes.getData(), (Steinberg::TSize) bytes.getSize());
            component->setState (&stream);
        }

    private:
        juce::MemoryBlock saveStream()
        {
            Steinberg::MemoryStream stream;
            component->getState (&stream);
            return { stream.getData(), (size_t) stream.getSize() };
        }

        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        Steinberg::Vst::IComponent* component = nullptr;
        juce::MemoryBlock streamBytes; // what the component writes around the chunk
    };

    class Lv2StatePort final : public StatePort
    {
    public:
        juce::String getError() const override { return host.getError(); }
        juce::MemoryBlock save() override { return HostedStateDocument::fromLv2String (host.save()); }
        void restore (const juce::MemoryBlock& chunk) override { host.restoreFromAnyThread (HostedStateDocument::toLv2String (chunk)); }

    private:
        Lv2Host host;
    };

    std::unique_ptr<StatePort> makePort (Format format)
    {
        switch (format)
        {
            case Format::vst2: return std::make_unique<Vst2StatePort>();
            case Format::vst3: return std::make_unique<Vst3StatePort>();
            case Format::lv2:  return std::make_unique<Lv2StatePort>();
        }

        return nullptr;
    }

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

        host.open (48000.0f, blockSize);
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

    /** The state as the plug-in saves it after restoring it: what every later save must equal. */
    std::unique_ptr<juce::XmlElement> savedForm (const juce::MemoryBlock& chunk)
    {
        Vst2StatePort port;
        port.restore (chunk);
        return HostedStateDocument::read (port.save());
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

            return text << ", named \"" << document->getStringAttribute ("presetName") << "\"";
        }

        const juce::XmlElement& stateA;
        const juce::XmlElement& stateB;
    };

    const OrderCase orderCases[] {
        { Format::vst2, "Vst2" },
        { Format::vst3, "Vst3" },
        { Format::lv2, "Lv2" },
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
    const auto savedA = savedForm (stateA);
    const auto savedB = savedForm (stateB);
    ASSERT_NE (savedA, nullptr);
    ASSERT_NE (savedB, nullptr);
    ASSERT_FALSE (savedA->isEquivalentTo (savedB.get(), true));

    auto port = makePort (GetParam().format);
    ASSERT_TRUE (port->getError().isEmpty()) << port->getError();
    port->restore (stateA);

    Verdicts duringRestores (*savedA, *savedB), afterRounds (*savedA, *savedB);
    std::atomic<bool> stopSaving { false };

    // One save at a time (a format's host keeps one buffer for it); restores run beside them.
    std::mutex saveLock;
    const auto save = [&]
    {
        const std::lock_guard<std::mutex> lock (saveLock);
        return port->save();
    };

    std::thread saver ([&]
    {
        while (! stopSaving)
            duringRestores.judge (save());
    });

    for (int round = 0; round < numRounds; ++round)
    {
        // The threads swap states each round, so that either may start last.
        const auto& first = round % 2 == 0 ? stateA : stateB;
        const auto& second = round % 2 == 0 ? stateB : stateA;
        std::atomic<bool> go { false };

        const auto restorer = [&] (const juce::MemoryBlock& state)
        {
            return std::thread ([&go, &port, &state]
            {
                while (! go)
                    std::this_thread::yield();

                port->restore (state);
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

    // A mark the restores set would show once the plug-in's timers have run.
    juce::Thread::sleep (600);
    Verdicts settled (*savedA, *savedB);
    settled.judge (port->save());

    EXPECT_EQ (duringRestores.mixed, 0) << "of " << duringRestores.saves << " saves during restores, e.g.\n"
                                        << duringRestores.examples.joinIntoString ("\n");
    EXPECT_EQ (afterRounds.mixed, 0) << "of " << numRounds << " pairs of restores, e.g.\n"
                                     << afterRounds.examples.joinIntoString ("\n");
    EXPECT_EQ (duringRestores.marked + afterRounds.marked + settled.marked, 0) << "saves named as edited";
    EXPECT_EQ (settled.mixed, 0) << settled.examples.joinIntoString ("\n");
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedStateOrderTest, ::testing::ValuesIn (orderCases),
                          caseLabel);
