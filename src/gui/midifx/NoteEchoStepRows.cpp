/*
 * Runs the note echo's eight-step editor: a row of velocity bars, a row of on/off toggles and a
 * row of shift knobs, stacked by one panel. Bars and toggles let the mouse through, so their rows
 * find the element under the pointer and drive it themselves, while the knobs take the mouse
 * directly. Values reach the controls from parameter attachments, from a unit tree or from a
 * reset, and the last two notify, so bound parameters follow. The columns must be handed over
 * before the layout that is to use them.
 */
#include "gui/midifx/NoteEchoStepRows.h"

#include "gui/kit/ParameterAttachments.h"
#include "gui/midifx/MidiFxColours.h"
#include "gui/midifx/MidiFxUnitControls.h"

namespace Controls = MidiFxUnitControls;

namespace
{
    // Ids count from 1 while the code counts from 0: k = 0 with "fx_necho_stepvel" gives
    // "fx_necho_stepvel1", k = 7 gives "fx_necho_stepvel8". Attachments and unit trees share these
    // ids, so a change here affects both.
    juce::String stepId (const char* base, int k)
    {
        return juce::String (base) + juce::String (k + 1);
    }
}

//==============================================================================
NoteEcho_MsliderPanel::NoteEcho_MsliderPanel()
{
    const auto& p = *themePalette;

    for (int k = 0; k < 8; ++k)
    {
        auto& bar = elements[(size_t) k];
        addAndMakeVisible (bar);
        bar.setLookAndFeel (&laf.get());
        bar.setName (juce::String (k + 1));
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // A bar that took the press would also receive the whole drag, as JUCE keeps a gesture
        // with the component it began on. Passing the mouse through leaves it with the row, which
        // can then move from bar to bar.
        bar.setInterceptsMouseClicks (false, false);
        bar.setOpaque (true);
        bar.setColour (juce::Slider::backgroundColourId, p[117]);
        bar.setColour (juce::Slider::trackColourId, MidiFxColours::brighter (p[111], 0.9f));
        Controls::setFreeRange (bar, 0.0, 1.0, 0.0, 1.0);
        bar.setValue (1.0, juce::dontSendNotification);
    }
}

NoteEcho_MsliderPanel::~NoteEcho_MsliderPanel()
{
    dragTarget = nullptr;
    attachments.clear();

    // The bars belong to the base class and so outlive laf, a member of this one. They must let go
    // of the look before it is destroyed.
    for (auto& bar : elements)
        bar.setLookAndFeel (nullptr);
}

void NoteEcho_MsliderPanel::attachSteps (juce::AudioProcessorValueTreeState& state)
{
    // The old bindings go first, so no bar is bound twice while the new ones are made. A step for
    // which no attachment comes back stays on its free range.
    attachments.clear();

    for (int k = 0; k < 8; ++k)
        if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, stepId ("fx_necho_stepvel", k), elements[(size_t) k]))
            attachments.push_back (std::move (a));
}

void NoteEcho_MsliderPanel::clearDragTarget()
{
    const juce::ScopedLock sl (lock);
    dragTarget = nullptr;
}

void NoteEcho_MsliderPanel::resized()
{
    NoteEchoStepRow::resized();

    if (! columns.isEmpty())
    {
        // Limits for the drag's hit test, kept inside the outer columns because a rectangle does
        // not contain its right edge. Columns running from 10 to 330 give 11 and 329.
        dragLeft = columns.getReference (0).getX() + 1;
        dragRight = columns.getLast().getRight() - 1;
    }
}

// Ends the press on the current bar in that bar's own coordinates. It leaves dragTarget set, so
// each caller must choose a new target or clear it.
void NoteEcho_MsliderPanel::release (const juce::MouseEvent& e)
{
    if (dragTarget != nullptr)
        dragTarget->mouseUp (e.getEventRelativeTo (dragTarget));
}

void NoteEcho_MsliderPanel::mouseDown (const juce::MouseEvent& e)
{
    release (e);
    dragTarget = elementAt (e.getPosition());

    if (dragTarget != nullptr)
        dragTarget->mouseDown (e.getEventRelativeTo (dragTarget));
}

