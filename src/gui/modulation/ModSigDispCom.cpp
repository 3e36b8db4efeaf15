/*
 * Keeps a level from 0 to 1 and shows it as a horizontal bar. A changed level is stored, rendered
 * into a new image and then shown by a repaint, so painting works out no bar of its own. One lock
 * guards the image for rendering, copying and painting.
 */
#include "gui/modulation/ModSigDispCom.h"

#include "gui/modulation/ModPanelSupport.h"

ModSigDispCom::ModSigDispCom()
{
    setOpaque (true);
    setBufferedToImage (true);
}

ModSigDispCom::~ModSigDispCom() = default;

void ModSigDispCom::setLevel (float x)
{
    if (x == level)
        return;

    level = juce::jlimit (0.0f, 1.0f, x);
    renderImage();
    repaint();
}

void ModSigDispCom::renderImage()
{
    const juce::ScopedLock sl (renderLock);

    juce::Image next (juce::Image::RGB, juce::jmax (getWidth(), 1), juce::jmax (getHeight(), 1), true);
    juce::Graphics g (next);
    g.fillAll (backgroundColour);
    g.fillAll (modpanel::scaled (barColour, 0.625f).withAlpha ((juce::uint8) 0x19));
    g.setColour (modpanel::lightened (barColour, 0.8333333f).withAlpha ((juce::uint8) 0xb3));
    // With a width of 200 and a level of 0.25 the fill is 50 wide.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() * level, (float) getHeight()));
    image = next;
}

juce::Image ModSigDispCom::getRenderedImage() const
{
    const juce::ScopedLock sl (renderLock);
    return image;
}

void ModSigDispCom::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (renderLock);
    g.fillAll (backgroundColour);

    // The image keeps the size it was rendered at, so after a resize it is stretched until the
    // next render.
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
