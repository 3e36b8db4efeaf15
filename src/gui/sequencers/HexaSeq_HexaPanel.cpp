/*
 * Arranges pitch knobs as a hexagon around a centre knob, with a numbered badge under each and a
 * light that jumps to the badge of the playing step. A resize computes the cell and badge
 * rectangles and then renders lines, rings and numbers into a cached image, which paint draws
 * behind the child components. The step arrives through a Value shared with the engine, whose
 * changes move the light. The random button asks the panel for new pitches, and the panel passes
 * the request to the processor found through its parents.
 */
#include "gui/sequencers/HexaSeq_HexaPanel.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/kit/PanelHost.h"
#include "gui/kit/laf/KitButtonDrawing.h"
#include "gui/sequencers/HexaColours.h"
#include "gui/sequencers/KovaQuilt2_HexaPanel.h"

namespace
{
    /** Each of x, y, width and height taken to the nearest integer on its own. */
    juce::Rectangle<int> nearest (juce::Rectangle<float> r)
    {
        // Position and size round separately, so a right edge can differ from the rounded true
        // edge: x 10.4 with width 20.4 ends at 30, though 30.8 is nearer to 31.
        return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getWidth()),
                 juce::roundToInt (r.getHeight()) };
    }

    constexpr juce::uint32 ledColour = 0xfffff352;
}

void HexaSeq_HexaPanel::KovaRndRstButton::mouseDown (const juce::MouseEvent&)
{
    // The button's own press handling is skipped on purpose: no pressed look, no click.
    if (auto* display = findParentComponentOfClass<HexaSeq_HexaPanel>())
        display->randomizeHexaPitches (juce::ModifierKeys::currentModifiers.isRightButtonDown() ? 1 : 0);
}

//==============================================================================
HexaSeq_HexaPanel::HexaSeq_HexaPanel (juce::Value& enginePosition)
{
    for (auto& knob : knobs)
    {
        addAndMakeVisible (knob);
        knob.setKnobName ("Pitch");
        knob.getMainKnob().setLookAndFeel (&hexaKnobLaf.get());
        knob.getMainKnob().getProperties().set ("Pitch", "C");
    }

    addAndMakeVisible (stepLed);
    stepLed.setLookAndFeel (&stepLedLaf.get());
    stepLed.setEditable (false);
    // Clicks go through the light to whatever lies under it.
    stepLed.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (randomButton);
    randomButton.setButtonText ("R");
    randomButton.setLookAndFeel (&rcButtonLaf.get());
    randomButton.setTooltip ("Left-click = randomize pitch values.  Right-click = initialize pitch values");
    randomButton.setOpaque (true);

    setOpaque (true);

    // The listener is added after the switch to the engine's value, so the switch itself causes no
    // callback.
    position.referTo (enginePosition);
    position.addListener (this);
}

HexaSeq_HexaPanel::~HexaSeq_HexaPanel()
{
    // Listening stops first, so no step change can reach a panel that is being taken apart.
    position.removeListener (this);
    randomButton.setLookAndFeel (nullptr);
    stepLed.setLookAndFeel (nullptr);
}

void HexaSeq_HexaPanel::updatePitchNames()
{
    for (auto& knob : knobs)
        knob.updatePitchName();
}

void HexaSeq_HexaPanel::randomizeHexaPitches (int mode)
{
    auto* sequencerPanel = findParentComponentOfClass<KovaQuilt2_HexaPanel>();
    auto* host = sequencerPanel != nullptr ? sequencerPanel->findParentComponentOfClass<PanelHost>() : nullptr;

    // Outside a sequencer panel within a PanelHost there is no processor to ask, and the click
    // does nothing.
    if (host == nullptr)
        return;

    // One action of the user's, however many pitches and slots it sets. The host parameters move
    // the knobs back through their attachments.
    auto& processor = host->getProcessor();
    const KovaUserAction action (&processor);
    processor.randomizeHexaPitchParameters (mode);
}

