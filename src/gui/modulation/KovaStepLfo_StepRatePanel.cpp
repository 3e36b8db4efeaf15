/*
 * Keeps two controls per step, a note-value menu and a number box, stacked in the same column,
 * with the rate mode choosing which set is visible. Both sets are bound, stored and loaded
 * whatever the mode, so switching loses no value. Construction builds the default tree and styles
 * the controls; attach then binds them to parameters by id. writeState and readState move values
 * between controls and tree, and the mode itself is not part of that tree.
 */
#include "gui/modulation/KovaStepLfo_StepRatePanel.h"

#include "gui/kit/ParameterAttachments.h"
#include "gui/modulation/StepLfoPanelSupport.h"

namespace
{
    const juce::Identifier stepRateTreeType ("steprate");
    const juce::String stepRateMenuKey ("rate_mode1_step");
    const juce::String stepRateBoxKey ("rate_mode2_step");
    // This is a menu item id, not an index: 1 selects "Slave", whose parameter value is 0.
    constexpr int stepRateDefaultId = 1;
    constexpr double stepRateDefaultBox = 0.5;
    const juce::String stepRateTooltip ("Step Rate: Sets the LFO speed of each step");
}

KovaStepLfo_StepRatePanel::KovaStepLfo_StepRatePanel()
{
    createStateTree();

    for (auto& menu : rateMenus)
        setupMenu (menu);

    for (auto& box : rateBoxes)
        setupBox (box);

    // The setup calls made both sets visible, so the mode has to be applied once here to hide one
    // of them.
    applyRateMode();
    setOpaque (true);
    setTooltip (stepRateTooltip);
}

KovaStepLfo_StepRatePanel::~KovaStepLfo_StepRatePanel()
{
    for (auto& menu : rateMenus)
        menu.setLookAndFeel (nullptr);

    // The attachments go before the controls they listen to are destroyed.
    menuAttachments.clear();
    boxAttachments.clear();

    for (auto& box : rateBoxes)
        box.setLookAndFeel (nullptr);
}

juce::StringArray KovaStepLfo_StepRatePanel::getRateNames()
{
    // Sorted by length, with T for triplet and D for dotted: 1/32T lasts 1/48, 1/64D lasts 3/128
    // and 1/32 follows. Position matters more than text: "1/4" has index 13 and id 14, and trees
    // store the id, so inserting or moving an entry changes what stored settings mean.
    return { "Slave", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T",
             "1/16D", "1/8", "1/4T", "1/8D", "1/4", "1/2T", "1/4D", "1/2", "1/1T",
             "1/2D", "1/1", "2/1T", "1/1D", "2/1", "4/1T", "2/1D", "4/1" };
}

void KovaStepLfo_StepRatePanel::setupMenu (KovaComboBox& menu)
{
    const auto& palette = *themePalette;
    addAndMakeVisible (menu);
    menu.setName ("Step Rate Menu");
    menu.setLookAndFeel (&*menuLook);
    menu.setEditableText (false);
    menu.setJustificationType (juce::Justification::centredLeft);
    menu.setScrollWheelEnabled (true);
    menu.setColour (juce::ComboBox::backgroundColourId, palette[89]);
    menu.setColour (juce::ComboBox::textColourId, palette[89]);
    menu.setColour (juce::ComboBox::outlineColourId, getBaseColour());
    menu.setTooltip (stepRateTooltip);
    // Ids start at 1 because a ComboBox uses 0 for "nothing selected".
    menu.addItemList (getRateNames(), 1);
}

void KovaStepLfo_StepRatePanel::setupBox (juce::Slider& box)
{
    const auto& palette = *themePalette;
    addAndMakeVisible (box);
    box.setName ("stepratemode2");
    steplfo::styleNumberBox (box, *boxLook);
    // These limits also bound what readState accepts, as it asks the box for its minimum and
    // maximum.
    box.setRange (0.0, 1.0);
    box.setValue (stepRateDefaultBox, juce::dontSendNotification);
    // In velocity mode the speed of the mouse, not the distance, sets how far the value moves;
    // holding Ctrl or Alt swaps to the other mode.
    box.setVelocityBasedMode (true);
    box.setVelocityModeParameters (1.0, 1, 0.015, true,
                                   (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    box.setColour (juce::Slider::backgroundColourId, palette[89]);
    box.setColour (juce::Slider::textBoxOutlineColourId, getBaseColour().withAlpha ((juce::uint8) 0x59));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    box.setTooltip (stepRateTooltip);
}

void KovaStepLfo_StepRatePanel::attach (juce::AudioProcessorValueTreeState& state, const juce::String& menuId,
                                        const juce::String& boxId)
{
    // Old bindings are removed first, so a second call with other ids does not leave a control
    // tied to two parameters.
    menuAttachments.clear();
    boxAttachments.clear();

    for (int i = 0; i < numSteps; ++i)
    {
        const auto step = juce::String (i + 1);
        auto& menu = rateMenus[(size_t) i];
        auto& box = rateBoxes[(size_t) i];

        if (auto a = makeAttachmentIfPresent<KovaComboBoxAttachment> (state, menuId + step, menu))
            menuAttachments.add (a.release());

        // The component ID is set even when the state has no such parameter and the menu stays
        // unbound.
        menu.setComponentID (menuId + step);

        if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, boxId + step, box))
            boxAttachments.add (a.release());

        box.setComponentID (boxId + step);
    }
}

