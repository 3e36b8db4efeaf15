#include <gtest/gtest.h>

#include "modulation/ModScratch.h"

// Engines that share one scratch each ask for their own channels in turn: every request must
// still be met after the others, or an engine would write past its channel.
TEST (ModScratch, KeepsTheLargestOfEveryRequestUntilReleased)
{
    ModScratch scratch;
    scratch.reserve ({ 2, 0 }, 512);
    scratch.reserve ({ 0, 2 }, 64);
    scratch.reserve ({ 3, 1 }, 128);

    EXPECT_EQ (scratch.getBlockSize(), 512);
    EXPECT_EQ (scratch.getSize().floatChannels, 3);
    EXPECT_EQ (scratch.getSize().doubleChannels, 2);

    // Channels do not overlap: the last sample of one lies just before the first of the next.
    EXPECT_EQ (scratch.floats (1), scratch.floats (0) + 512);
    EXPECT_EQ (scratch.doubles (1), scratch.doubles (0) + 512);
    scratch.floats (2)[511] = 1.0f;
    scratch.doubles (1)[511] = 1.0;

    scratch.release();
    EXPECT_EQ (scratch.getBlockSize(), 0);
    scratch.reserve ({ 1, 0 }, 16);
    EXPECT_EQ (scratch.getBlockSize(), 16);
    EXPECT_EQ (scratch.getSize().doubleChannels, 0);
}
