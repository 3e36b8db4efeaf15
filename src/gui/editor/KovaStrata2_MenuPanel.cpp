/*
 * Builds the menu bar from a table of button set-ups, lays it out in one row and turns clicks into
 * calls on the parent editor. The bar holds no pointer to the editor but looks it up on each
 * click, and does nothing when there is none. The preset button doubles as the preset name
 * display, fed by a bound Value. The bottom button instead writes the layout choice into the UI
 * state tree, which the main panel reads when it lays itself out.
 */
#include "gui/editor/KovaStrata2_MenuPanel.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/KovaMainMenuHandler.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

namespace
{
    // One table row per button, matched by position: row i configures buttons[i], so the rows and
    // the button indices must keep the same order.
    struct ButtonSetUp
    {
        const char* text;
        const char* id;
        const char* tooltip;
        // Flags for the sides on which the button joins a neighbour; 0 leaves it standing alone.
        int edges;
    };

    constexpr int left = juce::Button::ConnectedOnLeft, right = juce::Button::ConnectedOnRight;

    // In creation (and stacking) order; the edges join [ver | Free | Menu], [Preset .. Save As],
    // [Undo | Redo] and [Bottom].
    const ButtonSetUp buttonSetUps[] {
        { "ver 1.0.24",  "",             "",                               right },
        { "Free",        "",             "",                               left | right },
        { "Menu",        "menu",         "Menu",                           left },
        { "Preset",      "preset",       "Preset",                         right },
        { "<",           "preset_left",  "Preset Change Arrow",            left | right },
        { ">",           "preset_right", "Preset Change Arrow",            left | right },
        { "Save",        "save",         "Overwrites the existing preset", left | right },
        { "Save As",     "saveas",       "Saves as a new preset",          left },
        { "Undo",        "undo",         "Undo",                           right },
        { "Redo",        "redo",         "Redo",                           left },
        { "Bottom",      "",             "Show/hide bottom panel",         0 },
    };

    /** Width factors of the buttons after the version button, relative to its width. */
    constexpr float widthFactors[] { 1.2f, 0.45f, 3.0f, 0.285f, 0.285f, 0.69f, 0.89f, 0.6f, 0.6f, 0.38f };
}

KovaStrata2_MenuPanel::KovaStrata2_MenuPanel (juce::ValueTree uiState)
    : uiStateTree (std::move (uiState))
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        const auto& setUp = buttonSetUps[i];
        setUpButton (button);
        button.setButtonText (setUp.text);
        button.setComponentID (setUp.id);
        button.setTooltip (setUp.tooltip);
        button.setConnectedEdges (setUp.edges);
    }

    // The version and edition only show; clicks pass through them.
    buttons[version].setInterceptsMouseClicks (false, false);
    buttons[edition].setInterceptsMouseClicks (false, false);

    // The handlers find the editor at click time because the bar has no parent yet while it is
    // being constructed.
    buttons[menu].onClick = [this] { openMainMenu(); };
    buttons[preset].onClick = [this]
    {
        if (auto* editor = findParentEditor (this))
            editor->showPresetMenu (buttons[preset]);
    };
    buttons[previous].onClick = [this]
    {
        if (auto* editor = findParentEditor (this))
            editor->stepPreset (false);
    };
    buttons[next].onClick = [this]
    {
        if (auto* editor = findParentEditor (this))
            editor->stepPreset (true);
    };
    buttons[save].onClick = [this] { confirmSave(); };
    buttons[saveAs].onClick = [this] { runCommand (KovaMainMenuHandler::saveAsCommand); };
    buttons[undo].onClick = [this]
    {
        if (auto* editor = findParentEditor (this))
            editor->getProcessor().undo();
    };
    buttons[redo].onClick = [this]
    {
        if (auto* editor = findParentEditor (this))
            editor->getProcessor().redo();
    };

    auto& bottomButton = buttons[bottom];
    // The toggle state flips before onClick runs, so toggleBottomPanel already reads the new
    // state.
    bottomButton.setClickingTogglesState (true);
    // Shows the stored choice without a notification, as nothing has to be laid out again for it.
    bottomButton.setToggleState (KovaStrata2_MainPanel::readBottomPanel (uiStateTree) == 1, juce::dontSendNotification);
    bottomButton.onClick = [this] { toggleBottomPanel(); };

    setUpLabel (productLabel, "KOVA-Strata2 free");
    setUpLabel (makerLabel, "KOVA-Plugins");
    setOpaque (true);
}

KovaStrata2_MenuPanel::~KovaStrata2_MenuPanel()
{
    presetNameValue.removeListener (this);

    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);

    productLabel.setLookAndFeel (nullptr);
    makerLabel.setLookAndFeel (nullptr);

    // An open question outlives the bar (the modal manager deletes it later), but not its look.
    if (saveQuestion != nullptr)
        saveQuestion->setLookAndFeel (nullptr);
}

void KovaStrata2_MenuPanel::setUpButton (juce::TextButton& button)
{
    const auto barColour = (*themePalette)[1];
    addAndMakeVisible (button);
    button.setLookAndFeel (buttonLook);
    button.setColour (juce::TextButton::buttonColourId, barColour);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffbbbbbb));
    // Text on a lit button is the bar colour at half brightness with alpha unchanged, so a red of
    // 32 becomes 16; it stands dark on the light "on" colour.
    button.setColour (juce::TextButton::textColourOnId,
                      juce::Colour ((juce::uint8) (barColour.getRed() / 2), (juce::uint8) (barColour.getGreen() / 2),
                                    (juce::uint8) (barColour.getBlue() / 2), barColour.getAlpha()));
    button.setOpaque (true);
}

