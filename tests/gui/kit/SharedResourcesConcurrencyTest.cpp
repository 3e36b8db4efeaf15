#include <gtest/gtest.h>

#include "engine/KnobEasingTables.h"
#include "gui/kit/KitTypefaces.h"
#include "gui/kit/resources/AccentColourTable.h"
#include "gui/kit/resources/BipolarKnobNames.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/ThemePalette.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

/** For the ThreadSanitizer stage: first use of the shared resources and the typefaces from
    several threads at once builds each once. */
TEST (SharedResources, ConcurrentFirstUseBuildsEachResourceOnce)
{
    constexpr int numThreads = 8;
    std::array<const void*, numThreads> faces {};
    std::vector<std::thread> threads;
    std::atomic<int> holding { 0 };

    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            const SpinLockedShared<ThemePalette> palette;
            const SpinLockedShared<AccentColourTable> accents;
            const SpinLockedShared<BipolarKnobNames> names;
            const SpinLockedShared<KnobEasingTables> easing;
            faces[(size_t) t] = KitTypefaces::get().asapSemiBold.get();
            EXPECT_EQ ((*palette)[120].getARGB(), 0xff414b64u);
            EXPECT_EQ ((*accents)[10].getARGB(), 0u);
            EXPECT_TRUE (names->contains ("Oct"));
            EXPECT_EQ (easing->process (0, 1.0), 1.0);

            // Each holder stays alive until all are, so that they share what they hold at once.
            ++holding;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30); // ends a hang only

            while (holding < numThreads && std::chrono::steady_clock::now() < end)
                std::this_thread::yield();
        });
    }

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (holding.load(), numThreads);

    for (int t = 1; t < numThreads; ++t)
        EXPECT_EQ (faces[(size_t) t], faces[0]);

    EXPECT_NE (faces[0], nullptr);
}
