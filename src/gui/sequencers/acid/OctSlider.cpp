/*
 * Turns a slider into five clickable cells. resized() computes the cell rectangles, cellAt() maps
 * a pointer position to a cell for both hovering and pressing, and paint() maps the current value
 * back to a cell through cellForValue(). The selection is not stored apart from the slider value,
 * so a change from a bound parameter shows up the same way as a click.
 */
#include "gui/sequencers/acid/OctSlider.h"

#include "gui/sequencers/HexaColours.h"

OctSlider::OctSlider()
{
    // Unbound, the slider would keep the framework's 0..10 and clamp -2 and -1 to 0.
    setRange (-2.0, 2.0, 1.0);
    setValue (0.0, juce::dontSendNotification);
}

int OctSlider::cellAt (juce::Point<float> p) const
{
    // A rectangle excludes its right and bottom edges, so a point on a shared border belongs to
    // the cell on the right.
    for (int k = 0; k < cells.size(); ++k)
        if (cells.getReference (k).contains (p))
            return k;

    return -1;
}

int OctSlider::cellForValue (double v)
{
    // -2 maps to cell 0, 0 to cell 2 and +2 to cell 4. The limit keeps the index valid for values
    // outside the range: 3 would give 5 and becomes 4.
    return juce::jlimit (0, 4, (int) (v + 2.0));
}

void OctSlider::mouseEnter (const juce::MouseEvent& e)
{
    mouseOver = true;
    hovered = cellAt (e.position);
    repaint();
}

void OctSlider::mouseMove (const juce::MouseEvent& e)
{
    if (! isMouseOver (false))
        return;

    mouseOver = true;
    hovered = cellAt (e.position);
    repaint();
}

void OctSlider::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    hovered = -1;
    repaint();
}

void OctSlider::mouseDown (const juce::MouseEvent& e)
{
    // The press alone selects; the slider's own press, drag and bubble never run.
    const auto k = cellAt (e.position);

    // The inverse of cellForValue(): cell 0 sets -2 and cell 4 sets +2. The notification is what
    // lets listeners, such as a parameter attachment, hear of the press.
    if (k >= 0)
        setValue (juce::jlimit (-2, 2, k - 2), juce::sendNotification);
}

void OctSlider::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto c = W * 0.2f;
    auto x = (W - 5.0f * c) * 0.5f;

    cells.clearQuick();

    // The cell count must match the size of inset, which paint() indexes by cell.
    for (int k = 0; k < 5; ++k)
    {
        cells.add ({ x, 0.0f, juce::jmax (c, 0.0f), H });
        x += juce::jmax (c, 0.0f);
    }

    // The outer cells are drawn shortest, the centre cell full height.
    inset = { 0.2f * H, 0.1f * H, 0.0f, 0.1f * H, 0.2f * H };
}

void OctSlider::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    const auto selected = cellForValue (getValue());

    for (int k = 0; k < cells.size(); ++k)
    {
        const auto& r = cells.getReference (k);
        const auto t = inset[(size_t) k];
        // Half a pixel is left free on both sides, and the inset applies at top and bottom: at H =
        // 20 an outer cell has t = 4 and is drawn 12 high.
        const juce::Rectangle<float> box (r.getX() + 0.5f, r.getY() + t, juce::jmax (r.getWidth() - 1.0f, 0.0f),
                                          juce::jmax (r.getHeight() - 2.0f * t, 0.0f));

        if (k == selected)
        {
            g.setColour (findColour (thumbColourId));
            g.fillRect (box);
            continue;
        }

        g.setColour (findColour (rotarySliderFillColourId));
        g.fillRect (box);
        g.setColour (findColour (rotarySliderOutlineColourId));
        g.drawRect (box, 1.0f);
    }

    // The check rejects -1, the value for no cell. The frame follows the full cell, so it stands
    // taller than the shortened outer boxes.
    if (mouseOver && juce::isPositiveAndBelow (hovered, cells.size()))
    {
        g.setColour (hexa::darken (findColour (thumbColourId), 0.6666667f).withAlpha ((juce::uint8) 179));
        g.drawRect (cells.getReference (hovered), 2.0f);
    }
}
