/*
 * Builds the envelope tab around the point editor and connects it to the unit's record and the
 * host's parameters. Button clicks meet in one handler that picks the action by component ID,
 * while requests from elsewhere arrive as numbers in a Value shared with the record. One shared
 * preset name links the handler, the preset bar and the point field, so a change in one shows in
 * the others. Storing compares the edit flag, name and path with the last store and writes only on
 * a difference; the destructor stores one last time. The loop-speed controls stay unbound until
 * attach() is called.
 */
#include "gui/modulation/KovaMod2_MpePanel.h"

#include "gui/kit/KitHost.h"
#include "gui/modulation/ModPanelSupport.h"
#include "modulation/MpeEnvParams.h"

namespace
{
    /** The synced loop speeds, in the order of the parameter's steps 0..27. */
    const char* const syncedSpeedNames[] = { "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8",
                                             "1/4T", "1/8D", "1/4", "1/2T", "1/4D", "1/2", "1/1T", "1/2D", "1/1", "2/1T",
                                             "1/1D", "2/1", "4/1T", "2/1D", "4/1", "8/1", "16/1", "32/1" };

    // Timing of a held shift button: the first repeat comes after 280 ms, then one every 200 ms,
    // about five steps of 0.01 per second.
    constexpr int firstRepeatMs = 280, repeatMs = 200;

    /** A trigger's text as 0 or 1; anything else (empty, another number) is no request. */
    int triggerRequest (const juce::var& v)
    {
        // Comparing text lets the number 1 and the string "1" count alike, and keeps an empty
        // value from being read as 0, which would randomise the envelope.
        const auto text = v.toString().trim();

        if (text == "0" || text == "1")
            return text.getIntValue();

        return -1;
    }
}

KovaMod2_MpePanel::KovaMod2_MpePanel (MpeEnvParams* unitRecord)
    : KovaMPE_PresetMenuHandler (unitRecord), record (unitRecord)
{
    // Set ahead of the setup calls below, which colour their controls as they create them.
    baseColour = (*themePalette)[94].getARGB();

    // Connected before the listener is added, because referTo() calls existing listeners at once
    // and would run a request in the middle of construction. Without a record the trigger stays a
    // private Value that nobody else sets.
    if (record != nullptr)
        trigger.referTo (record->randomizeTrigger);

    trigger.addListener (this);

    addAndMakeVisible (envPanel);

    if (record != nullptr)
        envPanel.getPosBar().getPositionValue().referTo (record->playPosition);

    envPanel.setBaseColour (getBaseColour());

    setupEditButton (*(editButtons[randomise] = std::make_unique<juce::TextButton>()), "R", "rnd",
                     "Randomize: Randomizes envelope points");
    setupEditButton (*(editButtons[clear] = std::make_unique<juce::TextButton>()), "C", "rst", "Clear: Clears envelope points");
    setupEditButton (*(editButtons[shiftLeft] = std::make_unique<juce::TextButton>()), "<", "left",
                     "Shift: Shifts envelope points to the left");
    setupEditButton (*(editButtons[shiftRight] = std::make_unique<juce::TextButton>()), ">", "right",
                     "Shift: Shifts envelope points the the right");
    // setupEditButton() joins both sides of each button; the two ends of the row get their outer
    // side back here.
    editButtons[randomise]->setConnectedEdges (juce::Button::ConnectedOnRight);
    editButtons[shiftRight]->setConnectedEdges (juce::Button::ConnectedOnLeft);

    // Only shifting repeats while held; randomise and clear act once per click.
    for (auto k : { shiftLeft, shiftRight })
        editButtons[(size_t) k]->setRepeatSpeed (firstRepeatMs, repeatMs);

    setupSyncedMenu();
    setupFreeBox();
    setupSpeedLabel();
    setupSyncToggle();

    addAndMakeVisible (presetBar);

    for (int i = 0; i < 3; ++i)
        presetBar.getButton (i).addListener (this);

    auto& presetButton = presetBar.getButton (KovaMPE_PresetPanel::preset);
    // The button belongs to presetBar, a base class member, so the captured reference lives as
    // long as the callback that uses it.
    presetButton.onClick = [this, &presetButton] { showPresetMenu (presetButton); };

    // The bar and the field now share the handler's name: when a reset sets "init*", the bar shows
    // it and storeEnvelopeState() sees a changed name.
    presetBar.getNameValue().referTo (presetName);
    presetBar.setBaseColour (getBaseColour());
    getEnvPointsField().getPresetNameValue().referTo (presetName);

    showSpeedControlForSync();
    setOpaque (true);
}

