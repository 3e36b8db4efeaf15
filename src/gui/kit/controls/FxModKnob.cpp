/*
 * Runs one modulation slot: the value of a hidden source slider decides what the visible depth
 * knob shows and whether its depth may stand. The menu and a drop both end in chooseSource, which
 * wraps applySource in a user action and a gesture; setSource calls applySource without either.
 * applySource sets the slider, redraws the slot and then zeroes a depth left without a source.
 * Ring colour and depth are passed up to the enclosing KovaModulatableKnob, if there is one, under
 * slotIndex. Attaching must come before choosing for a choice to reach the parameters.
 */
#include "gui/kit/controls/FxModKnob.h"
#include "gui/kit/ParameterAttachments.h"

#include "gui/kit/KitHost.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/kit/controls/KovaModulatableKnob.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr int macroColourWord = 106;
}

//==============================================================================
void FxModKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    // A right press never reaches Slider::mouseDown, so it cannot start a drag of the depth while
    // the menu opens.
    if (e.mods.isRightButtonDown())
    {
        if (auto* slot = findParentComponentOfClass<FxModKnob>())
            slot->showModSourceMenu();

        return;
    }

    juce::Slider::mouseDown (e);
}

double FxModKnob::PopupSlider::snapValue (double v, DragMode)
{
    // The detent covers just the positive side: 0.498 becomes 0.5, while 0.51 and -0.5 pass
    // through unchanged.
    return (v > (double) 0.495f && v < (double) 0.505f) ? 0.5 : v;
}

//==============================================================================
FxModKnob::FxModKnob()
{
    // Sources 1 to 4 take palette entries 98 to 101 at indices 0 to 3, so source s is found at s -
    // 1.
    for (size_t i = 0; i < 4; ++i)
        sourceColours[i] = (*themePalette)[98 + (int) i];

    sourceColours[4] = (*themePalette)[macroColourWord];

    // The parameters' ranges, so that an unattached slot (a gallery page, a hidden second slot)
    // behaves as an attached one; an attachment sets the same ranges again.
    depthKnob.setRange (-1.0, 1.0, 0.0);
    // The interval of 1 keeps the slider on whole numbers, which lets refreshModSlot cast the
    // value to int without losing anything.
    sourceSlider.setRange (0.0, 12.0, 1.0);

    setupModKnobChild (depthKnob, "Mod", depthTooltip, juce::Colour (0xff87ceeb));
    depthKnob.setTextValueSuffix ("");

    // The owner is looked up at each change rather than stored, so the knob may be built before it
    // has a parent; without an owner the depth is simply not published.
    depthKnob.onValueChange = [this]
    {
        if (auto* owner = findParentComponentOfClass<KovaModulatableKnob>())
            owner->publishModDepth (slotIndex, depthKnob.getValue());
    };

    sourceSlider.onValueChange = [this] { refreshModSlot(); };

    setOpaque (true);
    refreshModSlot();
}

FxModKnob::~FxModKnob()
{
    // The attachments work on the two sliders, so they go while both still exist.
    depthAttachment.reset();
    sourceAttachment.reset();
    // The look and feel belongs to this object, so the knob lets go of it before the members are
    // destroyed.
    depthKnob.setLookAndFeel (nullptr);
}

void FxModKnob::setupModKnobChild (juce::Slider& slider, const juce::String& name, const juce::String& tooltip,
                                   juce::Colour trackColour)
{
    addAndMakeVisible (slider);
    slider.setName (name);
    slider.setTooltip (tooltip);

    if (&slider.getLookAndFeel() != &modKnob3Laf.get())
        slider.setLookAndFeel (&modKnob3Laf.get());

    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The sweep runs from 189 to 531 degrees clockwise from the top, 342 in all. It is symmetric
    // about 360, so a depth of 0 points straight up and the gap lies at the bottom.
    slider.setRotaryParameters (1.05f * pi, 2.95f * pi, true);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, (*themePalette)[90 + schemeIndex]);
    slider.setColour (juce::Slider::trackColourId, trackColour);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff000000));
}

void FxModKnob::attachModSlot (juce::AudioProcessorValueTreeState& state, const juce::String& sourceParamId,
                               const juce::String& depthParamId)
{
    using Attachment = KovaSliderAttachment;
    // The old attachment goes before the new one is made; assigning directly would leave two of
    // them on the same slider for a moment.
    depthAttachment.reset();
    depthAttachment = makeAttachmentIfPresent<Attachment> (state, depthParamId, depthKnob);
    sourceAttachment.reset();
    sourceAttachment = makeAttachmentIfPresent<Attachment> (state, sourceParamId, sourceSlider);
    // The pointer is kept just when the attachment was made, so a null here tells chooseSource
    // that there is no parameter to open a gesture on.
    sourceParameter = sourceAttachment != nullptr ? state.getParameter (sourceParamId) : nullptr;
    depthParameter = depthAttachment != nullptr ? state.getParameter (depthParamId) : nullptr;
    handler = KovaValueTreeHandler::of (state);
    // These two come last: the refresh reads the source the attachment has just loaded, and the
    // clearing needs depthParameter and handler in place.
    refreshModSlot();
    clearDepthParameterWithoutSource();
}

