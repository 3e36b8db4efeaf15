#include <gtest/gtest.h>

#include "ParameterDeliverySupport.h"

#include <utility>
#include <vector>

// Every value a parameter takes reaches parameterChangedAt once, on the thread that set it, whether
// it changes the value or not; a report to the host never does.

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

    // A value the parameter already has still arrives, once.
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
// two sets arrives once, whether the nested one changes the value or not, and the records end with
// the parameter's value: where the nested set changed it, the outer delivery hands that value on
// once more, as it would for another thread's set that reached the records before its own.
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
        EXPECT_EQ (handler.deliveries[(size_t) clock].load(), before + (nestedValue != 4.0f ? 3 : 2));
        EXPECT_EQ (handler.lastValue[(size_t) clock].load(), nestedValue);
    }
}

// A value set for later (as a restore sets its values while it holds the lock saves wait for)
// reaches the listener at once and the host only when told, once. The report is no change for the
// listener.
TEST_F (ParameterDeliveryFixture, AValueSetForLaterReachesTheListenerAtOnceAndTheHostWhenTold)
{
    struct HostReports final : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { reports.emplace_back (index, value); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, float>> reports;
    };

    // The second set of the same value leaves it as it was: the host has heard it, and hears
    // nothing more.
    struct Case { const char* id; float value; bool told; };

    for (const auto c : { Case { "fx_oct", -1.0f, true }, Case { "seq_clock", 3.0f, true }, Case { "seq_clock", 3.0f, false } })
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

        if (! c.told)
        {
            EXPECT_TRUE (host.reports.empty()) << "a value left as it was was told";
            continue;
        }

        ASSERT_EQ (host.reports.size(), 1u);
        EXPECT_EQ (host.reports[0].first, index);
        EXPECT_FLOAT_EQ (host.reports[0].second, handler.getValueTreeState().getParameter (c.id)->convertTo0to1 (c.value));
        EXPECT_EQ (handler.deliveries[(size_t) index].load(), before + 1) << "the report is no change";
    }
}

// Hosts keep seeing each parameter as the value-tree state's own parameters showed it (projects
// and automation lanes name them by these): its name, label, steps, kind, default and texts.
TEST_F (ParameterDeliveryFixture, HostsSeeEachParameterAsTheValueTreeStateMadeIt)
{
    const auto& table = handler.getParameterTable();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto* parameter = processor.getParameters()[i];
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (table.getId (i));

        const juce::AudioProcessorValueTreeState::Parameter stateParameter (
            juce::ParameterID { table.getId (i), 1 }, table.getName (i), table.getRange (i), table.getDefault (i),
            juce::AudioProcessorValueTreeStateParameterAttributes().withLabel (table.getName (i))
                                                                   .withAutomatable (table.isAutomatable (i))
                                                                   .withMeta (false)
                                                                   .withDiscrete (false)
                                                                   .withBoolean (false)
                                                                   .withCategory (juce::AudioProcessorParameter::genericParameter));
        const juce::AudioProcessorParameter& made = stateParameter;

        EXPECT_EQ (parameter->getName (100), made.getName (100));
        EXPECT_EQ (parameter->getLabel(), made.getLabel());
        EXPECT_EQ (parameter->getNumSteps(), made.getNumSteps());
        EXPECT_EQ (parameter->isDiscrete(), made.isDiscrete());
        EXPECT_EQ (parameter->isBoolean(), made.isBoolean());
        EXPECT_EQ (parameter->isAutomatable(), made.isAutomatable());
        EXPECT_EQ (parameter->isMetaParameter(), made.isMetaParameter());
        EXPECT_EQ (parameter->getCategory(), made.getCategory());
        EXPECT_EQ (parameter->getDefaultValue(), made.getDefaultValue());

        for (const auto value : { 0.0f, 0.37f, 1.0f })
        {
            EXPECT_EQ (parameter->getText (value, 100), made.getText (value, 100));
            EXPECT_EQ (parameter->getValueForText (made.getText (value, 100)), made.getValueForText (made.getText (value, 100)));
        }
    }
}

// A set for later that fails once the value is stored (a listener throwing as memory runs out)
// has changed the value all the same: the host still hears of it.
TEST_F (ParameterDeliveryFixture, AValueSetForLaterWhoseDeliveryFailsIsStillToldToTheHost)
{
    struct HostReports final : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { reports.emplace_back (index, value); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, float>> reports;
    } host;

    handler.onDelivery = [] (int, float) { throw std::bad_alloc(); };
    handler.setParameterByIndex (clock, 3.0f, KovaValueTreeHandler::HostNotice::later);
    handler.onDelivery = nullptr;
    EXPECT_EQ (handler.getParameterByIndex (clock), 3.0f);

    processor.addListener (&host);
    handler.tellHostOfLaterValues();
    processor.removeListener (&host);

    const auto normalised = handler.getValueTreeState().getParameter ("seq_clock")->convertTo0to1 (3.0f);
    EXPECT_EQ (host.reports, (std::vector<std::pair<int, float>> { { clock, normalised } }));
}
