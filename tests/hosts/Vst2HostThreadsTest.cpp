#include <gtest/gtest.h>

#include "PluginExpectations.h"
#include "Vst2Host.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/*  A host may call the VST 2.4 entries (but the audio callback) from any thread: these tests call
    the built plug-in from several at once, as a host's autosave, preset browser and automation do. */

namespace
{
    static constexpr float sampleRate = 48000.0f;
    static constexpr int maxBlockSize = 512;
    static constexpr const char* rootTag = "KOVASTRATA2FREE";

    /** effGetChunk, and the copy a slow host makes of the block handed out: a piece at a time,
        letting other threads run between pieces, so that a block freed during the copy shows. */
    std::vector<char> saveCopyingInPieces (AEffect& effect)
    {
        static constexpr VstIntPtr pieceBytes = 512;

        void* data = nullptr;
        const auto size = effect.dispatcher (&effect, effGetChunk, 0, 0, &data, 0.0f);
        std::vector<char> copy;

        if (data == nullptr || size <= 0)
            return copy;

        const auto* bytes = static_cast<const char*> (data);

        for (VstIntPtr done = 0; done < size; done += pieceBytes)
        {
            copy.insert (copy.end(), bytes + done, bytes + std::min (size, done + pieceBytes));
            std::this_thread::yield();
        }

        return copy;
    }

    /** Why a saved chunk is not a whole state, or empty when it is. A whole one is the envelope
        ("VC2!", the text's byte count, the text, a zero byte) around a document that parses to its
        end with the plug-in's root and nothing after it. */
    std::string whyNotWhole (const std::vector<char>& chunk)
    {
        static constexpr size_t headerBytes = 8;

        if (chunk.size() < headerBytes + 1 || ! std::equal (chunk.begin(), chunk.begin() + 4, "VC2!"))
            return "no envelope in " + std::to_string (chunk.size()) + " bytes";

        const auto textBytes = (size_t) juce::ByteOrder::littleEndianInt (chunk.data() + 4);

        if (headerBytes + textBytes + 1 != chunk.size() || chunk.back() != 0)
            return "a count of " + std::to_string (textBytes) + " in " + std::to_string (chunk.size()) + " bytes";

        const auto text = juce::String::fromUTF8 (chunk.data() + headerBytes, (int) textBytes);
        juce::XmlDocument document (text);
        const auto root = document.getDocumentElement();

        if (root == nullptr || document.getLastParseError().isNotEmpty() || ! root->hasTagName (rootTag))
            return "a document that does not parse: " + document.getLastParseError().toStdString();

        if (! text.trimEnd().endsWith (juce::String ("</") + rootTag + ">"))
            return "a document that does not end with its root's closing tag";

        return {};
    }
}

class Vst2HostThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<Vst2Host> (KOVA_VST2_PLUGIN_FILE);
        ASSERT_NE (host->getEffect(), nullptr) << host->getError();
        host->open (sampleRate, maxBlockSize);
    }

    std::unique_ptr<Vst2Host> host;
};

// Saves on three threads while a fourth restores two different states and a fifth sets parameters:
// the wrapper freed the block a save handed out on the next restore or save, while the host was
// still copying it, and saves came back truncated or garbled (or the copy crashed). Every save
// must be a whole state.
TEST_F (Vst2HostThreadsTest, EverySaveIsWholeWhileOtherThreadsRestoreSaveAndSetParameters)
{
    static constexpr int numSavers = 3;
    static constexpr int savesPerSaver = 30;

    auto& effect = *host->getEffect();
    const auto defaultState = host->getChunk();
    host->setParameter (KovaExpected::changedParameterIndex, KovaExpected::changedNormalisedValue);
    const auto changedState = host->getChunk();
    ASSERT_EQ (whyNotWhole (defaultState), "");
    ASSERT_EQ (whyNotWhole (changedState), "");
    ASSERT_NE (defaultState, changedState);

    std::atomic<int> saversRunning { numSavers };
    std::atomic<int> brokenSaves { 0 };
    std::string firstBreak;
    std::mutex firstBreakLock;

    std::thread restorer ([&]
    {
        for (int i = 0; saversRunning > 0; ++i)
        {
            auto state = i % 2 == 0 ? defaultState : changedState;
            effect.dispatcher (&effect, effSetChunk, 0, (VstIntPtr) state.size(), state.data(), 0.0f);
        }
    });

    std::thread automation ([&]
    {
        for (int i = 0; saversRunning > 0; ++i)
            effect.setParameter (&effect, i % KovaExpected::numParameters, (float) (i % 7) / 6.0f);
    });

    std::vector<std::thread> savers;

    for (int s = 0; s < numSavers; ++s)
    {
        savers.emplace_back ([&]
        {
            for (int i = 0; i < savesPerSaver; ++i)
            {
                const auto why = whyNotWhole (saveCopyingInPieces (effect));

                if (why.empty())
                    continue;

                ++brokenSaves;
                const std::lock_guard<std::mutex> lock (firstBreakLock);

                if (firstBreak.empty())
                    firstBreak = why;
            }

            --saversRunning;
        });
    }

    for (auto& saver : savers)
        saver.join();

    restorer.join();
    automation.join();

    EXPECT_EQ (brokenSaves.load(), 0) << "of " << numSavers * savesPerSaver << " saves; the first: " << firstBreak;
}