KovaMod2_MpePanel::~KovaMod2_MpePanel()
{
    // Must come first, while the field and its points still exist. The record is written here, so
    // it has to outlive the panel.
    storeEnvelopeState();
    trigger.removeListener (this);
    // The attachments go while the controls they are bound to, members of the base class, are
    // still alive.
    buttonAttachments.clear();
    comboAttachments.clear();
    sliderAttachments.clear();

    for (auto& b : editButtons)
        b->setLookAndFeel (nullptr);

    speedLabel.setLookAndFeel (nullptr);
}

// Gives an edit button its shared style. The id is what buttonClicked() acts on, so an id changed
// here without changing it there leaves the button without effect.
void KovaMod2_MpePanel::setupEditButton (juce::TextButton& b, const juce::String& text, const juce::String& id,
                                         const juce::String& tooltip)
{
    const auto base = getBaseColour(), background = (*themePalette)[schemeIndex + 5];
    addAndMakeVisible (b);
    b.setName ("RndRstArrow");
    b.setButtonText (text);
    b.setLookAndFeel (&*presetButtonLook);
    b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    b.setOpaque (true);
    b.setColour (juce::TextButton::buttonOnColourId, base);
    b.setColour (juce::TextButton::buttonColourId, background);
    b.setColour (juce::TextButton::textColourOnId, background);
    b.setColour (juce::TextButton::textColourOffId, base);
    b.addListener (this);
    b.setComponentID (id);
    b.setTooltip (tooltip);
}

void KovaMod2_MpePanel::setupSyncedMenu()
{
    addAndMakeVisible (syncedSpeed);
    syncedSpeed.setName ("Loop Speed");
    syncedSpeed.setLookAndFeel (&*menuLook);
    syncedSpeed.setEditableText (false);
    syncedSpeed.setJustificationType (juce::Justification::centredLeft);
    syncedSpeed.setScrollWheelEnabled (true);
    syncedSpeed.setOpaque (true);
    syncedSpeed.setColour (juce::ComboBox::backgroundColourId, (*themePalette)[schemeIndex + 5]);
    syncedSpeed.setColour (juce::ComboBox::textColourId, getBaseColour());
    syncedSpeed.setColour (juce::ComboBox::outlineColourId, getBaseColour().withAlpha ((juce::uint8) 127));

    // ComboBox reserves id 0 for "nothing selected", so the ids run one ahead of the parameter's
    // steps: "1/4" is step 12 and has id 13. Reordering the names would change the meaning of
    // stored steps.
    int id = 1;

    for (const auto* name : syncedSpeedNames)
        syncedSpeed.addItem (name, id++);
}

void KovaMod2_MpePanel::setupFreeBox()
{
    addAndMakeVisible (freeSpeed);
    freeSpeed.setLookAndFeel (&*boxLook);
    freeSpeed.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    freeSpeed.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // A sweep of 1.4 pi, or 252 degrees, centred on 2 pi, which is the top of the dial.
    freeSpeed.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    freeSpeed.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    freeSpeed.setRange (0.0, 1.0, 0.01);
    freeSpeed.setOpaque (true);
    freeSpeed.setColour (juce::Slider::backgroundColourId, (*themePalette)[schemeIndex + 5]);
    freeSpeed.setColour (juce::Slider::textBoxOutlineColourId, getBaseColour().withAlpha ((juce::uint8) 127));
    freeSpeed.setColour (juce::Slider::textBoxTextColourId, getBaseColour());
    freeSpeed.setName ("loopSpdHz");
    freeSpeed.setTooltip ("Speed: Sets the envelope scan speed");
}