// Each drag event is a release followed by a new press on the bar now under the pointer. A JUCE
// slider of this style takes its value from the position of the press, so the bars follow the
// pointer without getting a mouseDrag.
void NoteEcho_MsliderPanel::mouseDrag (const juce::MouseEvent& e)
{
    release (e);
    // With limits 11 and 329, a pointer at -40 is tested at 11 and one at 500 at 329, so leaving
    // the row sideways keeps the end bar.
    const auto x = e.x < dragLeft ? dragLeft : juce::jmin (e.x, dragRight);
    const auto& first = elements[0];
    // Tested at the bars' middle height, so the pointer may leave the row above or below.
    dragTarget = elementAt ({ x, first.getY() + first.getHeight() / 2 });

    // Only the search used the clamped point. The bar gets the real position, so a pointer above
    // the row sets the bar to its maximum.
    if (dragTarget != nullptr)
        dragTarget->mouseDown (e.getEventRelativeTo (dragTarget));
}

void NoteEcho_MsliderPanel::mouseUp (const juce::MouseEvent& e)
{
    release (e);
    dragTarget = nullptr;
}

void NoteEcho_MsliderPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    // JUCE sends the double-click after the second mouseUp, which has already cleared dragTarget,
    // so the bar is looked up again.
    dragTarget = elementAt (e.getPosition());

    if (dragTarget != nullptr)
    {
        dragTarget->mouseDoubleClick (e.getEventRelativeTo (dragTarget));
        release (e);
    }
}

void NoteEcho_MsliderPanel::mouseEnter (const juce::MouseEvent& e)
{
    if (auto* bar = elementAt (e.getPosition()))
        bar->mouseEnter (e.getEventRelativeTo (bar));
}

void NoteEcho_MsliderPanel::mouseExit (const juce::MouseEvent& e)
{
    release (e);
    dragTarget = nullptr;

    // Nothing records which bar was told of the mouse entering, and movement inside the row is not
    // followed, so all eight bars are told that it has left.
    for (auto& bar : elements)
    {
        bar.mouseUp (e.getEventRelativeTo (&bar));
        bar.mouseExit (e.getEventRelativeTo (&bar));
    }
}

//==============================================================================
NoteEcho_Buttonx16::NoteEcho_Buttonx16()
{
    const auto& p = *themePalette;

    for (int k = 0; k < 8; ++k)
    {
        auto& t = elements[(size_t) k];
        addAndMakeVisible (t);
        t.setLookAndFeel (&laf.get());
        t.setButtonText (juce::String (k + 1));
        t.setInterceptsMouseClicks (false, false);
        t.setClickingTogglesState (true);
        t.setTooltip ("Step On/Off: ");
        t.setOpaque (true);
        t.setColour (juce::TextButton::buttonColourId, p[114]);
        t.setColour (juce::TextButton::textColourOffId, MidiFxColours::darkened (p[115], 1.0f / 1.3f));
        t.setColour (juce::TextButton::textColourOnId, p[115]);
        t.setToggleState (true, juce::dontSendNotification);
    }
}

NoteEcho_Buttonx16::~NoteEcho_Buttonx16()
{
    pointerTarget = nullptr;
    attachments.clear();

    for (auto& t : elements)
        t.setLookAndFeel (nullptr);
}

void NoteEcho_Buttonx16::attachSteps (juce::AudioProcessorValueTreeState& state)
{
    attachments.clear();

    for (int k = 0; k < 8; ++k)
        if (auto a = makeAttachmentIfPresent<KovaButtonAttachment> (state, stepId ("fx_necho_steponoff", k), elements[(size_t) k]))
            attachments.push_back (std::move (a));
}

// Removes only the hover look. pointerTarget stays, because mouseDrag still compares it with the
// toggle it finds next.
void NoteEcho_Buttonx16::leaveTarget()
{
    if (pointerTarget != nullptr)
        pointerTarget->setState (juce::Button::buttonNormal);
}

