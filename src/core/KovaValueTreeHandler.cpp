#include "core/KovaValueTreeHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    /** How often a delivery hands on a value that other threads changed meanwhile, and how many
        passes one report makes over values that changed while they were told, before the rest
        is left to a later call. Two threads setting one value at once settle within a round or
        two; only a value set over and over meanwhile needs more. */
    constexpr int maxDeliveryRounds = 4;
    constexpr int maxReportPasses = 3;

    /** For how many ticks of the caller's timer a report watches its parameter for a set of the
        host's that may land after the host took the report. A host's set that it recorded before
        the report reached it is on its way by then: it lands within the host's own call. */
    constexpr int ticksWatchedAfterReport = 5;

    bool isSameValue (float a, float b) noexcept
    {
        return a == b || (std::isnan (a) && std::isnan (b));
    }

}

class KovaValueTreeHandler::HostParameter final : public juce::AudioParameterFloat,
                                                  private juce::AudioProcessorParameter::Listener
{
public:
    HostParameter (KovaValueTreeHandler& ownerIn, int indexIn, const juce::String& idIn, const juce::String& nameIn,
                   juce::NormalisableRange<float> rangeIn, float defaultValue, bool isAutomatableIn)
        : AudioParameterFloat (juce::ParameterID { idIn, 1 }, nameIn, rangeIn, defaultValue,
                               juce::AudioParameterFloatAttributes().withLabel (nameIn)
                                                                    .withAutomatable (isAutomatableIn)
                                                                    .withMeta (false)
                                                                    .withCategory (juce::AudioProcessorParameter::genericParameter)),
          owner (ownerIn),
          index (indexIn),
          unsnappedDefault (rangeIn.convertTo0to1 (defaultValue)),
          held (pack ({ defaultValue, false, noSnapshot }))
    {
        addListener (this);
    }

    ~HostParameter() override { removeListener (this); }

    /** The value a parameter holds, in its own units, and how it came by it: set for a snapshot
        (noSnapshot for a value that lives in none), or pushed back from the records. */
    struct Held
    {
        float value;
        bool pushed;
        int snapshot;
    };

    Held load() const noexcept { return unpack (held.load()); }

    /** Takes normalised as set for snapshot, or pushed; returns the value held, in own units. */
    float hold (float normalised, bool pushed, int snapshot) noexcept
    {
        const auto taken = convertFrom0to1 (normalised);
        held.store (pack ({ taken, pushed, snapshot }));
        return taken;
    }

    float get() const noexcept              { return load().value; }

    float getValue() const override         { return convertTo0to1 (get()); }

    // Hosts keep seeing what they saw of the value-tree state's own parameters: the default as
    // given, unsnapped, and the steps of the range's interval.
    float getDefaultValue() const override  { return unsnappedDefault; }
    int getNumSteps() const override        { return RangedAudioParameter::getNumSteps(); }

    /** [any thread] Every set passes through here, the host's, a control's and ours, a report to
        the host never does. Neither allocates nor locks: host automation arrives here on the
        audio thread. */
    void setValue (float newValue) override { owner.take (*this, index, newValue); }

private:
    // A gesture begins before the host hears of it: the undo history ends the step before it.
    void parameterGestureChanged (int, bool gestureIsStarting) override
    {
        if (gestureIsStarting)
            owner.editGestureBegan();
    }

    void parameterValueChanged (int, float) override {}

    // The value and its origin change together in one word, so that a thread that finds a value
    // there also knows which snapshot it was set for, or that it was pushed.
    static constexpr std::uint64_t pushedBit = std::uint64_t { 1 } << 63;

    static std::uint64_t pack (Held h) noexcept
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &h.value, sizeof (bits));
        const auto snapshot = (std::uint64_t) (std::uint32_t) (h.snapshot + 1);
        return (h.pushed ? pushedBit : 0) | (snapshot << 32) | bits;
    }

    static Held unpack (std::uint64_t word) noexcept
    {
        const auto bits = (std::uint32_t) word;
        float value = 0.0f;
        std::memcpy (&value, &bits, sizeof (value));
        return { value, (word & pushedBit) != 0, (int) (std::uint32_t) ((word & ~pushedBit) >> 32) - 1 };
    }

    KovaValueTreeHandler& owner;
    const int index;
    const float unsnappedDefault;
    std::atomic<std::uint64_t> held;

    JUCE_DECLARE_NON_COPYABLE (HostParameter)
};

KovaValueTreeHandler::KovaValueTreeHandler (juce::AudioProcessor& processor)
    : valueTreeState (processor, nullptr)
{
}

KovaValueTreeHandler::~KovaValueTreeHandler() = default;

int KovaValueTreeHandler::getIndexOfId (const juce::String& id) const noexcept
{
    return table.indexOf (id);
}