void KovaMod2_MpePanel::setupSpeedLabel()
{
    addAndMakeVisible (speedLabel);
    speedLabel.setText ("Speed", juce::dontSendNotification);
    speedLabel.setLookAndFeel (&*labelLook);
    speedLabel.setEditable (false);
    speedLabel.setInterceptsMouseClicks (false, false);
    speedLabel.setJustificationType (juce::Justification::centred);
    speedLabel.setOpaque (true);
    speedLabel.setColour (juce::Label::backgroundColourId, (*themePalette)[schemeIndex + 5]);
    speedLabel.setColour (juce::Label::textColourId, getBaseColour().withAlpha ((juce::uint8) 153));
}

void KovaMod2_MpePanel::setupSyncToggle()
{
    const auto background = (*themePalette)[schemeIndex + 5];
    addAndMakeVisible (syncToggle);
    syncToggle.setName ("Sync Button");
    syncToggle.setLookAndFeel (&*toggleLook);
    syncToggle.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The button flips its state before the listeners are called, so buttonClicked() already reads
    // the new state.
    syncToggle.setClickingTogglesState (true);
    syncToggle.setColour (juce::TextButton::buttonOnColourId, getBaseColour());
    syncToggle.setColour (juce::TextButton::buttonColourId, background);
    syncToggle.setColour (juce::TextButton::textColourOnId, background);
    syncToggle.setColour (juce::TextButton::textColourOffId, getBaseColour().darker (0.3f));
    syncToggle.setOpaque (true);
    syncToggle.setButtonText ("Sync");
    syncToggle.setComponentID ("sync");
    syncToggle.setTooltip ("Sync: The scan speed will be synced to the host bpm");
    syncToggle.addListener (this);
    syncToggle.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
}

// Unit indices count from 0 and parameter names from 1: unit 0 binds "mod1_mpenv_frate". A
// parameter that is absent leaves its control unbound. Call this once per panel, since attachments
// are added and not replaced.
void KovaMod2_MpePanel::attach (juce::AudioProcessorValueTreeState& state, int unit)
{
    const auto prefix = "mod" + juce::String (unit + 1);

    if (auto a = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, prefix + "_mpenv_frate", freeSpeed))
        sliderAttachments.add (a.release());

    if (auto a = modpanel::attachIfPresent<KovaComboBoxAttachment> (state, prefix + "_mpenv_srate",
                                                                                                   syncedSpeed))
        comboAttachments.add (a.release());

    if (auto a = modpanel::attachIfPresent<modpanel::ButtonAttachment> (state, prefix + "_mpenv_sync", syncToggle))
        buttonAttachments.add (a.release());

    // Binding may have changed the toggle to the parameter's value, so the visible speed control
    // is chosen again.
    showSpeedControlForSync();
}

// Both speed controls occupy the same cell, so exactly one of them may be visible.
void KovaMod2_MpePanel::showSpeedControlForSync()
{
    syncedSpeed.setVisible (syncToggle.getToggleState());
    freeSpeed.setVisible (! syncToggle.getToggleState());
}

// The stored name and path start empty, so a panel closed without a name, a path or an edit writes
// nothing. Choosing another preset name is enough to cause a write, even with unchanged points.
void KovaMod2_MpePanel::storeEnvelopeState()
{
    auto& field = getEnvPointsField();
    const auto name = presetName.toString();

    // Points, name and path as last stored (a repaint, or a window closed without an edit): the
    // record keeps what it holds, so that looking at the envelope changes no saved state.
    if (! field.hasUnstoredEdits() && name == storedName && currentPresetPath == storedPath)
        return;

    juce::NamedValueSet extra;
    extra.set (MpeEnvParams::presetNameKey, name);
    extra.set (MpeEnvParams::presetPathKey, currentPresetPath);
    field.writePointsToTree (extra);
    // Remembered for the comparison above, so that a second call without changes returns early.
    storedName = name;
    storedPath = currentPresetPath;

    if (record != nullptr)
        storedTree = record->pointsTree;
}