void NoteEcho_Buttonx16::mouseMove (const juce::MouseEvent& e)
{
    leaveTarget();
    pointerTarget = elementAt (e.getPosition());

    if (pointerTarget != nullptr)
        pointerTarget->setState (juce::Button::buttonOver);
}

void NoteEcho_Buttonx16::mouseEnter (const juce::MouseEvent& e)
{
    pointerTarget = elementAt (e.getPosition());

    if (pointerTarget != nullptr)
    {
        pointerTarget->setState (juce::Button::buttonOver);
        pointerTarget->repaint();
    }
}

void NoteEcho_Buttonx16::mouseExit (const juce::MouseEvent&)
{
    leaveTarget();
    pointerTarget = nullptr;
}

void NoteEcho_Buttonx16::mouseDown (const juce::MouseEvent& e)
{
    pointerTarget = elementAt (e.getPosition());

    if (pointerTarget != nullptr)
    {
        pointerTarget->setToggleState (! pointerTarget->getToggleState(), juce::sendNotification);
        // Read after the inversion: pressing a lit step 3 turns it off and stores false, so
        // dragging on over 4 and 5 turns those off too, whatever they were. A press that hits no
        // toggle leaves paintState alone.
        paintState = pointerTarget->getToggleState();
    }
}

void NoteEcho_Buttonx16::mouseDrag (const juce::MouseEvent& e)
{
    // Tested on the toggles' top line, so the pointer's height does not matter. Unlike in the
    // velocity row, x is not clamped: beyond the ends no toggle is found and nothing is painted.
    auto* t = elementAt ({ e.x, dragTestHeight });
    leaveTarget();

    if (t != nullptr && t != pointerTarget)
        t->setToggleState (paintState, juce::sendNotification);

    pointerTarget = t;
}

void NoteEcho_Buttonx16::mouseUp (const juce::MouseEvent&)
{
    pointerTarget = nullptr;
}

//==============================================================================
NoteEcho_StepShiftPanel::NoteEcho_StepShiftPanel()
{
    const auto& p = *themePalette;

    for (int k = 0; k < 8; ++k)
    {
        auto& knob = elements[(size_t) k];
        addAndMakeVisible (knob);
        knob.setLookAndFeel (&laf.get());
        knob.setName (juce::String (k + 1));
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // The two ends lie evenly around 2 pi, which JUCE draws at the top, so the middle value 0
        // points straight up.
        knob.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
        knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        Controls::setFreeRange (knob, -1.0, 1.0, 0.0, 0.0);
        knob.setValue (0.0, juce::dontSendNotification);
        knob.setOpaque (true);
        knob.setColour (juce::Slider::backgroundColourId, p[117]);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, p[115]);
        knob.setColour (juce::Slider::textBoxTextColourId, p[115]);
        // The cast cuts decimals off, and the factor just under 101 stops rounding errors from
        // losing a percent: 0.29 gives 29.29 and "+29%", where 0.29 x 100 falls just below 29. The
        // end value 1 still gives "+100%".
        knob.textFromValueFunction = [] (double v)
        { return juce::String (v > 0.0 ? "+" : "") + juce::String ((int) (v * 100.99999999)) + "%"; };
    }
}

NoteEcho_StepShiftPanel::~NoteEcho_StepShiftPanel()
{
    attachments.clear();

    for (auto& knob : elements)
        knob.setLookAndFeel (nullptr);
}

void NoteEcho_StepShiftPanel::attachSteps (juce::AudioProcessorValueTreeState& state)
{
    attachments.clear();

    for (int k = 0; k < 8; ++k)
    {
        auto& knob = elements[(size_t) k];

        if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, stepId ("fx_necho_stepshift", k), knob))
            attachments.push_back (std::move (a));

        // Set after binding, since JUCE's own slider attachment installs a text function when it
        // is made. Unbound knobs change too: a value of 1 that read "+100%" now shows as 33.3
        // percent.
        knob.textFromValueFunction = [] (double v) { return Controls::offsetText (v); };
    }
}

//==============================================================================
NoteEcho_StepCtrlPanel::NoteEcho_StepCtrlPanel()
{
    addAndMakeVisible (velocityRow);
    addAndMakeVisible (onOffRow);
    addAndMakeVisible (shiftRow);
    setOpaque (true);
}

