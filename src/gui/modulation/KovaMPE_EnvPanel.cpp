/*
 * Frames the envelope editor with a position bar above it and two help labels below. The bar's
 * timer polls a juce::Value, keeps the number it reads and repaints; paint() turns that number
 * into a filled width. In the panel, resized() first lets layoutChildren() compute four rectangles
 * from the panel's size and then gives them to the children. Colours set at construction are
 * replaced by refreshColours(), which also passes the base colour on to the field.
 */
#include "gui/modulation/KovaMPE_EnvPanel.h"

#include <cmath>

namespace
{
    constexpr int pollTimer = 0, pollIntervalMs = 40;
}

KovaMPE_PosBar::KovaMPE_PosBar()
{
    barColour = getBaseColour().brighter (0.5f).withAlpha ((juce::uint8) 127);
    setPaintingIsUnclipped (true);
    startTimer (pollTimer, pollIntervalMs);
}

KovaMPE_PosBar::~KovaMPE_PosBar()
{
    stopTimer (pollTimer);
}

void KovaMPE_PosBar::timerCallback (int timerId)
{
    // While the bar is hidden the last position read stays, until the first tick after it shows
    // again.
    if (timerId != pollTimer || ! isShowing())
        return;

    position = (float) positionValue.getValue().toString().getDoubleValue();
    repaint();
}

void KovaMPE_PosBar::resized()
{
    // Half a pixel stays free above and below: a bar 6 px high fills from 0.5 to 5.5.
    area = { 0.0f, 0.5f, (float) juce::jmax (getWidth(), 0), (float) juce::jmax (getHeight() - 1, 0) };
}

void KovaMPE_PosBar::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[schemeIndex + 5]);

    // A position that is not a number fills nothing.
    const auto right = area.getWidth() * (std::isfinite (position) ? position : 0.0f);
    // Painting is unclipped, so the fill has to stop at the bar's own edge: at 400 px wide,
    // position 0.25 fills 100 px and 1.5 is held at 400.
    g.setColour (barColour);
    g.fillRect (area.withRight (juce::jmin (right, area.getRight())));
}

//==============================================================================
KovaMPE_EnvPanel::KovaMPE_EnvPanel (MpeEnvParams* record)
    : field (record)
{
    addAndMakeVisible (field);
    addAndMakeVisible (posBar);
    posBar.toBack();
    setupLabel (helpLeft, "add break point = right click");
    setupLabel (helpRight, "break point -> curve point -> delete point = right click on it");
    setOpaque (true);
    setBufferedToImage (true);
}

KovaMPE_EnvPanel::~KovaMPE_EnvPanel()
{
    // Detaches the labels from the shared look before the members are destroyed.
    helpLeft.setLookAndFeel (nullptr);
    helpRight.setLookAndFeel (nullptr);
}

void KovaMPE_EnvPanel::setupLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&*labelLook);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setOpaque (true);
    label.setColour (juce::Label::backgroundColourId, (*themePalette)[schemeIndex + 5]);
    label.setColour (juce::Label::textColourId, getBaseColour().brighter (0.5f).withAlpha ((juce::uint8) 0xb3));
}

void KovaMPE_EnvPanel::layoutChildren()
{
    const auto W = (double) getWidth(), H = (double) getHeight();
    // The margin r follows the height on all four sides. For a 600 x 200 panel r is 10.2 and the
    // field area becomes x 10, y 15, 580 x 159; the labels then start at y 175, 24 px high, and
    // the bar takes y 5 to 10.
    const auto r = 0.051 * H;
    juce::Rectangle<double> a (r, r, juce::jmax (W - 2.0 * r, 0.0), juce::jmax (H - 2.0 * r, 0.0));
    a.removeFromTop (juce::jmin (a.getHeight(), juce::jmax (0.025 * H, 1.0)));
    a.removeFromBottom (juce::jmin (a.getHeight(), 0.08 * H));

    fieldArea = { juce::roundToInt (a.getX()), juce::roundToInt (a.getY()), juce::roundToInt (a.getWidth()),
                  juce::roundToInt (a.getHeight()) };

    const auto h = getHeight();
    const auto y0 = juce::jmin (fieldArea.getBottom() + 1, h - 1);
    const auto h0 = juce::jmax (h - 1 - y0, 0);
    leftArea = { fieldArea.getX(), y0, juce::jmax ((int) (0.34f * (float) fieldArea.getWidth()), 0), h0 };

    const auto x1 = leftArea.getRight() + 1, x2 = (int) (0.93f * (float) getWidth());
    rightArea = { juce::jmin (x1, x2), y0, juce::jmax (x2 - x1, 0), h0 };

    const auto s = juce::jmax (1, (int) (0.022f * (float) h));
    barArea = { fieldArea.getX(), juce::jmin (s, fieldArea.getY() - s) + 1, juce::jmax (fieldArea.getWidth(), 0),
                juce::jmax (juce::jmax (fieldArea.getY() - 2 * s, 0) - 2, 0) };
}

void KovaMPE_EnvPanel::resized()
{
    layoutChildren();
    // The 2 px inset leaves the panel's background visible as a border around the field.
    field.setBounds (fieldArea.getX() + 2, fieldArea.getY() + 2, juce::jmax (fieldArea.getWidth() - 4, 0),
                     juce::jmax (fieldArea.getHeight() - 4, 0));
    posBar.setBounds (barArea);
    helpLeft.setBounds (leftArea);
    helpRight.setBounds (rightArea);
}

void KovaMPE_EnvPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5]);
}

void KovaMPE_EnvPanel::refreshColours()
{
    field.setBaseColour (getBaseColour());
    posBar.setBarColour (getBaseColour().brighter (0.1f).withAlpha ((juce::uint8) 0xb3));

    for (auto* label : { &helpLeft, &helpRight })
    {
        label->setColour (juce::Label::backgroundColourId, (*themePalette)[schemeIndex + 5]);
        label->setColour (juce::Label::textColourId, getBaseColour().brighter (0.1f).withAlpha ((juce::uint8) 0xe6));
    }

    repaint();
}
