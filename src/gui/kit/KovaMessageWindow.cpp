/*
 * Draws a centred message on a coloured bar inside a black frame. Sizing the window computes both
 * areas and painting only reads them, so until a size is set there is no bar or text to show. A
 * click hides the window held in the host's slot.
 */
#include "gui/kit/KovaMessageWindow.h"

#include "gui/kit/KitHost.h"

KovaMessageWindow::KovaMessageWindow (juce::String text, juce::Colour bar, juce::Colour textCol, juce::Colour c3,
                                      juce::Colour c4, juce::Colour c5, juce::Colour c6)
    : message (std::move (text)),
      barColour (bar.getARGB()),
      textColour (textCol.getARGB()),
      furtherColours { c3.getARGB(), c4.getARGB(), c5.getARGB(), c6.getARGB() }
{
    setOpaque (true);
}

std::pair<juce::Rectangle<int>, juce::Rectangle<int>> KovaMessageWindow::computeAreas (int w, int h)
{
    // For 720 x 210, d1 is 73 (from 73.5) and the bar 574 x 64; d2 is then 9 (from 9.6), leaving
    // text of 556 x 46, cut to 42 high by the 4 taken off the bottom.
    const auto d1 = (int) (0.35 * h);
    const juce::Rectangle<int> bar (d1, d1, juce::jmax (0, w - 2 * d1), juce::jmax (0, h - 2 * d1));

    const auto d2 = (int) (0.15 * bar.getHeight());
    juce::Rectangle<int> text (bar.getX() + d2, bar.getY() + d2, juce::jmax (0, bar.getWidth() - 2 * d2),
                               juce::jmax (0, bar.getHeight() - 2 * d2));
    text.removeFromBottom ((int) (0.1 * text.getHeight()));

    return { bar, text };
}

void KovaMessageWindow::resized()
{
    std::tie (barArea, textArea) = computeAreas (getWidth(), getHeight());
}

void KovaMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    g.setColour (juce::Colour (barColour));
    g.fillRect (barArea);

    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("SemiBold", 1.0f, juce::Font::bold).withPointHeight (0.16f * (float) textArea.getHeight()));
    g.drawFittedText (message, textArea, juce::Justification::centred, 10, 0.1f);
}

void KovaMessageWindow::mouseDown (const juce::MouseEvent&)
{
    if (auto* host = findParentComponentOfClass<KitHost>())
    {
        // The host's slot decides what is hidden, which need not be the instance that was clicked.
        if (auto* window = host->getMessageWindow())
        {
            window->setVisible (false);
            window->toBack();
        }
    }
}