juce::Image HexaSeq_HexaPanel::getCachedImage() const
{
    // The returned Image shares its pixels with the cache. A new render replaces the cached image
    // instead of drawing into it, so a caller's copy stays as it was.
    const juce::ScopedLock sl (imageLock);
    return cachedImage;
}

//==============================================================================
void HexaSeq_HexaPanel::valueChanged (juce::Value&)
{
    // A change that arrives while the panel is hidden is dropped; the light stays where it was
    // until a change arrives while the panel shows.
    if (! isShowing())
        return;

    // Text that is not a number reads as 0, the centre.
    const auto p = position.toString().getIntValue();

    // -1 means no step: the light's text turns transparent and its bounds stay.
    if (p == -1)
    {
        stepLed.setColour (juce::Label::textColourId, juce::Colour (0x00000000));
        return;
    }

    stepLed.setColour (juce::Label::textColourId, juce::Colour (ledColour));
    // A position past the last cell lands on the last one, and one below -1 on the centre. Before
    // the first layout there are no badges, and the light gets empty bounds.
    const auto cell = juce::jlimit (0, numCells - 1, p);
    stepLed.setBounds (cell < badgeRects.size() ? nearest (badgeRects[cell]) : juce::Rectangle<int>());
}

void HexaSeq_HexaPanel::applyColourScheme()
{
    const auto background = themePalette->scheme (9, schemeIndex);
    backgroundColour = background.getARGB();

    for (auto& knob : knobs)
    {
        knob.setModKnobOutlineColour (themePalette->scheme (25, schemeIndex));
        knob.setBackgroundColour (background);
        // The index is handed over first, so that the knob's own pass runs with the new scheme.
        knob.schemeIndex = schemeIndex;
        knob.applyColourScheme();
    }

    randomButton.setColour (juce::TextButton::buttonOnColourId, getAccentColour());
    randomButton.setColour (juce::TextButton::buttonColourId, background);
    randomButton.setColour (juce::TextButton::textColourOffId, themePalette->scheme (57, schemeIndex));
    randomButton.setColour (juce::TextButton::textColourOnId, getAccentColour());
    // The cached image keeps its colours until the next resize.
    repaint();
}

//==============================================================================
void HexaSeq_HexaPanel::resized()
{
    // The order matters: renderHexagon also reads the badge rectangles, which layOutCells fills.
    layOutCells ((float) getWidth(), (float) getHeight());
    renderHexagon (cellRects);
}

void HexaSeq_HexaPanel::layOutCells (float w, float h)
{
    const auto side = w * 0.25f;
    const auto half = side * 0.5f;
    // Rows are m apart; the side cells sit e from the centre, taken from the height.
    const auto m = 0.16f * juce::jmax (0.0f, h - 2.0f * (h * 0.01f));
    const auto e = h * 0.333333f;
    const auto cx = w * 0.5f, cy = h * 0.5f;

    // Cell 0 is the centre and the others follow clockwise from the top. Knobs, badges and step
    // positions share this index, so a new order here would move all three. At 300 by 300, m is
    // 47.04 and e is 100: cell 1 is centred at (150, 55.92) and cell 2 at (250, 102.96).
    const juce::Point<float> centres[numCells] = { { cx, cy },          { cx, cy - 2.0f * m }, { cx + e, cy - m },
                                                   { cx + e, cy + m },  { cx, cy + 2.0f * m }, { cx - e, cy + m },
                                                   { cx - e, cy - m } };
    cellRects.clearQuick();

    for (const auto& c : centres)
        cellRects.add ({ c.x - half, c.y - half, side, side });

    const auto& cell0 = cellRects.getReference (0);
    // A cell of 75 gives an inset of 3 on each side, so its knob is 69 wide.
    const auto inset = juce::jmax (1, (int) ((float) juce::roundToInt (cell0.getHeight()) * 0.05f));
    // Cells are square, so both sides come to 23 percent of the cell: 17.25 for a cell of 75. Each
    // badge is centred on its cell's bottom edge and hangs half outside it.
    const auto badgeW = juce::jmax (0.0f, cell0.getWidth() - 0.77f * cell0.getWidth());
    const auto badgeH = juce::jmax (0.0f, cell0.getHeight() - 0.77f * cell0.getWidth());
    badgeRects.clearQuick();

    for (int i = 0; i < numCells; ++i)
    {
        const auto& cell = cellRects.getReference (i);
        knobs[(size_t) i].setBounds (nearest (cell).reduced (inset));
        badgeRects.add (juce::Rectangle<float> (badgeW, badgeH).withCentre ({ cell.getCentreX(), cell.getBottom() }));
    }

    // At a width of 300 the button is 22 pixels square; at 100 the minimum of 10 applies instead
    // of 7.
    const auto buttonSize = juce::jmax (10, (int) (w * 0.075f));
    randomButton.setBounds ((int) (w * 0.91f), (int) (h * 0.02f), buttonSize, buttonSize);
}

