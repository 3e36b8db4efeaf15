#include <gtest/gtest.h>

#include "JuceHostSupport.h"
#include "Lv2Host.h"
#include "PluginExpectations.h"
#include "Vst2Host.h"
#include "support/AllocationInjector.h"

// The component interface of the VST3 SDK that JUCE's hosting compiles.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

/*  Memory that runs out while a host saves or restores the built plug-in: with an allocation of the
    calling thread made to fail, no exception reaches the host, a save that could not be made gives
    the host no state (answered as the format's failure), and the plug-in then saves as before. The
    save fails at each of its allocations in turn. The restore fails at a stride of the allocations
    made while it reads the state, where a failure refuses it, and at each one from its first change
    on, where nothing may end the host (a function that cannot throw, allocating) and the restore
    goes on whole. */

namespace
{
    constexpr size_t restoreStride = 97;

    /** Calls save with each of its allocations failing in turn, the first to the last one of an
        undisturbed save. save returns what the host got; check is handed it and whether an
        allocation failed, and gives false to stop. */
    template <typename Save, typename Check>
    void failEachAllocation (Save&& save, Check&& check)
    {
        size_t allocations = 0;

        {
            const AllocationWatch watch;
            save();
            allocations = watch.getAllocations();
        }

        ASSERT_GT (allocations, 0u);

        for (size_t failing = 1; failing <= allocations; ++failing)
        {
            SCOPED_TRACE ("allocation " + std::to_string (failing) + " of " + std::to_string (allocations) + " failing");

            std::optional<decltype (save())> got;
            auto failed = false;

            try
            {
                const AllocationWatch watch { failing };
                got.emplace (save());
                failed = watch.hasFailedOne();
            }
            catch (...)
            {
                FAIL() << "an exception left the plug-in";
            }

            if (! check (*got, failed))
                return;
        }
    }

    /** Calls restore with an allocation failing: at a stride over those before the first one
        whose failure no longer refuses the restore, and each one from there to the last of an
        undisturbed restore. restore returns what tells the host whether it was taken; taken reads
        that, and whether the plug-in then saves the restored state. */
    template <typename Restore, typename Taken>
    void failAllocationsOf (Restore&& restore, Taken&& taken)
    {
        size_t allocations = 0;

        {
            const AllocationWatch watch;
            ASSERT_TRUE (taken (restore()));
            allocations = watch.getAllocations();
        }

        const auto restoreFailing = [&] (size_t failing, bool readBack)
        {
            SCOPED_TRACE ("allocation " + std::to_string (failing) + " of " + std::to_string (allocations) + " failing");

            try
            {
                std::optional<AllocationWatch> watch (std::in_place, failing);
                const auto result = restore();
                watch.reset();
                return readBack && taken (result);
            }
            catch (...)
            {
                ADD_FAILURE() << "an exception left the plug-in's restore";
                return false;
            }
        };

        // Until its first change a restore that runs out of memory is refused; from there on it
        // is taken. The first allocation on the far side is found by halving.
        size_t firstTaken = 1, notTaken = 0;

        for (auto high = allocations + 1; firstTaken < high;)
        {
            const auto middle = firstTaken + (high - firstTaken) / 2;

            if (restoreFailing (middle, true))
                high = middle;
            else
                firstTaken = (notTaken = middle) + 1;
        }

        ASSERT_GT (firstTaken, 1u) << "no restore was refused: every allocation came after its first change";

        // What counts at every allocation is that nothing ends the host and no exception leaves
        // the plug-in; a failure may still refuse the restore where the format's wrapper
        // allocates after the plug-in took it.
        for (size_t failing = 1; failing < firstTaken; failing += restoreStride)
            restoreFailing (failing, false);

        for (auto failing = firstTaken; failing <= allocations && ! ::testing::Test::HasFailure(); ++failing)
            restoreFailing (failing, false);
    }

    //==============================================================================
    /** A VST 2.4 chunk as the plug-in answered it: its size and, when it gave one, the bytes. */
    struct Vst2Chunk
    {
        VstIntPtr size = 0;
        std::vector<char> bytes;

        bool operator== (const Vst2Chunk& other) const { return size == other.size && bytes == other.bytes; }
    };

    /** effGetChunk; the bytes are copied out with the watch paused, as the host's own work. */
    Vst2Chunk getChunk (Vst2Host& host)
    {
        void* data = nullptr;
        Vst2Chunk chunk;
        chunk.size = host.dispatch (effGetChunk, 0, 0, &data);

        const AllocationWatchPause hostsOwnWork;

        if (data != nullptr && chunk.size > 0)
            chunk.bytes.assign (static_cast<const char*> (data), static_cast<const char*> (data) + chunk.size);

        return chunk;
    }

