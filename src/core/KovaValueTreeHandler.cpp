#include "core/KovaValueTreeHandler.h"

#include <algorithm>

KovaValueTreeHandler::KovaValueTreeHandler (juce::AudioProcessor& processor)
    : valueTreeState (processor, &undoManager)
{
}

KovaValueTreeHandler::~KovaValueTreeHandler()
{
    for (int i = 0; i < parameterByIndex.size(); ++i)
        valueTreeState.removeParameterListener (table.getIds()[i], &forwarders[(size_t) i]);
}

void KovaValueTreeHandler::ParameterForwarder::parameterChanged (const juce::String&, float newValue)
{
    // The value-tree state notifies synchronously on the thread that set the value: a set of this
    // parameter under way on this thread has reached the listener. Marked before the listener
    // runs, so that a set nested in it finds the mark of the set around it.
    const auto thisThread = juce::Thread::getCurrentThreadId();

    if (settingThread.load() == thisThread)
        reachedThread.store (thisThread);

    // A report to the host (tellHostOfLaterValues) is no change: the records took the value when
    // it was set, under the lock that the setter held. Yet the value-tree state passes a report
    // on as one when its own record of the value lags: a set it kept silent (it counts a first
    // change to -1 as none), or another thread's set under way. Delivered here, outside that
    // lock, the value would land in the records beside another thread's restore. A set made on
    // this thread meanwhile is delivered as every set is.
    if (reportingThread.load() == thisThread && settingThread.load() != thisThread)
        return;

    handler->parameterChangedAt (index, newValue);
}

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

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withLabel (name)
                              .withAutomatable (table.isAutomatable (i))
                              .withMeta (false)
                              .withDiscrete (false)
                              .withBoolean (false)
                              .withCategory (juce::AudioProcessorParameter::genericParameter);

        auto* parameter = valueTreeState.createAndAddParameter (
            std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (juce::ParameterID { id, 1 },
                                                                             name,
                                                                             table.getRange (i),
                                                                             defaultValue,
                                                                             attributes));
        jassert (parameter != nullptr);

        auto& forwarder = forwarders[(size_t) i];
        forwarder.handler = this;
        forwarder.index = i;
        valueTreeState.addParameterListener (id, &forwarder);
        parameterByIndex.add (parameter);

        forwarder.parameterChanged (id, defaultValue);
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
    auto& forwarder = forwarders[(size_t) index];
    const auto normalised = parameter->convertTo0to1 (value);
    const auto thisThread = juce::Thread::getCurrentThreadId();

    // Only this thread marks itself as reached, and only while its set is under way: another
    // thread's set of the same parameter at the same time can make this one deliver twice, never
    // not at all.
    const auto outerSetting = forwarder.settingThread.exchange (thisThread);
    const auto outerReached = forwarder.reachedThread.exchange (nullptr);

    // The value is set before any listener hears of it. A listener that fails (a host's or an
    // editor control's, when memory runs out) leaves the others unnotified; the record still
    // takes the value below, so that it never differs from the parameter.
    try
    {
        if (notice == HostNotice::now)
        {
            parameter->setValueNotifyingHost (normalised);
        }
        else
        {
            // Only the value-tree state's own listener (ours) hears of setValue; the host and
            // every other listener hear of the value from tellHostOfLaterValues.
            parameter->setValue (normalised);
            untoldToHost[(size_t) index] = true;
        }
    }
    catch (...)
    {
    }

    // The value-tree state stays silent when a value does not change; callers rely on every
    // set reaching the listener, so deliver that one ourselves.
    if (forwarder.reachedThread.load() != thisThread)
        forwarder.parameterChanged (table.getIds()[index], parameter->convertFrom0to1 (normalised));

    if (outerSetting == thisThread)
    {
        // Nested in a set of the same parameter on this thread: that set's marks come back.
        forwarder.settingThread.store (thisThread);
        forwarder.reachedThread.store (outerReached == thisThread ? thisThread : nullptr);
    }
    else
    {
        auto expected = thisThread;
        forwarder.settingThread.compare_exchange_strong (expected, nullptr);
        expected = thisThread;
        forwarder.reachedThread.compare_exchange_strong (expected, nullptr);
    }
}

void KovaValueTreeHandler::tellHostOfLaterValues() noexcept
{
    // One thread reports at a time, whichever thread set the values: one that finds another
    // reporting leaves its values to it, so that the reports of one parameter never overlap (the
    // forwarder knows the one thread whose report is under way). The reporter looks again once
    // it has let go, for values set for later meanwhile.
    do
    {
        if (reporting.exchange (true))
            return;

        reportUntoldValues();
        reporting = false;
    }
    while (std::any_of (untoldToHost.begin(), untoldToHost.end(), [] (const auto& untold) { return untold.load(); }));
}

void KovaValueTreeHandler::reportUntoldValues() noexcept
{
    const auto thisThread = juce::Thread::getCurrentThreadId();

    for (int i = 0; i < parameterByIndex.size(); ++i)
    {
        // Cleared before the value is read: a value set for later meanwhile is either read here
        // or marked again for the next report.
        if (! untoldToHost[(size_t) i].exchange (false))
            continue;

        auto* parameter = parameterByIndex.getUnchecked (i);
        auto& forwarder = forwarders[(size_t) i];
        forwarder.reportingThread = thisThread;

        // A listener that fails (memory running out) costs the others this value, as in a set.
        try
        {
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
        }
        catch (...)
        {
        }

        forwarder.reportingThread = nullptr;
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