void FxModKnob::clearDepthWithoutSource()
{
    // Written at once, while the source read is the parameter's own: a write queued for later
    // could land after a host's restore and put back a depth of the state before it.
    if (! hasSource())
        depthKnob.setValue (0.0, juce::sendNotificationSync);
}

void FxModKnob::clearDepthParameterWithoutSource()
{
    // Compared in the normalised 0..1 form that getValue returns. A depth already at 0 stops here,
    // so attaching a slot in order notifies nobody.
    if (hasSource() || depthParameter == nullptr || depthParameter->getValue() == depthParameter->convertTo0to1 (0.0f))
        return;

    // Not through the knob, whose sets are the user's edits: a slot that appears as the window
    // opens is no action of the user's, and a depth without a source modulates nothing. The
    // knob follows through its attachment.
    if (handler != nullptr)
        handler->setParameterByIndex (handler->getIndexOfId (depthParameter->getParameterID()), 0.0f);
    else
        depthParameter->setValueNotifyingHost (depthParameter->convertTo0to1 (0.0f));
}

juce::String FxModKnob::labelFor (int source)
{
    static const char* const labels[] = { "", "1", "2", "3", "4", "1", "2", "3", "4", "5", "6", "7", "8" };
    // Units and macros share their digits and differ in colour: source 2 and source 6 both give
    // "2". The range check keeps a value such as 13 from reading past the table.
    return juce::isPositiveAndBelow (source, (int) std::size (labels)) ? juce::String (labels[source]) : juce::String();
}

void FxModKnob::refreshModSlot()
{
    const auto s = (int) sourceSlider.getValue();

    depthKnob.setTextValueSuffix ("");
    depthKnob.setTextValueSuffix (labelFor (s));
    depthKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    // Stays transparent unless a source is found below, and is handed to the owner either way, so
    // that losing the source also removes the owner's ring.
    auto ringColour = juce::Colour (0x00000000);

    // Without a source the track and text turn transparent and the text box takes the slot's
    // background, so the stored depth does not show.
    if (s == 0)
    {
        depthKnob.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
        depthKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x00000000));
        depthKnob.setColour (juce::Slider::textBoxBackgroundColourId, slotBackgroundColour);
        depthKnob.setMouseCursor (juce::MouseCursor::NormalCursor);
    }
    else if (s >= 1 && s <= 12)
    {
        // Source 3 takes sourceColours[2]; source 7, a macro, takes the colour the macros share.
        const auto isUnit = s <= 4;
        ringColour = isUnit ? sourceColours[(size_t) s - 1] : (*themePalette)[macroColourWord];
        depthKnob.setColour (juce::Slider::trackColourId, ringColour);
        depthKnob.setColour (juce::Slider::textBoxTextColourId, isUnit ? ringColour.brighter (0.35f) : ringColour);
        depthKnob.setColour (juce::Slider::textBoxBackgroundColourId, assignedTextBoxColour);
    }

    if (auto* owner = findParentComponentOfClass<KovaModulatableKnob>())
        owner->setKnobColour (slotIndex, ringColour);

    depthKnob.repaint();
}

juce::PopupMenu FxModKnob::buildModSourceMenu()
{
    juce::PopupMenu menu;
    // Ids start at 1 because JUCE reports 0 for a dismissed menu. Each id is the source plus 1:
    // "Macro 1" is source 5, so its id is 6.
    menu.addItem (1, "Clear");

    for (int unit = 1; unit <= 4; ++unit)
        menu.addItem (1 + unit, "Mod Unit " + juce::String (unit));

    for (int macro = 1; macro <= 8; ++macro)
        menu.addItem (5 + macro, "Macro " + juce::String (macro));

    return menu;
}

void FxModKnob::showModSourceMenu()
{
    // The parent is dereferenced below, so a slot that stands alone has to leave here.
    if (! isEnabled() || getParentComponent() == nullptr)
        return;

    auto* host = findHostComponent (*getParentComponent());

    if (host == nullptr)
        return;

    // The menu scales with the slot: at a width of 20 the items are 20 high and the menu is at
    // least 60 wide.
    const auto w = layoutBounds.getWidth();
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (3 * w)
                             .withStandardItemHeight (w)
                             .withMaximumNumColumns (8)
                             .withTargetComponent (&depthKnob)
                             .withParentComponent (host);

    // No modal loop: the result arrives later, and the slot may be gone by then.
    buildModSourceMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<FxModKnob> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->applyModSourceMenuResult (result);
    });
}

