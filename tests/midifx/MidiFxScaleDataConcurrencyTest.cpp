#include "midifx/MidiFxScaleData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using Map = MidiFxScaleData::ScaleMap;

constexpr Map identity { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } };
}

TEST (ScaleMapHandOver, TakenMapsAreNeverTorn)
{
    // A writer alternates two maps while the audio side takes them; every map taken must be one of the two.
    MidiFxScaleData model { juce::ValueTree ("scale") };
    const Map up = identity;
    const Map down { { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 } };
    std::atomic<bool> done { false };

    std::thread writer ([&]
                        {
                            for (int i = 0; i < 20000; ++i)
                                model.setScaleText (i % 2 == 0 ? "SCALE:11 10 9 8 7 6 5 4 3 2 1 0" : "SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
                            done = true;
                        });

    auto bad = 0;
    Map taken {};

    while (! done)
        if (model.tryTakeMap (taken) && taken != up && taken != down)
            ++bad;

    writer.join();
    model.tryTakeMap (taken);
    EXPECT_EQ (bad, 0);
    EXPECT_EQ (taken, up); // the last map handed over is never lost
}