// The rows only store the columns, whose x counts from the row's left edge, 2 pixels inside this
// panel. JUCE calls resized() only when a size changes, so columns given at an unchanged size wait
// for a later layout.
void NoteEcho_StepCtrlPanel::setStepColumns (const juce::Array<juce::Rectangle<int>>& columns)
{
    velocityRow.setStepColumns (columns);
    onOffRow.setStepColumns (columns);
    shiftRow.setStepColumns (columns);
}

void NoteEcho_StepCtrlPanel::setActiveStepCount (int count)
{
    velocityRow.setActiveStepCount (count);
    onOffRow.setActiveStepCount (count);
    shiftRow.setActiveStepCount (count);
}

void NoteEcho_StepCtrlPanel::attachSteps (juce::AudioProcessorValueTreeState& state)
{
    velocityRow.attachSteps (state);
    onOffRow.attachSteps (state);
    shiftRow.attachSteps (state);
}

// Steps that the tree lacks keep their present values. Numbers are limited to the range the slider
// has at that moment: on the free range, 1.7 for "fx_necho_stepvel3" sets the third bar to 1.
void NoteEcho_StepCtrlPanel::readSteps (const juce::ValueTree& unitTree)
{
    for (int k = 0; k < 8; ++k)
        Controls::readSlider (velocityRow.getBar (k), unitTree, stepId ("fx_necho_stepvel", k));

    for (int k = 0; k < 8; ++k)
        Controls::readToggle (onOffRow.getToggle (k), unitTree, stepId ("fx_necho_steponoff", k));

    for (int k = 0; k < 8; ++k)
        Controls::readSlider (shiftRow.getKnob (k), unitTree, stepId ("fx_necho_stepshift", k));
}

// Returns to the constructors' values, but with notification so that attachments pass them on.
// Steps beyond the active count are reset as well.
void NoteEcho_StepCtrlPanel::resetSteps()
{
    for (int k = 0; k < 8; ++k)
    {
        velocityRow.getBar (k).setValue (1.0, juce::sendNotificationSync);
        onOffRow.getToggle (k).setToggleState (true, juce::sendNotification);
        shiftRow.getKnob (k).setValue (0.0, juce::sendNotificationSync);
    }
}

void NoteEcho_StepCtrlPanel::paint (juce::Graphics& g)
{
    const auto& p = *themePalette;
    // The panel is opaque and must cover all its pixels; this fill shows at the rounded corners
    // and in the strip below the backdrop.
    g.fillAll (p[111]);
    g.setColour (p[117]);
    g.fillRoundedRectangle (backdrop, 1.0f);
}

void NoteEcho_StepCtrlPanel::resized()
{
    // Each part is cut from what the one before left and rounded down, so the rows cannot overlap
    // and small sizes give zero heights, not negative ones. For H = 210: h99 = 207, h = 203, a =
    // 119, b = 33, c = 10, d = 9, e = 4. Velocity then covers y 2 to 121, on/off 131 to 154 and
    // shift 163 to 201.
    const auto W = getWidth(), H = getHeight();
    const auto h99 = juce::jmin (H, (int) ((float) H * 0.99f));
    backdrop = { 0.0f, 0.0f, (float) W, (float) h99 };
    const auto w = juce::jmax (W - 4, 0), h = juce::jmax (h99 - 4, 0);
    const auto a = juce::jmin (h, (int) ((float) h * 0.59f));
    const auto r1 = h - a;
    const auto b = juce::jmin (r1, (int) ((float) r1 * 0.4f));
    const auto r2 = r1 - b;
    const auto c = juce::jmin (b, (int) ((float) b * 0.33f));
    const auto d = juce::jmin (r2, (int) ((float) r2 * 0.19f));
    const auto e = juce::jmin (r2 - d, (int) ((float) (r2 - d) * 0.1f));

    velocityRow.setBounds (2, 2, w, a);
    onOffRow.setBounds (2, 2 + a + c, w, b - c);
    shiftRow.setBounds (2, 2 + a + b + d, w, r2 - d - e);
}