// Changes visibility only; the hidden set keeps its values and bindings.
void KovaStepLfo_StepRatePanel::applyRateMode()
{
    for (auto& menu : rateMenus)
        menu.setVisible (rateMode == 0);

    for (auto& box : rateBoxes)
        box.setVisible (rateMode == 1);
}

void KovaStepLfo_StepRatePanel::setRateMode (int mode)
{
    // Any value but 1 selects the menus, so 2 or -1 ends up as mode 0.
    const auto newMode = mode == 1 ? 1 : 0;

    if (newMode == rateMode)
        return;

    rateMode = newMode;
    applyRateMode();
}

// The returned tree shares its data with the member, so a change made through one shows in the
// other.
juce::ValueTree KovaStepLfo_StepRatePanel::createStateTree()
{
    stateTree = juce::ValueTree (stepRateTreeType);

    for (int i = 1; i <= numSteps; ++i)
    {
        stateTree.setProperty (stepRateMenuKey + juce::String (i), (double) stepRateDefaultId, nullptr);
        stateTree.setProperty (stepRateBoxKey + juce::String (i), stepRateDefaultBox, nullptr);
    }

    return stateTree;
}

// Stores both sets, including the hidden one. A menu with nothing selected writes id 0, which lies
// outside the range readState accepts and comes back as 1, "Slave".
void KovaStepLfo_StepRatePanel::writeState()
{
    if (! stateTree.isValid())
        createStateTree();

    for (int i = 0; i < numSteps; ++i)
    {
        const auto step = juce::String (i + 1);
        stateTree.setProperty (stepRateMenuKey + step, rateMenus[(size_t) i].getSelectedId(), nullptr);
        stateTree.setProperty (stepRateBoxKey + step, rateBoxes[(size_t) i].getValue(), nullptr);
    }
}

void KovaStepLfo_StepRatePanel::readState (const juce::ValueTree& tree)
{
    // The member now shares data with the caller's tree, and a later writeState changes both. If
    // the tree is invalid the controls stay as they are, and writeState creates a new tree when
    // next called.
    stateTree = tree;

    if (! stateTree.isValid())
        return;

    for (int i = 0; i < numSteps; ++i)
    {
        const auto step = juce::String (i + 1);
        auto& menu = rateMenus[(size_t) i];
        auto& box = rateBoxes[(size_t) i];

        // The upper limit is the menu's own item count, 26, so it follows the list. The cast below
        // cuts off a fraction: 14.6 selects id 14.
        const auto id = steplfo::readNumber (stateTree, stepRateMenuKey + step, 1.0, (double) menu.getNumItems(),
                                                  (double) stepRateDefaultId);
        menu.setSelectedId ((int) id, juce::sendNotificationSync);

        // Notifying synchronously carries the loaded value to a bound parameter at once.
        box.setValue (steplfo::readNumber (stateTree, stepRateBoxKey + step, box.getMinimum(), box.getMaximum(),
                                                stepRateDefaultBox),
                      juce::sendNotificationSync);
    }
}

void KovaStepLfo_StepRatePanel::paint (juce::Graphics& g)
{
    // The panel is declared opaque, so it must fill its whole area itself.
    g.fillAll ((*themePalette)[89]);
}

void KovaStepLfo_StepRatePanel::resized()
{
    // When no columns are available the controls keep their old bounds. Menu and box share a
    // column, which works because the mode shows one of them at a time.
    if (const auto columns = steplfo::rowColumns (*this))
    {
        for (size_t i = 0; i < columns->size(); ++i)
        {
            rateMenus[i].setBounds ((*columns)[i]);
            rateBoxes[i].setBounds ((*columns)[i]);
        }
    }
}

// The controls hold copies of the colours, so each has to be given the new ones when the palette
// or base colour changes.
void KovaStepLfo_StepRatePanel::refreshColours()
{
    const auto& palette = *themePalette;
    const auto base = getBaseColour();

    for (auto& menu : rateMenus)
    {
        menu.setColour (juce::ComboBox::backgroundColourId, palette[89]);
        menu.setColour (juce::ComboBox::textColourId, palette[89]);
        menu.setColour (juce::ComboBox::outlineColourId, base);
    }

    for (auto& box : rateBoxes)
    {
        box.setColour (juce::Slider::backgroundColourId, palette[89]);
        box.setColour (juce::Slider::textBoxOutlineColourId, base.withAlpha ((juce::uint8) 0x59));
        box.setColour (juce::Slider::textBoxTextColourId, base);
    }
}