void KovaStrata2_MenuPanel::setUpLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (labelLook);
    label.setEditable (false);
    label.setWantsKeyboardFocus (false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::backgroundColourId, (*themePalette)[1]);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));
    label.setOpaque (true);
}

void KovaStrata2_MenuPanel::bindPresetName (const juce::Value& source)
{
    // The listener is off while the value is pointed at its new source. It hears only later
    // changes, so valueChanged is called once by hand to show the present name.
    presetNameValue.removeListener (this);
    presetNameValue.referTo (source);
    presetNameValue.addListener (this);
    valueChanged (presetNameValue);
}

void KovaStrata2_MenuPanel::valueChanged (juce::Value&)
{
    const auto name = presetNameValue.toString();

    // An empty name leaves the button's text alone, so it keeps "Preset" or the last name shown.
    if (name.isNotEmpty())
        buttons[preset].setButtonText (name);
}

void KovaStrata2_MenuPanel::runCommand (int commandId)
{
    if (auto* editor = findParentEditor (this))
        editor->handleMenuCommand (commandId);
}

void KovaStrata2_MenuPanel::handleOverwriteChoice (int choice)
{
    // Choice 0 overwrites and 1 saves under a new name; any other value does nothing, so the
    // preset stays as it was.
    if (choice == 0)
        runCommand (KovaMainMenuHandler::saveCommand);
    else if (choice == 1)
        runCommand (KovaMainMenuHandler::saveAsCommand);
}

void KovaStrata2_MenuPanel::confirmSave()
{
    // The question is kept because it borrows buttonLook, which belongs to this bar; the
    // destructor uses the pointer to take the look off again. It may be null, in which case there
    // is nothing to style.
    saveQuestion = confirmOverwrite (buttons[save]);

    if (saveQuestion != nullptr)
        saveQuestion->setLookAndFeel (buttonLook);
}

void KovaStrata2_MenuPanel::openMainMenu()
{
    if (auto* editor = findParentEditor (this))
        editor->showMainMenu (buttons[menu]);
}

void KovaStrata2_MenuPanel::toggleBottomPanel()
{
    auto* editor = findParentEditor (this);

    if (editor == nullptr)
        return;

    // The property must be written before layoutForBottomPanel, since the main panel picks its
    // layout from it. The null undo manager keeps the switch out of the undo history.
    uiStateTree.setProperty ("bottompanel", buttons[bottom].getToggleState() ? 1 : 0, nullptr);
    editor->setResizableCorner (editor->getProcessor().resizeCorner);
    editor->layoutForBottomPanel();
}

void KovaStrata2_MenuPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[1]);
}

void KovaStrata2_MenuPanel::resized()
{
    // Must come first: it fills the rectangles used below and places the bottom button itself,
    // which is why the loop stops before that button.
    layoutChildren();
    productLabel.setBounds (productLabelRect);
    makerLabel.setBounds (makerLabelRect);

    for (int i = 0; i < (int) bottom; ++i)
        buttons[(size_t) i].setBounds (layoutRects[i]);
}

void KovaStrata2_MenuPanel::refreshColours()
{
    repaint();
}

void KovaStrata2_MenuPanel::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    const auto margin = juce::jmax (2, (int) ((float) W * 0.006f));
    const auto gap = juce::jmax (2, (int) ((float) W * 0.005f));
    // Capping top at H - 2 keeps rowH from going negative in a very low bar. With H = 30, top is 4
    // and rowH 24.
    const auto top = juce::jmin (H - 2, (int) ((float) H * 0.15f));
    const auto rowH = H - 2 - top;

    // With W = 1020 the margin is 6, the gap 5 and avail 1008; the product label takes 147, so x
    // starts at 158 with rem = 856.
    const auto avail = juce::jmax (0, W - 2 * margin);
    productLabelRect = { margin, top, juce::jmin (avail, (int) ((float) W * 0.145f)), rowH };

    auto g = juce::jmin (avail - productLabelRect.getWidth(), gap);
    auto x = margin + productLabelRect.getWidth() + g;
    auto rem = avail - productLabelRect.getWidth() - g;

    // Cuts the next piece off the left of the free width and moves x and rem past it and its gap.
    // Both are capped at rem, so when the width runs out later pieces shrink to zero instead of
    // passing the right margin.
    const auto place = [&] (int wanted)
    {
        const auto w = juce::jmin (rem, wanted);
        const juce::Rectangle<int> r (x, top, w, rowH);
        g = juce::jmin (rem - w, gap);
        x += w + g;
        rem -= w + g;
        return r;
    };

    layoutRects.clearQuick();
    // The version button's width is the unit for all the others. With rem = 856, w0 is 77, so
    // "Free" gets 92 and "Preset" 231.
    const auto w0 = juce::jmin (rem, (int) ((float) rem * 0.09f));
    layoutRects.add (place (w0));

    // Stops one factor short, as the last one is used for the bottom button below. That leaves ten
    // rectangles, one for each button before it.
    for (size_t i = 0; i + 1 < std::size (widthFactors); ++i)
        layoutRects.add (place ((int) ((float) w0 * widthFactors[i])));

    buttons[bottom].setBounds (place ((int) ((float) w0 * widthFactors[std::size (widthFactors) - 1])));
    // The maker label takes whatever remains. In the example that is 83 pixels from x = 931,
    // ending at 1014, exactly the right margin.
    makerLabelRect = { x, top, rem, rowH };
}
