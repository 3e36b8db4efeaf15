/*
 * Draws the numbered step cells into a base image and keeps a second image in which the playing
 * step is filled; paint only copies that second one to the screen. A layout rebuilds the cells and
 * both images, while a position change redraws just the lit image from the existing base.
 * imageLock guards both images, because the lit one is also rendered on a worker thread.
 */
#include "gui/sequencers/steps/StepLedStrip.h"

#include <future>

#include "gui/sequencers/HexaColours.h"

StepLedStrip::StepLedStrip (juce::Value& enginePosition)
{
    position.referTo (enginePosition);
    position.addListener (this);
    setOpaque (true);
}

StepLedStrip::~StepLedStrip()
{
    position.removeListener (this);
}

juce::Image StepLedStrip::getLedImage() const
{
    const juce::ScopedLock sl (imageLock);
    return ledImage.createCopy();
}

void StepLedStrip::valueChanged (juce::Value&)
{
    if (isShowing())
        renderLedAndRepaint();
}

void StepLedStrip::renderLedAndRepaint()
{
    // -1 stands for no lit cell: -5 becomes -1 and lights nothing, while 20 becomes 15 and lights
    // the last cell.
    const auto step = juce::jlimit (-1, 15, position.toString().getIntValue());
    // The wait keeps this object and its cells unchanged while the worker reads them. Never call
    // this with imageLock held: renderLed takes the lock on the other thread, so both would block
    // for good.
    std::async (std::launch::async, [this, step] { renderLed (step); }).wait();
    repaint();
}

void StepLedStrip::resized()
{
    const auto H = getHeight();
    cells.clearQuick();

    // H = 20 gives cells at y 2 with height 18; for H below 2 the cell helper limits the negative
    // height to 0.
    for (int i = 0; i < stepgrid::numSteps; ++i)
        cells.add (stepgrid::cell (columns, i, juce::jmin (2, H), H - 2));

    renderBase();
    // Unclamped here: a position outside 0..15 lights nothing until the next change.
    renderLed (position.toString().getIntValue());
}

void StepLedStrip::renderBase()
{
    // Wide enough for the last cell: the cells start at column 0's x, not at 0.
    const auto right = cells.isEmpty() ? 0 : cells.getLast().getRight();
    juce::Image image (juce::Image::ARGB, juce::jmax (1, getWidth(), right), juce::jmax (1, getHeight()), true);

    {
        juce::Graphics g (image);
        g.fillAll (getBackgroundColour());
        g.setColour (frameColour);

        // Frames cells 0, 4, 8 and 12, the first step of each group of four.
        for (int i = 0; i < cells.size(); i += 4)
            g.drawRect (cells.getReference (i), 1);

        g.setColour (themePalette->scheme (53, schemeIndex));
        const auto height = cells.isEmpty() ? 0.1f : (float) cells.getReference (0).getHeight() * 0.89f;
        g.setFont (juce::Font ("SemiBold", "Bold", juce::jlimit (0.1f, 10000.0f, height)));

        for (int i = 0; i < cells.size(); ++i)
            g.drawFittedText (juce::String (i + 1), cells.getReference (i), juce::Justification::centred, 1, 0.3f);
    }

    // Locked only for the swap, since the drawing above worked on a local image.
    const juce::ScopedLock sl (imageLock);
    baseImage = image;
}

void StepLedStrip::renderLed (int step)
{
    const juce::ScopedLock sl (imageLock);

    if (! baseImage.isValid())
    {
        ledImage = {};
        return;
    }

    // A juce::Image shares its pixels when assigned, so filling a cell without this deep copy
    // would leave every past step lit in the base.
    auto image = baseImage.createCopy();

    if (juce::isPositiveAndBelow (step, cells.size()))
    {
        juce::Graphics g (image);
        g.setColour (getAccentColour().withAlpha ((juce::uint8) 204));
        g.fillRect (cells.getReference (step));
    }

    ledImage = image;
}

void StepLedStrip::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (imageLock);
    g.fillAll (getBackgroundColour());

    // Cells keep their column x inside the image, so with cell 0 at x 12 the image is drawn at -12
    // and that cell lands on the strip's left edge.
    if (ledImage.isValid())
        g.drawImageAt (ledImage, cells.isEmpty() ? 0 : -cells.getReference (0).getX(), 0);
}

void StepLedStrip::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    frameColour = hexa::darken (themePalette->scheme (53, schemeIndex), 0.6666667f);

    if (isShowing())
        renderLedAndRepaint();
}
