/*
 * Paints in layers: background colour and drawBackground go under the child components, captions
 * and drawOver above them.
 */
#include "GalleryPage.h"

Stage::Stage (int width, int height, juce::Colour bg) : background (bg)
{
    setSize (width, height);
}

void Stage::paint (juce::Graphics& g)
{
    g.fillAll (background);

    if (drawBackground)
        drawBackground (g);
}

void Stage::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffcccccc));
    g.setFont (juce::Font ("Medium", 12.0f, juce::Font::plain));

    // Long captions stay on one line and are squeezed to half width at most.
    for (const auto& [text, area] : captions)
        g.drawFittedText (text, area, juce::Justification::centredTop, 1, 0.5f);

    if (drawOver)
        drawOver (g);
}