void FxModKnob::applyModSourceMenuResult (int result)
{
    if (result != 0)
        chooseSource (result - 1);
}

void FxModKnob::setSource (double source)
{
    applySource (source, juce::sendNotificationSync);
}

void FxModKnob::applySource (double source, juce::NotificationType notification)
{
    // The source has to be set first, since both calls below read it from the slider. The refresh
    // is called outright because setting the value the slider already holds triggers no
    // onValueChange.
    sourceSlider.setValue (source, notification);
    refreshModSlot();
    clearDepthWithoutSource();
}

void FxModKnob::chooseSource (double source)
{
    // An action of its own, the source and the depth it clears one step of the undo history, and
    // a gesture, as a knob's turn has, for the host to hear of an edit. The parameters take the
    // values within both, not from the slider's asynchronous notification.
    const KovaUserAction action (handler);

    if (sourceParameter != nullptr)
        sourceParameter->beginChangeGesture();

    // Declared after the action, so it is destroyed before it: the gesture closes while the action
    // is still open, even on an early exit.
    const juce::ScopeGuard endGesture { [this]
    {
        if (sourceParameter != nullptr)
            sourceParameter->endChangeGesture();
    } };

    applySource (source, juce::sendNotificationSync);
}

void FxModKnob::clear()
{
    // Depth first, so that no listener meets a depth whose source has already gone.
    depthKnob.setValue (0.0, juce::sendNotificationSync);
    sourceSlider.setValue (0.0, juce::sendNotificationSync);
}

void FxModKnob::setBackgroundColour (juce::Colour c)
{
    slotBackgroundColour = c;
    depthKnob.setColour (juce::Slider::backgroundColourId, c);
    depthKnob.repaint();
    repaint();
}

void FxModKnob::setOutlineColour (juce::Colour c)
{
    slotOutlineColour = c;
    depthKnob.setColour (juce::Slider::rotarySliderOutlineColourId, c);
}

//==============================================================================
const juce::StringArray& FxModKnob::getSourceNames()
{
    static const juce::StringArray names { "Mod1", "Mod2", "Mod3", "Mod4", "Macro1", "Macro2",
                                           "Macro3", "Macro4", "Macro5", "Macro6", "Macro7", "Macro8" };
    return names;
}

juce::Colour FxModKnob::dragHighlightFor (int nameIndex) const
{
    // Name indices 0 to 3 are the units, at palette entries 98 to 101; from 4 on they are macros.
    const auto word = nameIndex < 4 ? 98 + nameIndex : macroColourWord;
    return (*themePalette)[word].brighter (0.3f);
}

bool FxModKnob::isInterestedInDragSource (const SourceDetails& details)
{
    return isEnabled() && getSourceNames().contains (details.description.toString());
}

void FxModKnob::itemDragEnter (const SourceDetails& details)
{
    const auto index = getSourceNames().indexOf (details.description.toString());

    // The highlight goes to the knob alone. slotBackgroundColour keeps the resting colour, from
    // which leaving or dropping restores it.
    if (index >= 0)
        depthKnob.setColour (juce::Slider::backgroundColourId, dragHighlightFor (index));
}

void FxModKnob::itemDragExit (const SourceDetails& details)
{
    if (getSourceNames().contains (details.description.toString()))
        depthKnob.setColour (juce::Slider::backgroundColourId, slotBackgroundColour);
}

void FxModKnob::itemDropped (const SourceDetails& details)
{
    const auto index = getSourceNames().indexOf (details.description.toString());

    if (index < 0)
        return;

    // The name's position plus 1 is the source: "Macro1" stands at index 4 and sets source 5.
    chooseSource (index + 1);
    depthKnob.setColour (juce::Slider::backgroundColourId, slotBackgroundColour);
}

//==============================================================================
void FxModKnob::paint (juce::Graphics& g)
{
    // The constructor declares the slot opaque, so JUCE paints nothing behind it and the whole
    // area has to be filled here.
    g.fillAll (slotBackgroundColour);
}

void FxModKnob::resized()
{
    // Must run before the knob is placed, as it computes layoutBounds; the source menu takes its
    // size from the same rectangle.
    layoutChildren();
    depthKnob.setBounds (layoutBounds);
}

void FxModKnob::layoutChildren()
{
    layoutBounds = getLocalBounds();
    layoutWidth = getWidth();
    layoutHeight = getHeight();
}
