/*
 * Draws a strip with one lit cell into an image and paints that image. A change of the position
 * value or new cells lead to renderCurrentPosition, which renders and then asks for a repaint. The
 * lock guards the cells and the image, which are read and replaced under it.
 */
#include "KovaQuilt2_ChainerPlayPosBar.h"

KovaQuilt2_ChainerPlayPosBar::KovaQuilt2_ChainerPlayPosBar (juce::Colour background, juce::Colour highlight,
                                                            juce::Value& position)
    : backgroundColour (background), highlightColour (highlight)
{
    positionValue.referTo (position);
    // Added after referTo, which would otherwise call the listener during construction.
    positionValue.addListener (this);
    setOpaque (true);
    setBufferedToImage (true);
}

KovaQuilt2_ChainerPlayPosBar::~KovaQuilt2_ChainerPlayPosBar()
{
    positionValue.removeListener (this);
}

void KovaQuilt2_ChainerPlayPosBar::setCellRects (const juce::Array<juce::Rectangle<int>>& cells)
{
    if (&cells != &cellRects)
    {
        const juce::ScopedLock sl (renderLock);
        cellRects = cells;
    }

    renderCurrentPosition();
}

void KovaQuilt2_ChainerPlayPosBar::valueChanged (juce::Value&)
{
    renderCurrentPosition();
}

void KovaQuilt2_ChainerPlayPosBar::renderCurrentPosition()
{
    // The engine's value arrives as its own change message; a rendering thread per step would
    // gain nothing for a strip this small, and one that failed to start would throw into the host.
    renderImage (juce::jlimit (-1, 15, positionValue.toString().getIntValue()));
    // Also discards the cached picture that setBufferedToImage keeps; without it the old step
    // would stay visible.
    repaint();
}

void KovaQuilt2_ChainerPlayPosBar::renderImage (int position)
{
    const juce::ScopedLock sl (renderLock);

    if (cellRects.isEmpty())
        return;

    juce::Image next (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    juce::Graphics g (next);
    g.fillAll (backgroundColour);

    if (position != -1)
    {
        g.setColour (highlightColour);
        // juce::Array returns an empty rectangle for an index past its end, so with fewer than 16
        // cells a high position lights nothing.
        g.fillRect (cellRects[juce::jlimit (0, 15, position)]);
    }

    // Replaces the handle instead of drawing into the old image, so a copy given out by
    // getRenderedImage keeps its content.
    image = next;
}

juce::Image KovaQuilt2_ChainerPlayPosBar::getRenderedImage() const
{
    const juce::ScopedLock sl (renderLock);
    return image;
}

void KovaQuilt2_ChainerPlayPosBar::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    const auto current = getRenderedImage();

    if (current.isValid())
        g.drawImage (current, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
