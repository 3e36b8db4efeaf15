/*
 * Checks that an attachment keeps a slider with two thumbs and a pair of parameters in step, in
 * both directions. Tests change one side through setParam or the slider and read the other, while
 * HostRecorder listens to both parameters and logs changes and gestures in order. The log reveals
 * writes that the values alone would hide, such as an echo of the same value. Parameters set
 * before attach() give the thumbs their starting positions.
 */
#include "TwoValueSliderFixture.h"
#include "KitMouse.h"

namespace
{
    /** Records what the attachment reports to the host on the two parameters, as "value min",
        "begin max" and so on. */
    class HostRecorder : private juce::AudioProcessorParameter::Listener
    {
    public:
        // Both IDs must exist in the state, because getParameter returns null for an unknown ID
        // and the result is bound to a reference.
        HostRecorder (juce::AudioProcessorValueTreeState& s, const juce::String& minID, const juce::String& maxID)
            : minParameter (*s.getParameter (minID)), maxParameter (*s.getParameter (maxID))
        {
            minParameter.addListener (this);
            maxParameter.addListener (this);
        }

        ~HostRecorder() override
        {
            minParameter.removeListener (this);
            maxParameter.removeListener (this);
        }

        std::vector<std::string> events;

    private:
        std::string nameOf (int index) const { return index == minParameter.getParameterIndex() ? "min" : "max"; }

        void parameterValueChanged (int index, float) override { events.push_back ("value " + nameOf (index)); }

        void parameterGestureChanged (int index, bool starting) override
        {
            events.push_back ((starting ? "begin " : "end ") + nameOf (index));
        }

        juce::AudioProcessorParameter& minParameter;
        juce::AudioProcessorParameter& maxParameter;
    };

    using Events = std::vector<std::string>;

    struct TwoValueSliderAttachmentTest : public TwoValueSliderFixture
    {
        // Built after the fixture's state and destroyed before it, so the listeners come off while
        // the parameters still exist. It already listens before attach(), so a setParam made
        // earlier is logged too.
        HostRecorder recorder { state, minID, maxID };
    };
}

TEST_F (TwoValueSliderAttachmentTest, RangeStartsAtTheMinParameterAndEndsAtTheMaxParameter)
{
    setParam ("seq_pshift", -5.0f);
    setParam ("seq_reset", 300.0f);
    attach ("seq_pshift", "seq_reset");

    EXPECT_EQ (slider.getMinimum(), -24.0);
    EXPECT_EQ (slider.getMaximum(), 1024.0);
    EXPECT_EQ (slider.getInterval(), 1.0);
    EXPECT_EQ (slider.getSkewFactor(), 1.0);
    EXPECT_EQ (slider.getMinValue(), -5.0);
    EXPECT_EQ (slider.getMaxValue(), 300.0);
}

TEST_F (TwoValueSliderAttachmentTest, MovingAThumbNotifiesTheHostOnlyOfTheChangedParameter)
{
    attach();
    slider.setMinValue (0.25, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (param (minID), 0.25f);
    EXPECT_FLOAT_EQ (param (maxID), 1.0f);
    EXPECT_EQ (recorder.events, Events { "value min" });
}

TEST_F (TwoValueSliderAttachmentTest, ChangeOnTheMessageThreadMovesTheThumbAtOnceWithoutWritingBack)
{
    attach();
    setParam (maxID, 0.6f);

    EXPECT_FLOAT_EQ ((float) slider.getMaxValue(), 0.6f);
    EXPECT_EQ (slider.getMinValue(), 0.0);
    EXPECT_EQ (recorder.events, Events { "value max" }); // only the test's own change
}

TEST_F (TwoValueSliderAttachmentTest, RightButtonDownBlocksWrites)
{
    attach();
    // The modifiers are global, so the setter puts the old ones back at the end of the scope and
    // later tests don't see a pressed button.
    const juce::ScopedValueSetter<juce::ModifierKeys> rightButton (juce::ModifierKeys::currentModifiers, rightClick);
    slider.setMinValue (0.4, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (param (minID), 0.0f);
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (TwoValueSliderAttachmentTest, MinMovedAboveMaxPushesTheMaxParameterAlong)
{
    setParam (maxID, 0.5f);
    attach();
    // The last argument lets one thumb push the other: 0.8 is above the max of 0.5, so the slider
    // moves its max to 0.8 too, and both parameters have to follow.
    slider.setMinValue (0.8, juce::sendNotificationSync, true);

    EXPECT_FLOAT_EQ ((float) slider.getMaxValue(), 0.8f);
    EXPECT_FLOAT_EQ (param (minID), 0.8f);
    EXPECT_FLOAT_EQ (param (maxID), 0.8f);
}

TEST_F (TwoValueSliderAttachmentTest, DragIsOneGestureOnMinThenMax)
{
    attach();
    slider.mouseDown (kitMouseEvent (slider, { 100.0f, 10.0f }));
    slider.mouseUp (kitMouseEvent (slider, { 100.0f, 10.0f }));

    Events gestures;
    // Searching backwards from position 0 tests for a prefix. Value events are left out because
    // the press may also move a thumb, and only the gesture order matters here.
    std::copy_if (recorder.events.begin(), recorder.events.end(), std::back_inserter (gestures),
                  [] (const std::string& e) { return e.rfind ("value", 0) != 0; });
    EXPECT_EQ (gestures, (Events { "begin min", "begin max", "end min", "end max" }));
}

TEST_F (TwoValueSliderAttachmentTest, DestroyedAttachmentNoLongerFollowsTheParameters)
{
    attach();
    attachment.reset();
    setParam (minID, 0.3f);
    // This is the second direction: the parameter went to 0.3 while the min thumb stays at 0, and
    // now the max thumb goes to 0.7 while its parameter stays at 1.
    slider.setMaxValue (0.7, juce::sendNotificationSync);

    EXPECT_EQ (slider.getMinValue(), 0.0);
    EXPECT_FLOAT_EQ (param (maxID), 1.0f);
}