// Serves the edit buttons, the sync toggle and the preset arrows. It goes by ID because the texts
// are ambiguous: "<" stands on both the shift button (ID "left") and the preset arrow (ID "<").
void KovaMod2_MpePanel::buttonClicked (juce::Button* b)
{
    const auto id = b->getComponentID();
    auto& field = getEnvPointsField();

    if (id == "rnd")
        field.randomizePoints();
    else if (id == "rst")
        field.resetToInitEnvelope();
    else if (id == "left" || id == "right")
        field.shiftPoints (id == "left");
    else if (id == "sync")
        showSpeedControlForSync();
    else if (id == "<" || id == ">")
        stepPreset (id == ">");
}

void KovaMod2_MpePanel::stepPreset (bool next)
{
    const auto index = adjacentPresetIndex (next, currentPresetPath);

    // Skips an index outside the list, as with an empty one. Otherwise the step acts like a menu
    // choice: index 2 is passed on as firstPresetId + 2.
    if (juce::isPositiveAndBelow (index, presetFileList.size()))
        handleMenuResult (firstPresetId + index, this);
}

void KovaMod2_MpePanel::showPresetMenu (juce::Button& presetButton)
{
    juce::PopupMenu menu;
    buildPresetMenu (menu);

    // Inside the editor, as the kit's menus are: no desktop window of its own in the host.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&presetButton)
                             .withParentComponent (findHostComponent (*this))
                             .withMinimumWidth ((int) (0.075f * (float) getWidth()))
                             .withStandardItemHeight ((int) (0.093f * (float) getHeight()))
                             .withMaximumNumColumns (16);

    // The call returns at once and the menu may outlive the panel or the button, so the callback
    // holds safe pointers and checks each. A result of 0 means that the menu was dismissed without
    // a choice.
    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<KovaMod2_MpePanel> (this),
                                  safeButton = juce::Component::SafePointer<juce::Button> (&presetButton)] (int result)
    {
        if (safeButton != nullptr)
            safeButton->setState (juce::Button::buttonNormal);

        if (safeThis != nullptr && result > 0)
            safeThis->handleMenuResult (result, safeThis.getComponent());
    });
}

void KovaMod2_MpePanel::valueChanged (juce::Value& v)
{
    if (! v.refersToSameSourceAs (trigger))
        return;

    const auto request = triggerRequest (trigger.getValue());

    if (request < 0)
        return;

    if (request == 0)
        getEnvPointsField().randomizePoints();
    else
        getEnvPointsField().resetToInitEnvelope();

    // Clears the request, because a Value reports only changes: without this, a second 0 in a row
    // would go unnoticed. The callback caused by -1 itself ends at the check for negative
    // requests.
    trigger = -1;
}

void KovaMod2_MpePanel::visibilityChanged()
{
    // Hiding a parent leaves a child's own visible flag alone, so the state is passed on
    // explicitly.
    envPanel.setVisible (isVisible());
}

void KovaMod2_MpePanel::paint (juce::Graphics& g)
{
    // The panel is declared opaque, so it has to cover its whole area.
    g.fillAll ((*themePalette)[schemeIndex + 5]);
}

