/*
 * Builds, lays out and colours a strip of sequencer controls, and copies their values to and from
 * a ValueTree. User actions go to the nearest ancestor that implements KovaStepLfo_ControlTarget,
 * looked up at the moment of the action, so the strip also works while it has no parent. Parameter
 * binding is a separate step: attach may run after construction and replaces the slider bindings
 * made before. The state tree is only a snapshot, so writeState has to run before getStateTree for
 * the tree to match the controls.
 */
#include "gui/modulation/KovaStepLfo_ControlPanel.h"

#include <limits>

#include "gui/kit/KitLayout.h"
#include "gui/kit/ParameterAttachments.h"
#include "gui/modulation/KovaStepLfo_ControlTarget.h"
#include "gui/modulation/ModPanelSupport.h"
#include "gui/modulation/StepLfoPanelSupport.h"

namespace
{
    // These names are the keys under which presets hold the values, so renaming one makes existing
    // presets read as the default for it.
    const juce::Identifier stepCtrlTreeType ("numbsliders");
    const juce::Identifier stepCtrlSpd ("spd"), stepCtrlStart ("start"), stepCtrlSize ("size"),
        stepCtrlRateMode ("stepratemode"), stepCtrlSwing ("swing");
    constexpr int stepCtrlDefaultSpd = 6, stepCtrlDefaultStart = 0, stepCtrlDefaultSize = 15, stepCtrlDefaultRateMode = 0,
                  stepCtrlDefaultSwing = 0;
    const char* const stepCtrlRowTexts[] = { "Val", "Wave", "OnOff", "Rate" };

    int stepCtrlPart (float fraction, int size) { return kit::trunc (fraction * (float) size); }
}

KovaStepLfo_ControlPanel::KovaStepLfo_ControlPanel()
{
    createStateTree();

    setupBox (start, "Start ", "stepstart", "Start: Sets the start position");
    setupBox (size, "Size ", "stepsize", "Size: Sets the step size");
    setupBox (swing, "Swing", "swing", "Swing: Sets the swing depth (-100 to +100 %)");
    start.setRange (0.0, 15.0, 1.0);
    size.setRange (0.0, 15.0, 1.0);
    // The range has to be set first: a slider limits a new value to its current range, and JUCE's
    // initial 0 to 10 would turn this 15 into 10.
    size.setValue (15.0, juce::dontSendNotification);
    swing.setRange (0.0, 1.0);
    swing.setValue (0.5, juce::dontSendNotification);

    // The frame is looked up on each change because the strip has no parent yet during
    // construction. Changes made by readState arrive here as well, since it notifies.
    for (auto* box : { &start, &size })
        box->onValueChange = [this]
        {
            if (auto* frame = findParentComponentOfClass<KovaStepLfo_ControlTarget>())
                frame->restartWindowTimer();
        };

    addAndMakeVisible (speed);
    speed.setName ("Loop Speed");
    speed.setLookAndFeel (&*menuLook);
    speed.setEditableText (false);
    speed.setJustificationType (juce::Justification::centredLeft);
    speed.setScrollWheelEnabled (true);
    // Ids start at 1 because a combo box uses id 0 for "nothing selected"; the id is therefore the
    // list index plus one.
    speed.addItemList (getSpeedNames(), 1);

    // Pair k serves the row whose caption is stepCtrlRowTexts[k], the same numbering that the
    // frame's randomizeRow expects.
    for (int k = 0; k < numRows; ++k)
    {
        addAndMakeVisible (pairs[(size_t) k]);
        pairs[(size_t) k].row = k;
    }

    setupButtons();
    setOpaque (true);
    // During construction this virtual call runs this class's own version, so the children have
    // their colours before the first paint.
    refreshColours();
}

