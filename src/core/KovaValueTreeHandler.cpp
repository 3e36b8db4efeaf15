#include "core/KovaValueTreeHandler.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** How often a delivery hands on a value that other threads changed meanwhile, and how many
        passes one report makes over values that changed while they were told, before the rest
        is left to a later call. Two threads setting one value at once settle within a round or
        two; only a value set over and over meanwhile needs more. */
    constexpr int maxDeliveryRounds = 4;
    constexpr int maxReportPasses = 3;

    bool isSameValue (float a, float b) noexcept
    {
        return a == b || (std::isnan (a) && std::isnan (b));
    }
}

class KovaValueTreeHandler::HostParameter final : public juce::AudioParameterFloat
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
          unsnappedDefault (rangeIn.convertTo0to1 (defaultValue))
    {
    }

    // Hosts keep seeing what they saw of the value-tree state's own parameters: the default as
    // given, unsnapped, and the steps of the range's interval.
    float getDefaultValue() const override  { return unsnappedDefault; }
    int getNumSteps() const override        { return RangedAudioParameter::getNumSteps(); }

private:
    /** [any thread] Called by setValue on the setting thread, with the value it stored, before
        any listener hears of it. Neither allocates nor locks: host automation arrives here on the
        audio thread. */
    void valueChanged (float newValue) override { owner.deliver (index, newValue); }

    KovaValueTreeHandler& owner;
    const int index;
    const float unsnappedDefault;

    JUCE_DECLARE_NON_COPYABLE (HostParameter)
};

KovaValueTreeHandler::KovaValueTreeHandler (juce::AudioProcessor& processor)
    : valueTreeState (processor, &undoManager)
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

        parameterChangedAt (i, defaultValue);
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
        untoldToHost[(size_t) index] = true;
        valueAboutToBeStored (index);
    }

    // The records hear of the value from setValue, before any listener: a listener that fails (a
    // host's or an editor control's) leaves the others unnotified, never the records.
    try
    {
        if (notice == HostNotice::now)
            parameter->setValueNotifyingHost (normalised);
        else
            parameter->setValue (normalised);
    }
    catch (...)
    {
    }

    if (notice == HostNotice::later)
        untoldToHost[(size_t) index] = true;
}

void KovaValueTreeHandler::deliver (int index, float value)
{
    const auto& parameter = *static_cast<const HostParameter*> (parameterByIndex.getUnchecked (index));

    // Whichever thread hands on a value last sees the parameter's value once it has: the records
    // end with the value the parameter ends with.
    for (int round = 0;; ++round)
    {
        parameterChangedAt (index, value);
        const auto now = parameter.get();

        if (isSameValue (now, value))
            return;

        if (round + 1 == maxDeliveryRounds)
        {
            unsettled[(size_t) index] = true;
            return;
        }

        value = now;
    }
}

void KovaValueTreeHandler::deliverUnsettledValues()
{
    for (int i = 0; i < parameterByIndex.size(); ++i)
        if (unsettled[(size_t) i].exchange (false))
            deliver (i, static_cast<const HostParameter*> (parameterByIndex.getUnchecked (i))->get());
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
        if (! untoldToHost[(size_t) i].exchange (false))
            continue;

        auto* parameter = parameterByIndex.getUnchecked (i);
        const auto told = parameter->getValue();

        // A listener that fails (memory running out) costs the others this value, as in a set.
        try
        {
            parameter->sendValueChangedMessageToListeners (told);
        }
        catch (...)
        {
        }

        // A set made while the report was under way (host automation on another thread, or the
        // host's own answer to it) may have reached the host before the older value told here:
        // the host hears the parameter again.
        if (parameter->getValue() != told)
            untoldToHost[(size_t) i] = true;
    }
}

float KovaValueTreeHandler::getParameterByIndex (int index) const
{
    jassert (juce::isPositiveAndBelow (index, parameterByIndex.size()));
    const auto* parameter = parameterByIndex.getUnchecked (index);
    return parameter->convertFrom0to1 (parameter->getValue());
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