// Works out all cells from the panel's size without moving any component. Fractions are cut to
// whole pixels, and sizes are mostly held at 0 or above for tiny panels. The numbers below follow
// a panel of 810 x 310.
void KovaMod2_MpePanel::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    const auto Wf = (float) W, Hf = (float) H;
    const auto pct = [] (float f, float size) { return (int) (f * size); };

    const auto m = pct (0.03f, Hf);
    // The envelope gets the height between a top margin of 9 and a bottom strip of 48: y = 9,
    // height 253, so B = 262.
    envArea = { 0, m, W, juce::jmax (juce::jmax (H - m, 0) - pct (0.155f, Hf), 0) };
    const auto B = envArea.getBottom();
    const auto b0 = juce::jmin (B, H);
    const auto hL = juce::jmax (H - B, 0);

    const auto g1 = juce::jmax (1, pct (0.02f, Hf)), g2 = juce::jmax (1, pct (0.016f, Hf));
    const auto lx = pct (0.02f, Wf);
    // The label starts the strip at x = 16, y = 267 with 74 x 33. The speed and sync cells follow
    // to its right with the same top and height, at x = 102 and x = 217.
    juce::Rectangle<int> label (lx, juce::jmin (B + 1, H - g1) + g2, juce::jmax (juce::jmax (W - 2 * lx, 0) - pct (0.87f, Wf), 0),
                                juce::jmax (juce::jmax (H - g1 - B - 1, 0) - 2 * g2, 0));

    speedArea = { label.getRight() + juce::jmax (1, pct (0.016f, Wf)), label.getY(), juce::jmax (pct (0.128f, Wf), 0),
                  label.getHeight() };
    syncArea = { speedArea.getRight() + juce::jmax (1, pct (0.015f, Wf)), speedArea.getY(),
                 juce::jmax (pct (0.5f, (float) speedArea.getWidth()), 0), speedArea.getHeight() };

    const auto gy = pct (0.035f, Hf);
    const juce::Rectangle<int> group (pct (0.75f, Wf), b0 + gy, juce::jmax (pct (0.23f, Wf), 0), juce::jmax (hL - 2 * gy, 0));
    const auto bw = juce::jmax (pct (0.248f, (float) group.getWidth()), 0);
    // Centres the four buttons in their group, sharing out the pixels lost to rounding: the group
    // is 186 wide, 4 x 46 = 184, so the row starts one pixel in, at 608.
    auto x = group.getX() + (group.getWidth() - 4 * bw) / 2;

    for (auto& cell : buttonAreas)
    {
        cell = { x, group.getY(), bw, group.getHeight() };
        x += bw;
    }

    // The preset bar fills what is left between the sync cell and the first edit button, so both
    // must be placed before it. Here it spans 281 to 595, and after the insets it is 304 x 32 at x
    // = 286, y = 267.
    const auto gap = juce::jmax (0.016f * Wf, 1.0f);
    const auto left = (float) syncArea.getRight() + gap, right = (float) buttonAreas[0].getX() - gap;
    presetArea = { juce::roundToInt (left), b0, juce::roundToInt (right - left), hL };
    const auto gx = juce::jmax (1, pct (0.018f, (float) presetArea.getWidth()));
    const auto gyBar = juce::jmax (1, pct (0.11f, (float) presetArea.getHeight()));
    presetArea = presetArea.reduced (gx, gyBar);
    presetArea.setHeight (presetArea.getHeight() - pct (0.18f, (float) presetArea.getHeight()));

    // Trimmed last, because the speed and sync cells take their height from the untrimmed label.
    labelArea = label.reduced (0, pct (0.12f, (float) label.getHeight()));
}

void KovaMod2_MpePanel::resized()
{
    layoutChildren();
    envPanel.setBounds (envArea);

    // Buttons and cells share the order of the enum: randomise, clear, shift left, shift right.
    for (size_t i = 0; i < editButtons.size(); ++i)
        editButtons[i]->setBounds (buttonAreas[i]);

    syncedSpeed.setBounds (speedArea);
    freeSpeed.setBounds (speedArea);
    speedLabel.setBounds (labelArea.reduced (0, (int) (0.1f * (float) labelArea.getHeight())));
    syncToggle.setBounds (syncArea);
    presetBar.setBounds (presetArea);
}
