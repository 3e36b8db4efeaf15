#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedOlderAndNewer.h"
#include "support/CaseName.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

// The built VST3 and LV2, each in a host of its format: a set the host makes once, deliberately,
// lands however the plug-in changed the value before it. The host selects snapshot 1 and then 2,
// whose values differ, or restores a document holding the older value and then one holding the
// newer, and a while after its record shows the newer value sets the parameter back to the older
// one through its own control. The older value was once the plug-in's report; the set is the
// host's all the same. At rest the host's record and the plug-in's saved state hold the value
// set, and the plug-in does not tell the host its set back.
namespace
{
    using Format = FormatHost::Format;
    using OlderAndNewer::Parameter;

    enum class Change
    {
        snapshotSwitch,
        restore
    };

    struct SetBackCase
    {
        Format format;
        Change change;
        const char* name;
    };

    void PrintTo (const SetBackCase& setBackCase, std::ostream* stream) { *stream << setBackCase.name; }

    constexpr double tolerance = 1.0e-4;

    bool isNear (double value, const Parameter& parameter, double Parameter::* which)
    {
        return std::abs (parameter.normalised (value) - parameter.normalised (parameter.*which)) < tolerance;
    }
}

class HostedSetBackTest : public ::testing::TestWithParam<SetBackCase>
{
};

TEST_P (HostedSetBackTest, TheHostsSetOfTheOlderValueLandsAfterItsRecordShowedTheNewer)
{
    // How long the host's GUI thread runs once its record shows a change's values, and then
    // before the host sets the older value.
    static constexpr int settleMilliseconds = 50;
    static constexpr int moments[] { 0, 150 };
    const auto& setBackCase = GetParam();

    const auto host = FormatHost::create (setBackCase.format);
    ASSERT_TRUE (host->getError().isEmpty()) << host->getError();
    const auto base = host->save();
    ASSERT_FALSE (OlderAndNewer::make (base, OlderAndNewer::newerSnapshot).isEmpty());

    // The host's GUI thread, which runs the blocks too: with the plug-in's window closed its
    // reports reach the host from a block (an LV2's always, from run()), and the host's sets
    // reach an LV2 plug-in only through run().
    const auto driveUntil = [&] (auto&& done, int maxMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;

        while (! done() && juce::Time::getMillisecondCounter() < end)
        {
            host->driveGuiThread();
            host->processBlock();
        }

        return done();
    };

    const auto recordHolds = [&] (double Parameter::* which)
    {
        const auto record = host->getHostRecord();
        return std::all_of (std::begin (OlderAndNewer::parameters), std::end (OlderAndNewer::parameters), [&] (const Parameter& p)
                            { return (size_t) p.index() < record.size() && std::abs (record[(size_t) p.index()] - p.normalised (p.*which)) < tolerance; });
    };

    // A change, and the host's record showing its values (a watchdog, not a timing); then the
    // host's GUI thread runs on a while, as between two clicks of the user's.
    const auto change = [&] (double Parameter::* which, auto&& call)
    {
        call();
        const auto shown = driveUntil ([&] { return recordHolds (which); }, 5000);
        driveUntil ([] { return false; }, settleMilliseconds);
        return shown;
    };

    const auto restoreHolding = [&] (double Parameter::* which)
    {
        host->restoreOnGuiThread (OlderAndNewer::make (base, OlderAndNewer::newerSnapshot, which));
    };

    const auto selectSnapshot = [&] (int snapshot)
    {
        host->selectSnapshot (snapshot);

        if (setBackCase.format == Format::lv2)
            host->processBlock();
    };

    const auto savedHoldsSetValue = [&]
    {
        const auto chunk = host->save();

        return std::all_of (std::begin (OlderAndNewer::parameters), std::end (OlderAndNewer::parameters), [&] (const Parameter& p)
        {
            const auto saved = OlderAndNewer::read (chunk, p);
            return saved.shown.has_value() && saved.stored.has_value() && isNear (*saved.shown, p, &Parameter::older)
                   && isNear (*saved.stored, p, &Parameter::older);
        });
    };

    for (int round = 0; round < (int) std::size (moments); ++round)
    {
        if (setBackCase.change == Change::snapshotSwitch)
        {
            ASSERT_TRUE (change (&Parameter::newer, [&] { restoreHolding (&Parameter::newer); })) << "round " << round;
            ASSERT_TRUE (change (&Parameter::older, [&] { selectSnapshot (OlderAndNewer::olderSnapshot); })) << "round " << round;
            ASSERT_TRUE (change (&Parameter::newer, [&] { selectSnapshot (OlderAndNewer::newerSnapshot); })) << "round " << round;
        }
        else
        {
            ASSERT_TRUE (change (&Parameter::older, [&] { restoreHolding (&Parameter::older); })) << "round " << round;
            ASSERT_TRUE (change (&Parameter::newer, [&] { restoreHolding (&Parameter::newer); })) << "round " << round;
        }

        driveUntil ([] { return false; }, moments[round]);

        // The VST3 host counts how it heard each parameter: nothing more may come of it.
        const auto reportsOf = [&] (const Parameter& p)
        {
            const auto paths = host->getReportPaths (p.index()).value_or (FormatHost::ReportPaths {});
            return paths.performEditsOnGuiThread + paths.performEditsOnOtherThreads + paths.outputParameterChanges;
        };

        std::vector<int> reportsBefore;

        for (const auto& p : OlderAndNewer::parameters)
        {
            reportsBefore.push_back (reportsOf (p));
            host->setParameter (p.index(), p.normalised (p.older));
        }

        // At rest: the values agree at once, and still do a while later.
        const auto agrees = [&] { return recordHolds (&Parameter::older) && savedHoldsSetValue(); };
        const auto agreedAtRest = driveUntil (agrees, 3000) && ! driveUntil ([&] { return ! agrees(); }, 300);

        for (size_t i = 0; i < std::size (OlderAndNewer::parameters); ++i)
            EXPECT_EQ (reportsOf (OlderAndNewer::parameters[i]), reportsBefore[i])
                << "round " << round << ": the host heard its set of " << OlderAndNewer::parameters[i].id << " back";

        if (agreedAtRest)
            continue;

        const auto chunk = host->save();
        const auto record = host->getHostRecord();
        std::string values;

        for (const auto& p : OlderAndNewer::parameters)
        {
            const auto saved = OlderAndNewer::read (chunk, p);
            const auto text = [] (std::optional<double> v) { return v.has_value() ? juce::String (*v) : juce::String ("none"); };
            const auto recorded = record[(size_t) p.index()];
            values += (juce::String (p.id) + ": set " + juce::String (p.older) + "; the host's record "
                       + (recorded < 0.0f ? juce::String ("none") : juce::String (ParameterTable::shared().getRange (p.index()).convertFrom0to1 (recorded)))
                       + ", the plug-in's value " + text (saved.shown) + ", its selected snapshot's " + text (saved.stored) + ". ").toStdString();
        }

        ADD_FAILURE() << "round " << round << ", set " << settleMilliseconds + moments[round] << " ms after the newer value showed: " << values;
        return;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSetBackTest,
                          ::testing::Values (SetBackCase { Format::vst3, Change::snapshotSwitch, "Vst3AfterASnapshotSwitch" },
                                             SetBackCase { Format::vst3, Change::restore, "Vst3AfterARestore" },
                                             SetBackCase { Format::lv2, Change::snapshotSwitch, "Lv2AfterASnapshotSwitch" },
                                             SetBackCase { Format::lv2, Change::restore, "Lv2AfterARestore" }),
                          caseName);
