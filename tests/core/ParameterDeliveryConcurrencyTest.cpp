#include <gtest/gtest.h>

#include "ParameterDeliverySupport.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Sets of one parameter on two threads at once, with host automation of it on a third: every
// set still reaches the listener, on its own thread (run again under ThreadSanitizer).
TEST (ParameterDeliveryConcurrency, SetsOfOneParameterOnTwoThreadsEachArrive)
{
    IdleProcessor processor;
    CountingHandler handler { processor };
    const auto clock = handler.getIndexOfId ("seq_clock");
    constexpr int setsPerThread = 2000;

    std::atomic<int> ownDeliveries[2] {};
    std::atomic<int> settingOnThread[2] { { 0 }, { 0 } };
    std::atomic<std::thread::id> threadIds[2];

    handler.onDelivery = [&] (int index, float)
    {
        if (index != clock)
            return;

        for (int t = 0; t < 2; ++t)
            if (threadIds[t].load() == std::this_thread::get_id() && settingOnThread[t].load() != 0)
                ++ownDeliveries[t];
    };

    std::atomic<bool> done { false };
    std::thread automation ([&]
    {
        auto* parameter = handler.getValueTreeState().getParameter ("seq_clock");

        for (int round = 0; ! done; ++round)
            parameter->setValueNotifyingHost ((float) (round % 10) / 9.0f);
    });

    auto setter = [&] (int t)
    {
        threadIds[t] = std::this_thread::get_id();
        int missed = 0;

        for (int i = 0; i < setsPerThread; ++i)
        {
            const auto before = ownDeliveries[t].load();
            settingOnThread[t] = 1;
            handler.setParameterByIndex (clock, (float) ((i + t) % 10));
            settingOnThread[t] = 0;

            if (ownDeliveries[t].load() == before)
                ++missed;
        }

        return missed;
    };

    int missed[2] {};
    std::thread first ([&] { missed[0] = setter (0); });
    std::thread second ([&] { missed[1] = setter (1); });
    first.join();
    second.join();
    done = true;
    automation.join();

    EXPECT_EQ (missed[0], 0);
    EXPECT_EQ (missed[1], 0);
}

// While one thread tells the host of the values set for later (its answer may wait for a lock of
// the host's own), another sets values for later and asks to tell too: it returns at once, and
// the first tells its values as well, each once. Neither report is a change for the listener.
TEST (ParameterDeliveryConcurrency, AReportUnderWayTellsTheValuesAnotherThreadSetsMeanwhile)
{
    IdleProcessor processor;
    CountingHandler handler { processor };
    const auto clock = handler.getIndexOfId ("seq_clock"), octave = handler.getIndexOfId ("fx_oct");
    const auto normalised = [&handler] (const char* id, float value) { return handler.getValueTreeState().getParameter (id)->convertTo0to1 (value); };

    struct HostReports final : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            {
                const std::lock_guard<std::mutex> hold (lock);
                reports.emplace_back (index, value);
            }

            // The first report waits until the other thread has had its turn.
            if (! answered.exchange (true))
            {
                inAnswer.signal();
                otherDone.wait (10000);
            }
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::mutex lock;
        std::vector<std::pair<int, float>> reports;
        std::atomic<bool> answered { false };
        juce::WaitableEvent inAnswer, otherDone;
    } host;

    processor.addListener (&host);
    const auto later = KovaValueTreeHandler::HostNotice::later;

    std::thread first ([&]
    {
        handler.setParameterByIndex (clock, 3.0f, later);
        handler.tellHostOfLaterValues();
    });

    ASSERT_TRUE (host.inAnswer.wait (10000));

    std::thread second ([&]
    {
        handler.setParameterByIndex (clock, 5.0f, later);
        handler.setParameterByIndex (octave, -1.0f, later);
        handler.tellHostOfLaterValues();
    });

    second.join();
    const auto reportsWhileTheFirstWaited = [&] { const std::lock_guard<std::mutex> hold (host.lock); return host.reports.size(); }();
    host.otherDone.signal();
    first.join();
    processor.removeListener (&host);

    EXPECT_EQ (reportsWhileTheFirstWaited, 1u) << "the second thread left its values to the first";

    // The first report, then the other thread's values, in the order the reports come to them.
    std::vector<std::pair<int, float>> expected { { clock, normalised ("seq_clock", 5.0f) }, { octave, normalised ("fx_oct", -1.0f) } };
    std::sort (expected.begin(), expected.end());
    expected.insert (expected.begin(), { clock, normalised ("seq_clock", 3.0f) });
    auto reports = host.reports;
    std::sort (reports.begin() + 1, reports.end());
    EXPECT_EQ (reports, expected);
    EXPECT_EQ (handler.deliveries[(size_t) clock].load(), 2);
    EXPECT_EQ (handler.deliveries[(size_t) octave].load(), 1);
}

