#include <gtest/gtest.h>

#include "ParameterDeliverySupport.h"

#include <utility>
#include <vector>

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

// A value set for later (as a restore sets its values while it holds the lock saves wait for)
// reaches the listener at once and the host only when told, once. The report is no change for the
// listener, even where the value-tree state kept the set silent (JUCE's counts a first change to
// -1 as none) and so passes the report on as one.
TEST_F (ParameterDeliveryFixture, AValueSetForLaterReachesTheListenerAtOnceAndTheHostWhenTold)
{
    struct HostReports final : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { reports.emplace_back (index, value); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, float>> reports;
    };

    struct Case { const char* id; float value; };

    for (const auto c : { Case { "fx_oct", -1.0f }, Case { "seq_clock", 3.0f }, Case { "seq_clock", 3.0f } })
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        const auto index = handler.getIndexOfId (c.id);
        const auto before = handler.deliveries[(size_t) index].load();
        HostReports host;
        processor.addListener (&host);

        handler.setParameterByIndex (index, c.value, KovaValueTreeHandler::HostNotice::later);
        EXPECT_EQ (handler.deliveries[(size_t) index].load(), before + 1);
        EXPECT_EQ (handler.lastValue[(size_t) index].load(), c.value);
        EXPECT_TRUE (host.reports.empty());

        handler.tellHostOfLaterValues();
        handler.tellHostOfLaterValues();
        processor.removeListener (&host);

        ASSERT_EQ (host.reports.size(), 1u);
        EXPECT_EQ (host.reports[0].first, index);
        EXPECT_FLOAT_EQ (host.reports[0].second, handler.getValueTreeState().getParameter (c.id)->convertTo0to1 (c.value));
        EXPECT_EQ (handler.deliveries[(size_t) index].load(), before + 1) << "the report is no change";
    }
}