void KovaValueTreeHandler::createParameters (const juce::String& stateTag)
{
    parameterByIndex.clearQuick();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto id = table.getId (i);
        const auto name = table.getName (i);
        const auto defaultValue = table.getDefault (i);

        auto* parameter = static_cast<HostParameter*> (valueTreeState.createAndAddParameter (
            std::make_unique<HostParameter> (*this, i, id, name, table.getRange (i), defaultValue, table.isAutomatable (i))));
        jassert (parameter != nullptr);
        parameterByIndex.add (parameter);

        parameterChangedAt (i, defaultValue, snapshotOfSet (i));
    }

    valueTreeState.state = juce::ValueTree (stateTag);
    createExtraTrees();
}

void KovaValueTreeHandler::createExtraTrees()
{
    velocurveTree = juce::ValueTree ("velocurve");

    // Both default points carry the type "point1"; readers of the curve accept any child.
    juce::ValueTree first ("point1"), last ("point1");
    first.setProperty ("xfactor", 0.0, nullptr).setProperty ("yfactor", 1.0, nullptr).setProperty ("breakflag", true, nullptr);
    last.setProperty ("xfactor", 1.0, nullptr).setProperty ("yfactor", 0.0, nullptr).setProperty ("breakflag", true, nullptr);
    velocurveTree.addChild (first, 0, nullptr);
    velocurveTree.addChild (last, 1, nullptr);
    velocurveTree.setProperty ("tablestr", juce::String(), nullptr);

    scaleTree = createDefaultScaleTree();
    midifxTree = createDefaultMidiFxTree();
    uistateTree = createDefaultUiState();
}

juce::ValueTree KovaValueTreeHandler::createDefaultMidiFxTree()
{
    juce::ValueTree tree ("midifx");
    tree.setProperty ("midifx_order", "MIDIFX:20 10 40", nullptr);
    tree.setProperty ("viewposfactorx", 0.0, nullptr);
    tree.setProperty ("midifx_lock", 0, nullptr);
    tree.setProperty ("midifx_scalelabel", "Scale", nullptr);
    return tree;
}

juce::ValueTree KovaValueTreeHandler::createDefaultScaleTree()
{
    juce::ValueTree tree ("scale");
    tree.setProperty ("scale_map", juce::String(), nullptr);
    return tree;
}

juce::ValueTree KovaValueTreeHandler::createDefaultUiState()
{
    juce::ValueTree tree ("uistate");
    tree.setProperty ("modsnapwndw", 0, nullptr);
    tree.setProperty ("bottompanel", 1, nullptr);

    for (int i = 1; i <= 4; ++i)
        tree.setProperty ("macrobutton_mode" + juce::String (i), 0, nullptr);

    return tree;
}

void KovaValueTreeHandler::setParameterByIndex (int index, float value, HostNotice notice)
{
    jassert (juce::isPositiveAndBelow (index, parameterByIndex.size()));
    auto* parameter = parameterByIndex.getUnchecked (index);
    const auto normalised = parameter->convertTo0to1 (value);

    // Marked before the value changes: a set that fails once it has stored the value (a
    // listener throwing as memory runs out) has changed it all the same, and the host must hear.
    // And marked again once it is stored (below): a report on another thread may have taken the
    // first mark and told the old value before the store.
    if (notice == HostNotice::later)
    {
        untoldToHost[(size_t) index].fetch_or (untold | watchAfterTold);
        valueAboutToBeStored (index);
    }

    // The records hear of the value from setValue, before any listener: a listener that fails (a
    // host's or an editor control's) leaves the others unnotified, never the records.
    try
    {
        if (notice == HostNotice::now)
        {
            parameter->setValueNotifyingHost (normalised);
            watchAfterReport (index, normalised);
        }
        else
        {
            parameter->setValue (normalised);
        }
    }
    catch (...)
    {
    }

    if (notice == HostNotice::later)
        untoldToHost[(size_t) index].fetch_or (untold | watchAfterTold);
}

void KovaValueTreeHandler::pushParameterByIndex (int index, float value) noexcept
{
    jassert (juce::isPositiveAndBelow (index, parameterByIndex.size()));
    auto& parameter = *parameterByIndex.getUnchecked (index);

    // Marked before and after, as a value set for later (above).
    untoldToHost[(size_t) index].fetch_or (untold | watchAfterTold);
    valueAboutToBeStored (index);
    parameter.hold (parameter.convertTo0to1 (value), true, noSnapshot);
    untoldToHost[(size_t) index].fetch_or (untold | watchAfterTold);
    valuePushed (index);
}

void KovaValueTreeHandler::take (HostParameter& parameter, int index, float normalised)
{
    // The snapshot is chosen before the parameter takes the value, and named with it; a restore
    // that selects another snapshot meanwhile waits for this set to end.
    const SetsUnderWay::Section section (setsUnderWay);
    const auto snapshot = snapshotOfSet (index);
    deliver (index, parameter.hold (normalised, false, snapshot), snapshot);
}

void KovaValueTreeHandler::dispatchValue (int index, float value)
{
    const SetsUnderWay::Section section (setsUnderWay);
    parameterChangedAt (index, value, snapshotOfSet (index));
}