KovaStepLfo_ControlPanel::~KovaStepLfo_ControlPanel()
{
    // The bindings go first, so that no parameter change reaches a control while the strip is
    // being taken down.
    rateModeAttachment.reset();
    speedAttachment.reset();
    sliderAttachments.clear();

    // A component must not keep a look-and-feel that has been destroyed, so the direct children
    // let go of theirs while the look members are still alive.
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

juce::StringArray KovaStepLfo_ControlPanel::getSpeedNames()
{
    // The order is part of the stored data: presets hold the list index, so a text inserted in the
    // middle would change the speed of existing presets. The default index 6 is "1/8".
    return { "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8", "1/4T", "1/8D", "1/4", "1/2T", "1/4D", "1/2",
             "1/1T", "1/2D", "1/1", "2/1T", "1/1D", "2/1", "4/1T", "2/1D", "4/1", "8/1", "16/1", "32/1" };
}

void KovaStepLfo_ControlPanel::setupBox (juce::Slider& box, const juce::String& name, const juce::String& id,
                                         const juce::String& tooltip)
{
    addAndMakeVisible (box);
    steplfo::styleNumberBox (box, *boxLook);
    box.setName (name);
    box.setComponentID (id);
    box.setTooltip (tooltip);
}

void KovaStepLfo_ControlPanel::setupButtons()
{
    const char* const arrowTexts[] = { "<", ">" };

    for (size_t k = 0; k < arrows.size(); ++k)
    {
        auto& arrow = arrows[k];
        addAndMakeVisible (arrow);
        arrow.setName ("Arrow Button");
        arrow.setTooltip ("Shift Arrow: Shifts the step settings left/right");
        arrow.setLookAndFeel (&*arrowLook);
        arrow.setButtonText (arrowTexts[k]);
        // The direction is captured by value, as the loop variable is gone when the click comes: 0
        // for "<" shifts left, 1 for ">" shifts right.
        arrow.onClick = [this, direction = (int) k]
        {
            if (auto* frame = findParentComponentOfClass<KovaStepLfo_ControlTarget>())
                frame->shiftSteps (direction);
        };
    }

    addAndMakeVisible (menuButton);
    menuButton.setName ("Menu Button");
    menuButton.setTooltip ("Menu Button:");
    menuButton.setComponentID ("preset");
    menuButton.setLookAndFeel (&*menuButtonLook);
    menuButton.onClick = [this]
    {
        // The menu opens asynchronously; the button must not stay drawn as pressed meanwhile.
        if (auto* frame = findParentComponentOfClass<KovaStepLfo_ControlTarget>())
            frame->showPresetMenu();

        menuButton.setState (juce::Button::buttonNormal);
    };

    addAndMakeVisible (rateMode);
    rateMode.setLookAndFeel (&*rateModeLook);
    // With this on, the button flips its state before onClick runs, so the handler below reads the
    // new state and not the one before the click.
    rateMode.setClickingTogglesState (true);
    rateMode.setComponentID ("stepratemode");
    rateMode.setTooltip ("Step Rate Mode: Mode1 = sync to master bpm,  Mode2 = relative to the step sequencer speed");
    rateMode.onClick = [this]
    {
        if (auto* frame = findParentComponentOfClass<KovaStepLfo_ControlTarget>())
            frame->setStepRateMode (rateMode.getToggleState() ? 1 : 0);
    };
}

void KovaStepLfo_ControlPanel::attach (juce::AudioProcessorValueTreeState& state, const juce::String& startId,
                                       const juce::String& sizeId, const juce::String& spdId,
                                       const juce::String& stepratemodeId, const juce::String& swgId)
{
    // The old slider bindings are dropped before new ones are made, so a second attach doesn't
    // leave a box tied to two parameters.
    sliderAttachments.clear();

    const std::pair<juce::Slider*, const juce::String*> boxes[] = { { &start, &startId }, { &size, &sizeId } };

    // A null result means there is nothing to bind, and the box stays usable without a parameter.
    // The array takes ownership of the released pointer.
    for (const auto& [box, id] : boxes)
        if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, *id, *box))
            sliderAttachments.add (a.release());

    speedAttachment = makeAttachmentIfPresent<KovaComboBoxAttachment> (state, spdId, speed);
    rateModeAttachment = makeAttachmentIfPresent<KovaButtonAttachment> (state, stepratemodeId, rateMode);

    if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, swgId, swing))
        sliderAttachments.add (a.release());

    // These replace the IDs given at construction, whether or not a binding was made.
    start.setComponentID (startId);
    size.setComponentID (sizeId);
    speed.setComponentID (spdId);
    rateMode.setComponentID (stepratemodeId);
    swing.setComponentID (swgId);
}

juce::ValueTree KovaStepLfo_ControlPanel::createStateTree()
{
    // A ValueTree is a handle to shared data: the returned tree and the member are the same node,
    // so a change through one shows in the other.
    stateTree = juce::ValueTree (stepCtrlTreeType);
    stateTree.setProperty (stepCtrlSpd, stepCtrlDefaultSpd, nullptr);
    stateTree.setProperty (stepCtrlStart, stepCtrlDefaultStart, nullptr);
    stateTree.setProperty (stepCtrlSize, stepCtrlDefaultSize, nullptr);
    stateTree.setProperty (stepCtrlRateMode, stepCtrlDefaultRateMode, nullptr);
    stateTree.setProperty (stepCtrlSwing, stepCtrlDefaultSwing, nullptr);
    return stateTree;
}