// The host's automation sets a parameter just after a report of it has read its older value: the
// report then tells the host that older value after the host set its own. The parameter and the
// records keep the host's value, and the plug-in never tells the host its own set back (the host
// shows what it heard last until it sets again, as with any plug-in).
TEST (ParameterDeliveryConcurrency, AValueTheHostSetsWhileItsParameterIsReportedIsKeptAndNotToldBack)
{
    IdleProcessor processor;
    CountingHandler handler { processor };
    const auto clock = handler.getIndexOfId ("seq_clock");
    auto* parameter = handler.getValueTreeState().getParameter ("seq_clock");

    /** The host: the values the plug-in tells it. A wrapper keeps the echo of the host's own
        value from it. */
    struct Host final : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (std::this_thread::get_id() == automationThread.load())
                return;

            const std::lock_guard<std::mutex> hold (lock);
            told.emplace_back (index, value);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::vector<std::pair<int, float>> getTold()
        {
            const std::lock_guard<std::mutex> hold (lock);
            return told;
        }

        std::atomic<std::thread::id> automationThread;
        std::mutex lock;
        std::vector<std::pair<int, float>> told;
    } host;

    /** Runs the host's automation while the report's value is on its way to the host: the first
        listener of the parameter the report reaches waits until the automation has set its value. */
    struct Automation final : public juce::AudioProcessorParameter::Listener
    {
        Automation (Host& h, juce::RangedAudioParameter& p) : host (h), parameter (p) {}

        void parameterValueChanged (int, float) override
        {
            if (! armed.exchange (false))
                return;

            thread = std::thread ([this]
            {
                host.automationThread = std::this_thread::get_id();
                parameter.setValueNotifyingHost (value);
            });

            const auto end = juce::Time::getMillisecondCounter() + 10000;

            while (parameter.getValue() != value && juce::Time::getMillisecondCounter() < end)
                std::this_thread::yield();
        }

        void parameterGestureChanged (int, bool) override {}

        Host& host;
        juce::RangedAudioParameter& parameter;
        const float value = parameter.convertTo0to1 (5.0f);
        std::atomic<bool> armed { false };
        std::thread thread;
    } automation (host, *parameter);

    processor.addListener (&host);
    parameter->addListener (&automation);

    handler.setParameterByIndex (clock, 3.0f, KovaValueTreeHandler::HostNotice::later);
    automation.armed = true;
    handler.tellHostOfLaterValues();
    automation.thread.join();

    // Whatever the plug-in reports later.
    handler.tellHostOfLaterValues();
    handler.deliverUnsettledValues();

    parameter->removeListener (&automation);
    processor.removeListener (&host);

    EXPECT_FLOAT_EQ (handler.getParameterByIndex (clock), 5.0f);
    EXPECT_FLOAT_EQ (handler.lastValue[(size_t) clock].load(), 5.0f) << "the records";

    const std::vector<std::pair<int, float>> toldOnce { { clock, parameter->convertTo0to1 (3.0f) } };
    EXPECT_EQ (host.getTold(), toldOnce) << "the host heard its own set back";
}
