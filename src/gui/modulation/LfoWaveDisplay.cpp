/*
 * Turns the LFO settings into a 128-point curve and draws it, with a transparent child on top for
 * the phase marker. resized works out the areas, places the marker child and asks for a render;
 * requestRender pulls the settings from their source, and renderWavePath turns the levels from
 * curveLevels into the path that paint strokes. Curve and marker are separate paths, each replaced
 * and read under its own lock, so the marker can move without the curve being built again.
 */
#include "gui/modulation/LfoWaveDisplay.h"

#include "gui/modulation/ModPanelSupport.h"

#include <cmath>

LfoDisplayWaveTables::LfoDisplayWaveTables()
{
    // The table index is the wave number and shapeOfWave gives the shape behind it: wave 3 is
    // built from shape 7.
    for (size_t k = 0; k < tables.size(); ++k)
        buildShapeTable (tables[k], shapeOfWave[k]);
}

float LfoDisplayWaveTables::read (int wave, float p) const noexcept
{
    return readShape (tables[(size_t) juce::jlimit (0, numWaves - 1, wave)], p);
}

//==============================================================================
LfoWavePhasePosOverlay::LfoWavePhasePosOverlay (juce::Colour colour)
    : markerColour (colour)
{
}

void LfoWavePhasePosOverlay::renderPhaseLine()
{
    const juce::ScopedLock sl (markerLock);
    // Phase 0.25 in a width of 200 puts the line at x = 50. Nothing here repaints, so the new line
    // shows at the next paint.
    const auto x = (float) getWidth() * phase;
    marker.clear();
    marker.addLineSegment ({ x, 0.0f, x, (float) getHeight() }, 1.0f);
}

juce::Path LfoWavePhasePosOverlay::getMarker() const
{
    const juce::ScopedLock sl (markerLock);
    return marker;
}

void LfoWavePhasePosOverlay::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (markerLock);

    if (! marker.isEmpty())
    {
        g.setColour (markerColour);
        g.fillPath (marker);
    }
}

//==============================================================================
LfoWaveDispPanel::LfoWaveDispPanel (std::function<LfoShapeSettings()> settings, juce::Colour colour)
    : overlay (modpanel::lightened (colour, 0.58823526f)),
      settingsSource (std::move (settings))
{
    addAndMakeVisible (overlay);
    overlay.setInterceptsMouseClicks (false, false);
    setOpaque (true);
}

LfoWaveDispPanel::~LfoWaveDispPanel() = default;

void LfoWaveDispPanel::layoutChildren()
{
    const auto W = (double) getWidth(), H = (double) getHeight();
    // The margins are 2% of the width and 8% of the height, at least one pixel: 400 x 100 gives 8
    // and 8, a curve area of 384 x 84. The marker area has the same left edge and width, rounded,
    // so that a phase falls on the matching point of the curve.
    const auto mx = juce::jmax (W * 0.02, 1.0), my = juce::jmax (H * 0.08, 1.0);
    const auto areaWidth = juce::jmax (W - 2.0 * mx, 0.0);
    curveArea = { (float) mx, (float) my, (float) areaWidth, (float) juce::jmax (H - 2.0 * my, 0.0) };
    markerArea = { juce::roundToInt (mx), 0, juce::roundToInt (areaWidth), getHeight() };
}

void LfoWaveDispPanel::resized()
{
    // The areas come first: the overlay bounds and the render below both read them.
    layoutChildren();
    overlay.setBounds (markerArea);
    requestRender();
}

void LfoWaveDispPanel::refreshColours()
{
    overlay.setBaseColour (getBaseColour());
}

void LfoWaveDispPanel::requestRender()
{
    if (settingsSource != nullptr)
        renderWavePath (settingsSource());

    repaint();
}

std::array<float, 128> LfoWaveDispPanel::curveLevels (const LfoDisplayWaveTables& tables, const LfoShapeSettings& s)
{
    std::array<float, 128> levels {};

    for (size_t i = 0; i < levels.size(); ++i)
    {
        // The step is just under 1/127, so the last point, i = 127, lies at 0.999998 and with
        // phase 0 reads the end of the table instead of wrapping to its start.
        const auto x = juce::jmin (1.0f, (float) i * 0.007874f);
        const auto p = std::fmod (x + s.phase, 1.0f);
        auto y = tables.read (s.wave, p);

        // The order of the shapers matters: level 0.25 inverted and then squared gives 0.5625,
        // squared and then inverted 0.9375.
        if (s.invert)
            y = 1.0f - y;

        if (s.square)
            y = y * y;

        if (s.saturate)
            y = tanhSaturate (y) * 1.28f;

        // Width shrinks the wave around 0.5 and offset 0.5 is neutral: at width 0.5 the levels 0
        // and 1 become 0.25 and 0.75. Offset 0.75 then adds 0.5, and the limit below flattens what
        // passes 1.
        y = y * s.width + (s.offset - 0.5f) * 2.0f + (1.0f - s.width) * 0.5f;
        levels[i] = juce::jlimit (0.0f, 1.0f, y);
    }

    return levels;
}

void LfoWaveDispPanel::renderWavePath (const LfoShapeSettings& settings)
{
    const juce::ScopedLock sl (curveLock);

    if (curveArea.getWidth() <= 0.0f)
        return;

    const auto levels = curveLevels (*waveTables, settings);
    juce::Path next;

    for (size_t i = 0; i < levels.size(); ++i)
    {
        const auto x = juce::jmin (1.0f, (float) i * 0.007874f);
        // y grows downwards, so level 1 lies on the top edge of the area and level 0 on the bottom
        // edge.
        const juce::Point<float> point (x * curveArea.getWidth() + curveArea.getX(),
                                        (1.0f - levels[i]) * curveArea.getHeight() + curveArea.getY());

        if (i == 0)
            next.startNewSubPath (point);
        else
            next.lineTo (point);
    }

    curve = next;
}

juce::Path LfoWaveDispPanel::getCurve() const
{
    const juce::ScopedLock sl (curveLock);
    return curve;
}

void LfoWaveDispPanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (curveLock);
    const auto base = getBaseColour();
    g.fillAll (base);

    if (! curve.isEmpty())
    {
        g.setColour ((*themePalette)[89]);
        g.strokePath (curve, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (modpanel::scaled (base, 0.7692308f));
    g.drawRect (getLocalBounds(), 1);
}