    std::vector<std::vector<unsigned char>> playedEvents (Vst2Host& host)
    {
        std::vector<std::vector<unsigned char>> events;
        host.start();
        host.setPlaying (true);

        for (int block = 0; block < 64; ++block)
        {
            host.process (512);

            for (const auto& event : host.getReceivedEvents())
                events.push_back (event.bytes);
        }

        host.stop();
        return events;
    }

    //==============================================================================
    /** A host's stream over storage reserved up front, so that the plug-in's writes allocate
        nothing on the host's side. */
    class BlockStream final : public Steinberg::IBStream
    {
    public:
        explicit BlockStream (std::vector<char> contents = {}, size_t capacity = 1 << 20)
            : bytes (std::move (contents))
        {
            bytes.reserve (std::max (capacity, bytes.size()));
        }

        const std::vector<char>& getBytes() const noexcept { return bytes; }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** object) override
        {
            using Steinberg::FUnknownPrivate::iidEqual;

            if (iidEqual (wanted, Steinberg::IBStream_iid) || iidEqual (wanted, Steinberg::FUnknown_iid))
            {
                *object = this;
                return Steinberg::kResultOk;
            }

            *object = nullptr;
            return Steinberg::kNoInterface;
        }

        // Lives on the test's stack, longer than any call the plug-in makes with it.
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
        {
            const auto count = std::min (static_cast<size_t> (std::max (0, numBytes)), bytes.size() - position);
            std::memcpy (buffer, bytes.data() + position, count);
            position += count;

            if (numBytesRead != nullptr)
                *numBytesRead = static_cast<Steinberg::int32> (count);

            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
        {
            const auto count = static_cast<size_t> (std::max (0, numBytes));

            if (position + count > bytes.capacity())
                return Steinberg::kOutOfMemory;

            bytes.resize (std::max (bytes.size(), position + count));
            std::memcpy (bytes.data() + position, buffer, count);
            position += count;

            if (numBytesWritten != nullptr)
                *numBytesWritten = numBytes;

            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
        {
            const auto base = mode == kIBSeekCur ? (Steinberg::int64) position : mode == kIBSeekEnd ? (Steinberg::int64) bytes.size() : 0;

            if (base + pos < 0 || base + pos > (Steinberg::int64) bytes.size())
                return Steinberg::kResultFalse;

            position = static_cast<size_t> (base + pos);
            return tell (result);
        }

        Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
        {
            if (pos != nullptr)
                *pos = (Steinberg::int64) position;

            return Steinberg::kResultOk;
        }

    private:
        std::vector<char> bytes;
        size_t position = 0;
    };

    /** The component of a VST3 instance, which a host saves and restores. */
    Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
    {
        struct Visitor : public juce::ExtensionsVisitor
        {
            Steinberg::Vst::IComponent* component = nullptr;
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        };

        Visitor visitor;
        instance.getExtensions (visitor);
        return visitor.component;
    }

    struct Vst3State
    {
        Steinberg::tresult result = Steinberg::kResultOk;
        std::vector<char> bytes;
    };

    /** A stream made as the host's own work, outside any watch. */
    BlockStream makeStream (const std::vector<char>& contents = {})
    {
        const AllocationWatchPause hostsOwnWork;
        return BlockStream (contents);
    }

    Vst3State getState (Steinberg::Vst::IComponent& component)
    {
        auto stream = makeStream();
        const auto result = component.getState (&stream);
        const AllocationWatchPause hostsOwnWork;
        return { result, stream.getBytes() };
    }
}

//==============================================================================
TEST (HostedAllocationFailure, AVst2ChunkThatRunsOutOfMemoryIsNoneAndThePluginPlaysOn)
{
    Vst2Host host (KOVA_VST2_PLUGIN_FILE);
    ASSERT_NE (host.getEffect(), nullptr) << host.getError();
    host.open (48000.0f, 512);
    const auto expected = getChunk (host);
    ASSERT_GT (expected.size, 0);

    failEachAllocation ([&] { return getChunk (host); },
                        [&] (const Vst2Chunk& got, bool failed)
                        {
                            EXPECT_EQ (got, failed ? Vst2Chunk {} : expected);

                            if (failed)
                            {
                                EXPECT_EQ (getChunk (host), expected) << "the save after";
                            }

                            return ! ::testing::Test::HasFailure();
                        });

    Vst2Host fresh (KOVA_VST2_PLUGIN_FILE);
    ASSERT_NE (fresh.getEffect(), nullptr) << fresh.getError();
    fresh.open (48000.0f, 512);
    const auto played = playedEvents (host);
    EXPECT_EQ (played, playedEvents (fresh));
    EXPECT_TRUE (std::any_of (played.begin(), played.end(), [] (const auto& bytes) { return ! bytes.empty() && (bytes[0] & 0xf0) == 0x90; }));

    // A parameter moved before each restore shows whether the restore was taken.
    auto* effect = host.getEffect();
    const auto valueNow = [effect] { return effect->getParameter (effect, KovaExpected::changedParameterIndex); };
    const auto restoredValue = valueNow();

    failAllocationsOf ([&]
                       {
                           {
                               const AllocationWatchPause hostsOwnWork;
                               host.setParameter (KovaExpected::changedParameterIndex, restoredValue > 0.5f ? 0.0f : 1.0f);
                           }

                           host.dispatch (effSetChunk, 0, expected.size, const_cast<char*> (expected.bytes.data()));
                           const AllocationWatchPause hostsOwnWork;
                           return valueNow() == restoredValue;
                       },
                       [&] (bool restored)
                       {
                           const AllocationWatchPause hostsOwnWork;
                           return restored && getChunk (host) == expected;
                       });
    host.dispatch (effSetChunk, 0, expected.size, const_cast<char*> (expected.bytes.data()));
    EXPECT_EQ (getChunk (host), expected);
}

// An opcode below which the plug-in has no barrier of its own: the wrapper's answers it.
TEST (HostedAllocationFailure, AVst2ParameterTextThatRunsOutOfMemoryLeavesThePluginWhole)
{
    Vst2Host host (KOVA_VST2_PLUGIN_FILE);
    ASSERT_NE (host.getEffect(), nullptr) << host.getError();
    host.open (48000.0f, 512);

    const auto text = [&]
    {
        std::array<char, 256> buffer {};
        host.dispatch (effGetParamDisplay, KovaExpected::changedParameterIndex, 0, buffer.data());
        return buffer;
    };

    const auto expected = text();
    ASSERT_NE (expected[0], 0);

    failEachAllocation (text, [&] (const std::array<char, 256>& got, bool failed)
                        {
                            if (! failed)
                            {
                                EXPECT_EQ (got, expected);
                                return ! ::testing::Test::HasFailure();
                            }

                            EXPECT_EQ (text(), expected) << "the text after";
                            return ! ::testing::Test::HasFailure();
                        });
}

TEST (HostedAllocationFailure, AVst3StateThatRunsOutOfMemoryIsRefused)
{
    PluginLoader loader;
    juce::String error;
    const auto instance = loader.createInstance (HostedFormat::vst3, error);
    ASSERT_NE (instance, nullptr) << error;
    auto* component = componentOf (*instance);
    ASSERT_NE (component, nullptr);

    const auto expected = getState (*component);
    ASSERT_EQ (expected.result, Steinberg::kResultOk);
    ASSERT_FALSE (expected.bytes.empty());

    failEachAllocation ([&] { return getState (*component); },
                        [&] (const Vst3State& got, bool failed)
                        {
                            EXPECT_EQ (got.result, failed ? Steinberg::kResultFalse : Steinberg::kResultOk);
                            EXPECT_EQ (got.bytes, failed ? std::vector<char>() : expected.bytes);

                            if (failed)
                            {
                                EXPECT_EQ (getState (*component).bytes, expected.bytes) << "the save after";
                            }

                            return ! ::testing::Test::HasFailure();
                        });

    failAllocationsOf ([&]
                       {
                           auto stream = makeStream (expected.bytes);
                           return component->setState (&stream);
                       },
                       [&] (Steinberg::tresult result)
                       {
                           return result == Steinberg::kResultTrue && getState (*component).bytes == expected.bytes;
                       });

    auto stream = makeStream (expected.bytes);
    EXPECT_EQ (component->setState (&stream), Steinberg::kResultTrue);
    EXPECT_EQ (getState (*component).bytes, expected.bytes);
}

TEST (HostedAllocationFailure, AnLv2StateThatRunsOutOfMemoryIsRefused)
{
    Lv2Host plugin;
    ASSERT_TRUE (plugin.getError().isEmpty()) << plugin.getError();

    const auto expected = plugin.save();
    ASSERT_FALSE (expected.empty());

    struct Saved
    {
        LV2_State_Status status;
        std::string text;
    };

    failEachAllocation ([&]
                        {
                            Saved saved;
                            saved.status = plugin.save (saved.text);
                            return saved;
                        },
                        [&] (const Saved& got, bool failed)
                        {
                            EXPECT_EQ (got.status, failed ? LV2_STATE_ERR_UNKNOWN : LV2_STATE_SUCCESS);
                            EXPECT_EQ (got.text, failed ? std::string() : expected);

                            if (failed)
                            {
                                EXPECT_EQ (plugin.save(), expected) << "the save after";
                            }

                            return ! ::testing::Test::HasFailure();
                        });

    failAllocationsOf ([&] { return plugin.restore (expected); },
                       [&] (LV2_State_Status status)
                       {
                           const AllocationWatchPause hostsOwnWork;
                           return status == LV2_STATE_SUCCESS && plugin.save() == expected;
                       });
    EXPECT_EQ (plugin.restore (expected), LV2_STATE_SUCCESS);
    EXPECT_EQ (plugin.save(), expected);
}
