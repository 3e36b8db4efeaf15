/*
 * Asks a two-way question and passes the answer to the panel that raised it. Each button carries
 * its answer as a command ID, and a click runs through choose, which reports to the owner at most
 * once and then closes the enclosing call-out box. The layout depends only on the window's size;
 * resized stores it, and paint takes the font height from the stored text area.
 */
#include "gui/kit/KovaOverWritePresetWndw.h"

void setUpDialogButton (juce::Component& parent, juce::TextButton& button, const juce::String& text,
                        juce::LookAndFeel& look, juce::Colour off, juce::Colour on, juce::Colour textOff,
                        juce::Colour textOn)
{
    parent.addAndMakeVisible (button);
    button.setButtonText (text);
    // The button keeps only a pointer to the look, so it must be detached before the look goes
    // away.
    button.setLookAndFeel (&look);
    button.setOpaque (true);
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setColour (juce::TextButton::buttonColourId, off);
    button.setColour (juce::TextButton::textColourOffId, textOff);
    button.setColour (juce::TextButton::textColourOnId, textOn);
}

KovaOverWritePresetWndw::KovaOverWritePresetWndw (KovaStrata2_GuiBase* ownerPanel, juce::String question,
                                                  juce::Colour background, juce::Colour textCol,
                                                  juce::Colour buttonColour, juce::Colour buttonOnColour,
                                                  juce::Colour buttonTextOff, juce::Colour buttonTextOn)
    : text (std::move (question)),
      backgroundColour (background),
      textColour (textCol),
      owner (ownerPanel)
{
    const char* labels[] { "Overwrite", "Save as new" };

    for (int i = 0; i < 2; ++i)
    {
        auto& button = buttons[i];
        setUpDialogButton (*this, button, labels[i], *flatLook, buttonColour, buttonOnColour, buttonTextOff,
                           buttonTextOn);
        // With no command manager the ID triggers nothing and just stores the answer, so the order
        // of labels fixes what 0 and 1 mean.
        button.setCommandToTrigger (nullptr, i, false);
        button.onClick = [this, &button] { choose (&button); };
    }

    setOpaque (true);
}

KovaOverWritePresetWndw::~KovaOverWritePresetWndw()
{
    // Detaches the look while this window still holds flatLook.
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void KovaOverWritePresetWndw::choose (juce::Button* button)
{
    // The owner turns null if its panel is deleted while the box is open; the box is still
    // dismissed below.
    if (button != nullptr && ! answered && owner != nullptr)
    {
        // Set before the call, so a click handled during it cannot answer twice.
        answered = true;
        owner->handleOverwriteChoice (button->getCommandID());
    }

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

std::pair<juce::Rectangle<int>, std::array<juce::Rectangle<int>, 2>> KovaOverWritePresetWndw::computeLayout (int w,
                                                                                                             int h)
{
    // For 200 x 110, m is 16 and the text area 168 x 17 at y 23, so its bottom is 40, y0 is 41 and
    // rem is 68.
    const auto m = (int) ((float) h * 0.15f);
    const juce::Rectangle<int> textArea (m, (int) ((float) h * 0.21f), juce::jmax (0, w - 2 * m),
                                         juce::jmax (0, (int) ((float) h * 0.155f)));

    const auto textBottom = textArea.getBottom();
    const auto y0 = juce::jmin (textBottom + 1, h - 1);
    const auto rem = juce::jmax (0, h - 1 - (textBottom + 1));

    // With rem 68 and width 200, inset 17 and side 20 give an area 160 x 34 at y 58; taking 3 off
    // the top leaves 31 from y 61.
    const auto inset = (int) ((float) rem * 0.26f);
    const auto side = (int) ((float) w * 0.1f);
    juce::Rectangle<int> buttonArea (side, y0 + inset, juce::jmax (0, w - 2 * side), juce::jmax (0, rem - 2 * inset));
    buttonArea.removeFromTop (juce::jmin (buttonArea.getHeight(), (int) ((float) buttonArea.getHeight() * 0.1f)));

    // Width 160 gives bw 69: the buttons start at x 20 and x 111, with 22 between them.
    const auto bw = juce::jmax (0, (int) ((float) buttonArea.getWidth() * 0.435f));
    const std::array<juce::Rectangle<int>, 2> rects { buttonArea.withWidth (bw),
                                                      buttonArea.withX (buttonArea.getRight() - bw).withWidth (bw) };
    return { textArea, rects };
}

void KovaOverWritePresetWndw::resized()
{
    area = getLocalBounds();
    std::tie (textRect, buttonRects) = computeLayout (getWidth(), getHeight());

    for (size_t i = 0; i < buttonRects.size(); ++i)
        buttons[i].setBounds (buttonRects[i]);
}

void KovaOverWritePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (juce::Font ("SemiBold", 1.0f, juce::Font::plain).withPointHeight ((float) textRect.getHeight() * 0.91f));
    g.drawFittedText (text, textRect, juce::Justification::centred, 1, 0.1f);
}