void KovaStepLfo_ControlPanel::writeState()
{
    // readState can leave an invalid tree in the member, and properties can't be stored in one.
    if (! stateTree.isValid())
        createStateTree();

    // With no item selected the index is -1, which readState turns back into no selection.
    stateTree.setProperty (stepCtrlSpd, speed.getSelectedItemIndex(), nullptr);
    stateTree.setProperty (stepCtrlStart, start.getValue(), nullptr);
    stateTree.setProperty (stepCtrlSize, size.getValue(), nullptr);
    stateTree.setProperty (stepCtrlRateMode, rateMode.getToggleState(), nullptr);
    stateTree.setProperty (stepCtrlSwing, swing.getValue(), nullptr);
}

void KovaStepLfo_ControlPanel::readState (const juce::ValueTree& tree)
{
    using steplfo::readNumber;
    // This shares the caller's node instead of copying it, so a later writeState also changes the
    // tree that was passed in.
    stateTree = tree;

    if (! stateTree.isValid())
        return;

    // An unreadable index reads as the default; a number that is no item's index selects none.
    const auto storedSpeed = readNumber (stateTree, stepCtrlSpd, std::numeric_limits<double>::lowest(),
                                         std::numeric_limits<double>::max(), stepCtrlDefaultSpd);
    // The range check comes before the cast because converting a double that doesn't fit an int is
    // undefined. With 25 items, 24.7 becomes index 24, while 25 and -1 both give -1, whose item id
    // is 0.
    const auto index = juce::isPositiveAndBelow (storedSpeed, (double) speed.getNumItems()) ? (int) storedSpeed : -1;
    speed.setSelectedId (speed.getItemId (index), juce::sendNotificationSync);

    // The limits come from the box itself at the time of the call. Synchronous notification runs
    // the change handlers before setValue returns, so a changed Start or Size also restarts the
    // frame's window timer.
    const auto readBox = [this] (juce::Slider& box, const juce::Identifier& name, double fallback)
    { box.setValue (readNumber (stateTree, name, box.getMinimum(), box.getMaximum(), fallback), juce::sendNotificationSync); };

    readBox (start, stepCtrlStart, stepCtrlDefaultStart);
    readBox (size, stepCtrlSize, stepCtrlDefaultSize);
    // A changed state counts as a click here, so onClick tells the frame to switch its rate mode
    // to match the preset.
    rateMode.setToggleState (steplfo::readFlag (stateTree, stepCtrlRateMode, stepCtrlDefaultRateMode != 0),
                             juce::sendNotificationSync);
    readBox (swing, stepCtrlSwing, stepCtrlDefaultSwing);
}

void KovaStepLfo_ControlPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
    g.setColour (getBaseColour().withAlpha ((juce::uint8) 0xcc));

    // Caption sizes follow the height of the boxes, so text and controls scale together. The 0.1
    // floor in drawCaption keeps the font height above zero before the first layout, when that
    // height is 0.
    const auto h = (float) start.getHeight();
    const auto drawCaption = [&g] (const juce::String& text, juce::Rectangle<int> box, float height, juce::Justification where)
    {
        g.setFont (juce::Font ("Medium", juce::jmax (height, 0.1f), juce::Font::bold));
        g.drawFittedText (text, box, where, 1, 0.1f);
    };

    drawCaption ("Spd", speedCaption, 0.8f * h, juce::Justification::centred);
    drawCaption ("Mode", modeCaption, 0.7f * h, juce::Justification::centred);

    for (size_t k = 0; k < rowCaptions.size(); ++k)
        drawCaption (stepCtrlRowTexts[k], rowCaptions[k], 0.58f * h, juce::Justification::centredTop);
}

void KovaStepLfo_ControlPanel::resized()
{
    layoutChildren();
}