void HexaSeq_HexaPanel::renderHexagon (const juce::Array<juce::Rectangle<float>>& cells)
{
    const juce::ScopedLock sl (imageLock);

    const auto w = (float) getWidth(), h = (float) getHeight();
    // An image needs at least one pixel each way, even while the panel has no size.
    juce::Image image (juce::Image::ARGB, juce::jmax (getWidth(), 1), juce::jmax (getHeight(), 1), true);
    juce::Graphics g (image);
    const auto background = getBackgroundColour();
    g.fillAll (background);

    // The outline corners lie a little outside the cell centres (0.17 against 0.16).
    const auto f = 0.17f * juce::jmax (0.0f, h - 2.0f * (h * 0.01f));
    const auto e = h * 0.333333f;
    const auto cx = w * 0.5f, cy = h * 0.5f;
    const juce::Point<float> top (cx, cy - 2.0f * f), upperRight (cx + e, cy - f), lowerRight (cx + e, cy + f),
        bottom (cx, cy + 2.0f * f), lowerLeft (cx - e, cy + f), upperLeft (cx - e, cy - f);

    juce::Path lines;
    lines.startNewSubPath (top);

    for (const auto& corner : { upperRight, lowerRight, bottom, lowerLeft, upperLeft, top })
        lines.lineTo (corner);

    lines.closeSubPath();

    // Each spoke is a subpath of its own from the centre to a corner, so the order of the corners
    // has no effect on the drawing.
    for (const auto& corner : { top, upperRight, lowerRight, bottom, upperLeft, lowerLeft })
    {
        lines.startNewSubPath ({ cx, cy });
        lines.lineTo (corner);
        lines.closeSubPath();
    }

    // A background channel of 20 becomes 59 here, a line slightly lighter than the ground.
    g.setColour (hexa::lighten (background, 0.8333333f));
    g.strokePath (lines, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto ringColour = themePalette->scheme (69, schemeIndex);
    const auto drawCircles = [&] (const juce::Array<juce::Rectangle<float>>& rects)
    {
        juce::Path circles;

        for (const auto& r : rects)
            circles.addEllipse (r);

        // Filled first, so that the spokes stop at the circles.
        g.setColour (background);
        g.fillPath (circles);
        g.setColour (ringColour);
        g.strokePath (circles, juce::PathStrokeType (1.0f));
    };

    // Badges come after the cells, so that their filled discs cover the cell rings they overlap.
    drawCircles (cells);
    drawCircles (badgeRects);

    if (! badgeRects.isEmpty())
    {
        g.setFont (kit::faceAtPointHeight ("SemiBold", badgeRects.getReference (0).getHeight() * 0.7f));
        g.setColour (themePalette->scheme (65, schemeIndex));

        // The number on a badge is the cell index, so the centre shows 0. Text that is too wide
        // may be squeezed to half its width.
        for (int i = 0; i < badgeRects.size(); ++i)
            g.drawFittedText (juce::String (i), nearest (badgeRects.getReference (i)), juce::Justification::centred, 1, 0.5f);
    }

    cachedImage = image;
}

void HexaSeq_HexaPanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (imageLock);
    // The fill covers the whole opaque component even when there is no image yet.
    g.fillAll (getBackgroundColour());

    if (cachedImage.isValid())
        g.drawImage (cachedImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
