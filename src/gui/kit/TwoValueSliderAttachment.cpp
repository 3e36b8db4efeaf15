/*
 * Ties a slider's two thumbs to two parameters, both ways. A parameter's new value arrives in
 * setValue, which moves the matching thumb with ignoreCallbacks set, so the move isn't written
 * back. A user's move arrives in sliderValueChanged, which writes both parameters. Drag start and
 * end open and close a gesture on both and keep the dragging flag, which decides whether a write
 * joins that gesture or begins an action.
 */
#include "TwoValueSliderAttachment.h"

#include "core/KovaValueTreeHandler.h"

class TwoValueSliderAttachment::Pimpl : private MultiValueAttachedControlBase,
                                        private juce::Slider::Listener
{
public:
    Pimpl (juce::AudioProcessorValueTreeState& s, const juce::String& minID, const juce::String& maxID, juce::Slider& sl)
        : MultiValueAttachedControlBase (s, { minID, maxID }), minParamID (minID), maxParamID (maxID), slider (sl)
    {
        // The minimum parameter gives the start, the maximum parameter the rest of the range.
        const auto minRange = state.getParameterRange (minParamID);
        const auto maxRange = state.getParameterRange (maxParamID);
        // For example, a minimum range of 20 to 500 and a maximum range of 100 to 8000 give a
        // slider from 20 to 8000.
        slider.setRange (minRange.start, maxRange.end, maxRange.interval);
        slider.setSkewFactor (maxRange.skew, false);

        sendInitialUpdate();
        // Added last, so that neither setting the range nor a thumb moved by the initial update is
        // written back.
        slider.addListener (this);
    }

    ~Pimpl() override
    {
        // Both ties are cut here, while the slider reference, the lock and setValue are still
        // intact.
        slider.removeListener (this);
        removeListeners();
    }

private:
    void setValue (const juce::String& paramID, float value) override
    {
        const juce::ScopedLock sl (lock);
        // The slider notifies synchronously, so sliderValueChanged runs inside this call. It takes
        // the same lock again, which a CriticalSection allows on one thread, then sees this flag
        // and returns.
        const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);

        // Nudging allowed: the other thumb moves along, and its parameter follows once callbacks
        // are listened to again.
        if (paramID == minParamID)
            slider.setMinValue (value, juce::sendNotificationSync, true);
        else if (paramID == maxParamID)
            slider.setMaxValue (value, juce::sendNotificationSync, true);
    }

    void sliderValueChanged (juce::Slider*) override
    {
        const juce::ScopedLock sl (lock);

        // A right click opens a menu; it must not write the thumbs' values.
        if (ignoreCallbacks || juce::ModifierKeys::currentModifiers.isRightButtonDown())
            return;

        // Both values are the user's, within the drag's step or as an action of their own.
        using UserEdit = KovaValueTreeHandler::UserEdit;
        // Both edits are named objects, so they last to the end of the scope and cover both
        // writes. Outside a drag the minimum's begins the action and the maximum's joins it,
        // making one action, not two.
        const UserEdit minEdit (handler, minIndex, dragging ? UserEdit::Step::joins : UserEdit::Step::begins);
        const UserEdit maxEdit (handler, maxIndex, UserEdit::Step::joins);
        setNewDenormalisedValue (minParamID, (float) slider.getMinValue());
        setNewDenormalisedValue (maxParamID, (float) slider.getMaxValue());
    }

    int indexOf (const juce::String& id) const
    {
        return handler != nullptr ? handler->getIndexOfId (id) : KovaValueTreeHandler::anyParameter;
    }

    void sliderDragStarted (juce::Slider*) override
    {
        dragging = true;

        // Both parameters get a gesture whichever thumb is dragged, since each change writes both.
        for (const auto& id : { minParamID, maxParamID })
            if (auto* parameter = state.getParameter (id))
                parameter->beginChangeGesture();
    }

    void sliderDragEnded (juce::Slider*) override
    {
        dragging = false;

        for (const auto& id : { minParamID, maxParamID })
            if (auto* parameter = state.getParameter (id))
                parameter->endChangeGesture();
    }

    const juce::String minParamID, maxParamID;
    juce::Slider& slider;
    // Declaration order matters: indexOf reads handler, so it must be initialised before the two
    // indices.
    KovaValueTreeHandler* const handler = KovaValueTreeHandler::of (state);
    const int minIndex = indexOf (minParamID), maxIndex = indexOf (maxParamID);
    bool ignoreCallbacks = false, dragging = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pimpl)
};

//==============================================================================
TwoValueSliderAttachment::TwoValueSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& minParamID,
                                                    const juce::String& maxParamID, juce::Slider& slider)
    : pimpl (std::make_unique<Pimpl> (state, minParamID, maxParamID, slider))
{
}

// Defaulted here, where Pimpl is complete, because unique_ptr needs the whole type to delete it.
TwoValueSliderAttachment::~TwoValueSliderAttachment() = default;

std::unique_ptr<TwoValueSliderAttachment> createTwoValueSliderAttachment (juce::AudioProcessorValueTreeState& state,
                                                                          const juce::String& minParamID,
                                                                          const juce::String& maxParamID,
                                                                          juce::Slider& slider)
{
    return std::make_unique<TwoValueSliderAttachment> (state, minParamID, maxParamID, slider);
}
