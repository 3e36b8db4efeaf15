/*
 * The test's own thread plays the audio side, 100 blocks for each of unit 1's five types, while a
 * second thread keeps handing over tables and calling the timer until done is set. Unit 4 stays an
 * envelope, so the tables reach an engine in use. Values are compared only once the second thread
 * has ended.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

// Blocks play on one thread while another runs the processor's hand-over timer and writes
// envelope tables: the engines publish through atomics, the timer copies them into Values.
TEST (ModulationConcurrency, BlocksTimerAndEnvelopeWritesRaceCleanly)
{
    HostHarness host (48000.0, 512);
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    host.transport.playing = true;

    for (int unit = 0; unit < 4; ++unit)
    {
        processor.modUnitParams.on[(size_t) unit] = true;
        processor.modUnitParams.type[(size_t) unit] = unit == 3 ? 3 : unit;
    }

    std::atomic<bool> done { false };
    std::thread messageSide ([&]
    {
        std::array<float, 1024> table {};
        auto round = 0;

        while (! done.load())
        {
            table.fill ((float) (++round % 7) / 7.0f);
            processor.mpeEnvParams[3].handOverTable (table.data(), 1024);
            processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
        }
    });

    for (int type = 0; type < 5; ++type)
    {
        processor.modUnitParams.type[0] = type;

        for (int block = 0; block < 100; ++block)
            host.processBlock (512);
    }

    done = true;
    messageSide.join();

    // With the other thread joined and no more blocks to come, this last call copies the final
    // play position, so the two must match exactly.
    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    EXPECT_EQ ((double) processor.mpeEnvParams[3].playPosition.getValue(), (double) processor.mpeEnvParams[3].playPositionDisplay.load());
}
