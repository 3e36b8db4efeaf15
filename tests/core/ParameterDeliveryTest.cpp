#include <gtest/gtest.h>

#include "ParameterDeliverySupport.h"

// setParameterByIndex delivers every set to parameterChangedAt once: through the value-tree
// state's notification when the value changes, or by itself when the state stays silent.

namespace
{
    struct ParameterDeliveryFixture : public ::testing::Test
    {
        IdleProcessor processor;
        CountingHandler handler { processor };
        const int clock = handler.getIndexOfId ("seq_clock"); // 0 to 9, default 7
    };
}

TEST_F (ParameterDeliveryFixture, EverySetReachesTheListenerOnce)
{
    handler.setParameterByIndex (clock, 3.0f);
    EXPECT_EQ (handler.deliveries[(size_t) clock].load(), 1);
    EXPECT_EQ (handler.lastValue[(size_t) clock].load(), 3.0f);

    // The value-tree state stays silent for a value it already has; the set still arrives, once.
    handler.setParameterByIndex (clock, 3.0f);
    EXPECT_EQ (handler.deliveries[(size_t) clock].load(), 2);
    EXPECT_EQ (handler.lastValue[(size_t) clock].load(), 3.0f);
}

TEST_F (ParameterDeliveryFixture, AValueFromTheHostReachesTheListenerOnce)
{
    handler.getValueTreeState().getParameter ("seq_clock")->setValueNotifyingHost (5.0f / 9.0f);
    EXPECT_EQ (handler.deliveries[(size_t) clock].load(), 1);
    EXPECT_EQ (handler.lastValue[(size_t) clock].load(), 5.0f);
}

// A listener that sets the same parameter again while its first value is delivered: each of the
// two sets arrives once, whether the nested one changes the value or not.
TEST_F (ParameterDeliveryFixture, ASetNestedInTheListenerOfTheSameParameterArrivesOnceAsDoesTheOuter)
{
    for (const auto nestedValue : { 2.0f, 4.0f })
    {
        SCOPED_TRACE (nestedValue);
        handler.setParameterByIndex (clock, 7.0f);
        const auto before = handler.deliveries[(size_t) clock].load();
        bool nested = false;

        handler.onDelivery = [&] (int index, float value)
        {
            if (index == clock && value == 4.0f && ! nested)
            {
                nested = true;
                handler.setParameterByIndex (clock, nestedValue);
            }
        };

        handler.setParameterByIndex (clock, 4.0f);
        handler.onDelivery = nullptr;

        EXPECT_TRUE (nested);
        EXPECT_EQ (handler.deliveries[(size_t) clock].load(), before + 2);
        EXPECT_EQ (handler.lastValue[(size_t) clock].load(), nestedValue);
    }
}
