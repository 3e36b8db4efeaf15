#include "core/KovaValueTreeHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    /** How often a delivery hands on a value that other threads changed meanwhile, and how many
        passes one report makes over values of the plug-in's own set while it reported, before
        the rest is left to a later call. Two threads setting one value at once settle within a
        round or two; only a value set over and over meanwhile needs more. */
    constexpr int maxDeliveryRounds = 4;
    constexpr int maxReportPasses = 3;

    bool isSameValue (float a, float b) noexcept
    {
        return a == b || (std::isnan (a) && std::isnan (b));
    }

    std::uint32_t bitsOf (float value) noexcept
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    float valueOf (std::uint32_t bits) noexcept
    {
        float value = 0.0f;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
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
          held (pack ({ defaultValue, false, noSnapshot, false }))
    {
        addListener (this);
    }

    ~HostParameter() override { removeListener (this); }

    /** The value a parameter holds, in its own units, and how it came by it: set for a snapshot
        (noSnapshot for a value that lives in none), or pushed back from a snapshot's records; and
        whether it is the plug-in's own, set by the plug-in or pushed, rather than the host's or
        a control's. */
    struct Held
    {
        float value;
        bool pushed;
        int snapshot;
        bool own;
    };

    Held load() const noexcept { return unpack (held.load()); }

    /** Takes normalised as set for snapshot; returns what the parameter held before. A value
        the plug-in sets, for later or told at once, becomes its own where it changes; one the host
        or a control sets is theirs. A value the plug-in's set leaves as it was stays whose it
        was, as nobody hears of that set. */
    Held holdSet (float normalised, int snapshot, Origin origin) noexcept
    {
        const auto taken = convertFrom0to1 (normalised);
        auto word = held.load();

        for (;;)
        {
            const auto previous = unpack (word);
            const auto changed = ! isSameValue (previous.value, taken);
            const auto own = origin != Origin::hostOrControl && (changed || previous.own);

            if (held.compare_exchange_weak (word, pack ({ taken, false, snapshot, own })))
                return previous;
        }
    }

    /** Takes the value the records of snapshot hold (recorded(), in own units) as pushed back
        from them; true when that changed the value. A value set for snapshot is kept when sets
        says so (see SetsOfPushedSnapshot). The records are read anew whenever another thread
        sets the parameter meanwhile, so that no value read before a set replaces it. */
    template <typename Recorded>
    bool holdPushed (Recorded&& recorded, int snapshot, SetsOfPushedSnapshot sets) noexcept
    {
        auto word = held.load();

        for (;;)
        {
            const auto previous = unpack (word);

            if (sets == SetsOfPushedSnapshot::keep && ! previous.pushed && previous.snapshot == snapshot)
                return false;

            // The same value stays whose it was, and is not told again; it is marked pushed all
            // the same, so that no set made before this push passes for one made after the next.
            const auto taken = convertFrom0to1 (convertTo0to1 (recorded()));
            const auto changed = ! isSameValue (previous.value, taken);

            if (held.compare_exchange_strong (word, pack ({ taken, true, snapshot, changed || previous.own })))
                return changed;
        }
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
    void setValue (float newValue) override { owner.take (*this, index, newValue, Origin::hostOrControl); }

private:
    // A gesture begins before the host hears of it: the undo history ends the step before it.
    void parameterGestureChanged (int, bool gestureIsStarting) override
    {
        if (gestureIsStarting)
            owner.editGestureBegan();
    }

    void parameterValueChanged (int, float) override {}

    // The value and its origin change together in one word, so that a thread that finds a value
    // there also knows which snapshot it was set for, that it was pushed, and whose it is.
    static constexpr std::uint64_t pushedBit = std::uint64_t { 1 } << 63;
    static constexpr std::uint64_t ownBit = std::uint64_t { 1 } << 62;

    static Held unpack (std::uint64_t word) noexcept
    {
        return { valueOf ((std::uint32_t) word), (word & pushedBit) != 0,
                 (int) (std::uint32_t) ((word & ~(pushedBit | ownBit)) >> 32) - 1, (word & ownBit) != 0 };
    }

    static std::uint64_t pack (Held h) noexcept
    {
        const auto snapshot = (std::uint64_t) (std::uint32_t) (h.snapshot + 1);
        return (h.pushed ? pushedBit : 0) | (h.own ? ownBit : 0) | (snapshot << 32) | bitsOf (h.value);
    }

    KovaValueTreeHandler& owner;
    const int index;
    const float unsnappedDefault;
    std::atomic<std::uint64_t> held;

    JUCE_DECLARE_NON_COPYABLE (HostParameter)
};

/** Marks a report under way, from its value's mark to the host's answer: a set of its parameter
    to its value that the host makes within that answer, on the reporting thread, is its echo. */
class KovaValueTreeHandler::ReportUnderWay
{
public:
    ReportUnderWay (KovaValueTreeHandler& ownerIn, int index, float told) noexcept : owner (ownerIn)
    {
        owner.reportingThread = juce::Thread::getCurrentThreadId();
        owner.reportingValue = told;
        owner.reportingIndex = index;
    }

    ~ReportUnderWay() { owner.reportingIndex = -1; }

private:
    KovaValueTreeHandler& owner;

    JUCE_DECLARE_NON_COPYABLE (ReportUnderWay)
};

KovaValueTreeHandler::KovaValueTreeHandler (juce::AudioProcessor& processor)
    : valueTreeState (processor, nullptr)
{
}

//==============================================================================
KovaValueTreeHandler::UserEdit::UserEdit (KovaValueTreeHandler* owner, int parameterIndex, Step step) noexcept
    : handler (owner), index (juce::isPositiveAndBelow (parameterIndex, ParameterTable::numParameters) ? parameterIndex : anyParameter)
{
    if (handler == nullptr)
        return;

    jassert (parameterIndex == index);

    // Scopes open one within another on the thread that runs the editor, which may be another one
    // each time a host drives the window: the first one names its thread.
    const auto thread = juce::Thread::getCurrentThreadId();

    if (handler->userEditThread.load() != thread)
    {
        jassert (handler->userEditDepth == 0);
        handler->userEditDepth = 0;
        handler->userEditThread = thread;
    }

    const auto outermost = handler->userEditDepth++ == 0;

    if (index == anyParameter)
        ++handler->userEditsOfAny;
    else
        ++handler->userEditsOf[(size_t) index];

    // What the history does as an action begins may run out of memory: the action goes on, and
    // the next look at the history takes it in.
    if (outermost)
    {
        try
        {
            handler->userEditBegan (step == Step::begins);
        }
        catch (...)
        {
        }
    }
}

KovaValueTreeHandler::UserEdit::~UserEdit()
{
    if (handler == nullptr)
        return;

    if (index == anyParameter)
        --handler->userEditsOfAny;
    else
        --handler->userEditsOf[(size_t) index];

    if (--handler->userEditDepth == 0)
        handler->userEditThread = nullptr;
}

KovaValueTreeHandler* KovaValueTreeHandler::of (juce::AudioProcessorValueTreeState& state) noexcept
{
    return dynamic_cast<KovaValueTreeHandler*> (&state.processor);
}

bool KovaValueTreeHandler::isWithinUserEditOnThisThread() const noexcept
{
    return userEditThread.load() == juce::Thread::getCurrentThreadId();
}

bool KovaValueTreeHandler::isUserEditOnThisThread (int index) const noexcept
{
    if (! isWithinUserEditOnThisThread())
        return false;

    return userEditsOfAny.load() > 0
           || (juce::isPositiveAndBelow (index, ParameterTable::numParameters) && userEditsOf[(size_t) index].load() > 0);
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

    if (notice == HostNotice::later)
        valueAboutToBeStored (index);

    // The records hear of the value from the set, before any listener: a listener that fails (a
    // host's or an editor control's) leaves the others unnotified, never the records.
    try
    {
        // As setValueNotifyingHost, but as the plug-in's own set, which is no echo; a value left
        // as it was is no change, and nobody hears of it.
        if (notice == HostNotice::now)
        {
            if (take (*parameter, index, normalised, Origin::ownTold))
                parameter->sendValueChangedMessageToListeners (normalised);
        }
        else
        {
            take (*parameter, index, normalised, Origin::ownForLater);
        }
    }
    catch (...)
    {
    }
}

void KovaValueTreeHandler::pushParameterByIndex (int index, int snapshot, SetsOfPushedSnapshot sets) noexcept
{
    jassert (juce::isPositiveAndBelow (index, parameterByIndex.size()));
    auto& parameter = *parameterByIndex.getUnchecked (index);

    valueAboutToBeStored (index);

    // Counted before the value is stored: a set whose delivery finds it there knows that the
    // snapshot's records were replaced since it began.
    if (sets == SetsOfPushedSnapshot::replace)
        ++replacementsOf (snapshot);

    // Marked once the value is stored: a report on another thread that takes the mark reads it.
    if (parameter.holdPushed ([&] { return recordedValue (index, snapshot); }, snapshot, sets))
        untoldToHost[(size_t) index] = true;

    valuePushed (index);
}

bool KovaValueTreeHandler::take (HostParameter& parameter, int index, float normalised, Origin origin)
{
    // The snapshot is chosen before the parameter takes the value, and named with it; a restore
    // that selects another snapshot meanwhile waits for this set to end.
    const SetsUnderWay::Section section (setsUnderWay);

    // The host, or its side of the wrapper, setting back the value the plug-in is telling it,
    // within its answer: the parameter keeps what it holds, which may have changed since. Any
    // other set of the host's lands, whatever it sets and whenever.
    if (origin == Origin::hostOrControl && isEchoWithinReport (index, normalised))
        return false;

    const auto snapshot = snapshotOfSet (index);
    const auto taken = parameter.convertFrom0to1 (normalised);
    const auto previous = parameter.holdSet (normalised, snapshot, origin);
    const auto changed = ! isSameValue (previous.value, taken);
    const auto replacementsSeen = replacementsOf (snapshot).load();

    // Marked once the value is stored, and before the records hear of it: a set that fails there
    // (a listener throwing as memory runs out) has changed the value all the same, and the host
    // must hear. Only a change is told; a value told at once leaves nothing for later.
    if (origin == Origin::ownForLater && changed)
        untoldToHost[(size_t) index] = true;
    else if (origin == Origin::ownTold && changed)
        untoldToHost[(size_t) index] = false;

    // The host's set of the value the parameter holds for the same snapshot changes nothing but
    // whose the value is: the records hold it already, and what the plug-in meant to tell of it
    // is now the host's. A value pushed, or set for another snapshot, goes to the records.
    if (origin == Origin::hostOrControl && ! changed && ! previous.pushed && previous.snapshot == snapshot)
        return false;

    deliver (index, taken, snapshot, replacementsSeen);
    return changed;
}

bool KovaValueTreeHandler::isEchoWithinReport (int index, float normalised) const noexcept
{
    return reportingIndex.load() == index && reportingThread.load() == juce::Thread::getCurrentThreadId()
           && reportingValue.load() == normalised;
}

void KovaValueTreeHandler::dispatchValue (int index, float value)
{
    const SetsUnderWay::Section section (setsUnderWay);
    parameterChangedAt (index, value, snapshotOfSet (index));
}

std::atomic<std::uint32_t>& KovaValueTreeHandler::replacementsOf (int snapshot) noexcept
{
    // A snapshot beyond the counters shares the nearest one: a set of it may take a push for a
    // replacement, which costs it its value, never the agreement of the records.
    return replacements[(size_t) juce::jlimit (0, (int) replacements.size() - 1, snapshot)];
}

void KovaValueTreeHandler::deliver (int index, float value, int snapshot, std::uint32_t replacementsBefore)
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

        // A push of another snapshot shows the selected one. A push of this one read the records
        // before the set stored into them: one that follows a selection is older than the set,
        // which it should have carried, and shows the records again from the next push; one that
        // replaced the records whole (a copy, a step of the undo history) came later, and the
        // records take its value back, as they would a later set's.
        if (now.pushed && (now.snapshot != snapshot || replacementsOf (snapshot).load() == replacementsBefore))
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
            deliver (i, now.value, now.snapshot, replacementsOf (now.snapshot).load());
    }
}

bool KovaValueTreeHandler::holdsHostsOwnValue (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, parameterByIndex.size()) && ! parameterByIndex.getUnchecked (index)->load().own;
}

bool KovaValueTreeHandler::hasUntoldValues() const noexcept
{
    return std::any_of (untoldToHost.begin(), untoldToHost.end(), [] (const auto& untold) { return untold.load(); });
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
        if (untoldToHost[(size_t) i].load() && untoldToHost[(size_t) i].exchange (false))
            reportValue (i);
    }
}

void KovaValueTreeHandler::reportValue (int index) noexcept
{
    auto* parameter = parameterByIndex.getUnchecked (index);
    const auto held = parameter->load();

    // A value of the plug-in's own that the host or a control has set over since: the host set
    // it, or the control told it. The host never hears its own set back.
    if (! held.own)
        return;

    const auto told = parameter->convertTo0to1 (held.value);

    // A listener that fails (memory running out) costs the others this value, as in a set.
    try
    {
        const ReportUnderWay underWay (*this, index, told);
        parameter->sendValueChangedMessageToListeners (told);
    }
    catch (...)
    {
    }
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