void KovaValueTreeHandler::deliver (int index, float value, int snapshot)
{
    const auto& parameter = *parameterByIndex.getUnchecked (index);

    // Whichever thread hands on a value last sees the parameter's value once it has: the records
    // end with the value the parameter ends with.
    for (int round = 0;; ++round)
    {
        parameterChangedAt (index, value, snapshot);
        const auto now = parameter.load();

        if (isSameValue (now.value, value))
            return;

        // A push read the records before this set stored into them: they hold what was set.
        if (now.pushed)
        {
            valuePushedOver (index);
            return;
        }

        // Set for another snapshot: the thread that set it stores it there.
        if (now.snapshot != snapshot)
            return;

        if (round + 1 == maxDeliveryRounds)
        {
            unsettled[(size_t) index] = true;
            return;
        }

        value = now.value;
    }
}

void KovaValueTreeHandler::deliverUnsettledValues()
{
    for (int i = 0; i < parameterByIndex.size(); ++i)
    {
        if (! unsettled[(size_t) i].exchange (false))
            continue;

        const SetsUnderWay::Section section (setsUnderWay);
        const auto now = parameterByIndex.getUnchecked (i)->load();

        // Only into the snapshot the value was set for, while it is still the one a set stores
        // into: a pushed value is the records' own, and one set for a snapshot that is no longer
        // selected went there with its own set.
        if (! now.pushed && now.snapshot == snapshotOfSet (i))
            deliver (i, now.value, now.snapshot);
    }
}

bool KovaValueTreeHandler::hasUntoldValues() const noexcept
{
    return std::any_of (untoldToHost.begin(), untoldToHost.end(), [] (const auto& flags) { return flags.load() != 0; });
}

void KovaValueTreeHandler::tellHostOfLaterValues() noexcept
{
    // One thread reports at a time, whichever thread set the values: one that finds another
    // reporting leaves its values to it. The reporter looks again once it has let go, for values
    // set for later meanwhile, a few times: what is still untold then waits for the next call.
    for (int pass = 0; pass < maxReportPasses && (pass == 0 || hasUntoldValues()); ++pass)
    {
        if (reporting.exchange (true))
            return;

        reportUntoldValues();
        reporting = false;
    }
}

void KovaValueTreeHandler::reportUntoldValues() noexcept
{
    for (int i = 0; i < parameterByIndex.size(); ++i)
    {
        // Cleared before the value is read: a value set for later meanwhile is either read here
        // or marked again for the next report.
        const auto flags = untoldToHost[(size_t) i].exchange (0);

        if ((flags & untold) != 0)
            reportValue (i, (flags & watchAfterTold) != 0);
    }
}

void KovaValueTreeHandler::reportValue (int index, bool watched) noexcept
{
    auto* parameter = parameterByIndex.getUnchecked (index);
    const auto told = parameter->getValue();

    // A listener that fails (memory running out) costs the others this value, as in a set.
    try
    {
        parameter->sendValueChangedMessageToListeners (told);
    }
    catch (...)
    {
    }

    if (watched)
        watchAfterReport (index, told);

    // A set made while the report was under way (host automation on another thread, or the
    // host's own answer to it) may have reached the host before the older value told here:
    // the host hears the parameter again.
    if (parameter->getValue() != told)
        untoldToHost[(size_t) index].fetch_or (watched ? untold | watchAfterTold : untold);
}

void KovaValueTreeHandler::watchAfterReport (int index, float told) noexcept
{
    lastTold[(size_t) index] = told;
    ticksWatched[(size_t) index] = ticksWatchedAfterReport;
}

void KovaValueTreeHandler::tellHostOfValuesChangedSinceTold() noexcept
{
    auto anyChanged = false;

    for (int i = 0; i < parameterByIndex.size(); ++i)
    {
        auto ticks = ticksWatched[(size_t) i].load();

        if (ticks <= 0)
            continue;

        // Told once, without watching again: a host that keeps setting the value would otherwise
        // hear its own sets back at every tick.
        if (parameterByIndex.getUnchecked (i)->getValue() != lastTold[(size_t) i].load())
        {
            if (ticksWatched[(size_t) i].compare_exchange_strong (ticks, 0))
            {
                untoldToHost[(size_t) i].fetch_or (untold);
                anyChanged = true;
            }
        }
        else
        {
            ticksWatched[(size_t) i].compare_exchange_strong (ticks, ticks - 1);
        }
    }

    if (anyChanged)
        tellHostOfLaterValues();
}

float KovaValueTreeHandler::getParameterByIndex (int index) const
{
    jassert (juce::isPositiveAndBelow (index, parameterByIndex.size()));
    const auto* parameter = parameterByIndex.getUnchecked (index);
    return parameter->convertFrom0to1 (parameter->getValue());
}

float KovaValueTreeHandler::valueAsTaken (int index, float value) const
{
    jassert (juce::isPositiveAndBelow (index, parameterByIndex.size()));
    const auto* parameter = parameterByIndex.getUnchecked (index);
    return parameter->convertFrom0to1 (parameter->convertTo0to1 (value));
}

void KovaValueTreeHandler::undo()
{
    if (undoManager.canUndo())
        undoManager.undo();
}

void KovaValueTreeHandler::redo()
{
    if (undoManager.canRedo())
        undoManager.redo();
}