void KovaStepLfo_ControlPanel::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    // Two margins are taken off at the top and at the bottom, plus one pixel. At a height of 46
    // they are 3 and 4, so the cells start at 7 and are 31 high, ending at 38.
    const auto m1 = (int) juce::jmax (0.07f * (float) H, 1.0f);
    const auto m2 = juce::jmax (stepCtrlPart (0.09f, H), 1);
    const auto y = m1 + m2;
    const auto h = juce::jmax (H - 2 * m1 - 1 - 2 * m2, 0);
    const auto g1 = juce::jmax (stepCtrlPart (0.01f, W), 1);
    const auto rowCell = [y, h] (int x, int width) { return juce::Rectangle<int> (x, y, juce::jmax (width, 0), h); };

    // From here on each cell starts at the right edge of the one before, so the order of these
    // statements is the order on screen. The menu button is as wide as the strip is high.
    menuButton.setBounds (rowCell (juce::jmax (stepCtrlPart (0.003f, W), 1), H));
    speedCaption = rowCell (menuButton.getRight() + g1, stepCtrlPart (0.043f, W));
    speed.setBounds (rowCell (speedCaption.getRight() + g1, stepCtrlPart (0.08f, W)));

    const auto s = stepCtrlPart (0.09f, W);
    start.setBounds (rowCell (speed.getRight() + juce::jmax (stepCtrlPart (0.014f, W), 1), s));
    size.setBounds (rowCell (start.getRight() + juce::jmax (stepCtrlPart (0.011f, W), 1), s));
    swing.setBounds (rowCell (size.getRight() + g1, stepCtrlPart (1.3f, s)));
    modeCaption = rowCell (swing.getRight() + stepCtrlPart (0.013f, W), stepCtrlPart (0.055f, W));
    rateMode.setBounds (rowCell (modeCaption.getRight() + g1, stepCtrlPart (0.065f, W)));

    const auto B = stepCtrlPart (0.2f, W);
    const auto q = stepCtrlPart (0.31f, (int) B);
    const auto v = juce::jmax (stepCtrlPart (0.009f, W), 1);
    const auto x0 = rateMode.getRight() + juce::jmax (stepCtrlPart (0.005f, W), 1) + stepCtrlPart (0.5f, B - 3 * q);
    const auto captionHeight = juce::jmax (H - stepCtrlPart (0.55f, H), 0);

    for (size_t k = 0; k < rowCaptions.size(); ++k)
    {
        // Columns repeat every q + v pixels: with q 64 and v 9 they start at 0, 73, 146 and 219
        // from x0.
        rowCaptions[k] = { x0 + (int) k * (q + v), 0, juce::jmax (q, 0), captionHeight };
        // The pair fills the space under its caption and stops one pixel above the bottom edge: at
        // a height of 46 the caption is 21 high and the pair runs from 21 to 45. The limits keep
        // its height from going negative in a tiny strip.
        const auto top = juce::jmin (rowCaptions[k].getBottom(), H - 1);
        pairs[k].setBounds (rowCaptions[k].getX(), top, rowCaptions[k].getWidth(), juce::jmax (H - 1 - top, 0));
    }

    const auto a = rowCaptions.back().getRight() + juce::jmax (stepCtrlPart (0.012f, W), 1);
    const auto rest = juce::jmax (W - a - 1, 0);
    const auto w = stepCtrlPart (0.43f, rest);
    const auto e = juce::jmax (stepCtrlPart (0.06f, rest), 1);
    // The two arrows are centred in what is left of the width. With 121 pixels left, each arrow is
    // 52 wide and the gap 7, which leaves 10, so 5 go in front of the first arrow.
    const auto left = juce::jmin (a, W - 1) + stepCtrlPart (0.5f, rest - 2 * w - e);
    const auto arrowHeight = juce::jmax (H - 2, 0);
    arrows[0].setBounds (left, 1, w, arrowHeight);
    arrows[1].setBounds (left + w + e, 1, w, arrowHeight);
}

void KovaStepLfo_ControlPanel::refreshColours()
{
    const auto b = getBaseColour();
    const auto p = (*themePalette)[5 + schemeIndex];
    const auto dimmed = modpanel::scaled (b, 0.8333333f);

    for (auto* box : { &start, &size, &swing })
    {
        box->setColour (juce::Slider::backgroundColourId, p);
        box->setColour (juce::Slider::textBoxOutlineColourId, dimmed);
        box->setColour (juce::Slider::textBoxTextColourId, b);
    }

    const auto colourButton = [] (juce::TextButton& button, juce::Colour on, juce::Colour off, juce::Colour textOn,
                                  juce::Colour textOff)
    {
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::buttonColourId, off);
        button.setColour (juce::TextButton::textColourOnId, textOn);
        button.setColour (juce::TextButton::textColourOffId, textOff);
    };

    for (auto& arrow : arrows)
        colourButton (arrow, b, p, b, b);

    colourButton (menuButton, b, p, b, dimmed);
    // When the toggle is on, fill and text swap colours, so the text stays readable on the filled
    // button.
    colourButton (rateMode, b, p, p, b);

    speed.setColour (juce::ComboBox::backgroundColourId, p);
    speed.setColour (juce::ComboBox::textColourId, b);
    speed.setColour (juce::ComboBox::outlineColourId, b.withAlpha ((juce::uint8) 0xb3));

    // The pairs receive only the base colour; paint reads the palette itself, so the captions need
    // nothing here.
    for (auto& pair : pairs)
        pair.setBaseColour (b);
}
