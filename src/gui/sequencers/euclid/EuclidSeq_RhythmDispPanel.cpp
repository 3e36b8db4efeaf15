/*
 * Draws up to four step patterns as concentric rings of dots and marks the step being played.
 * Patterns come in through setTrackPattern or, on a 40 ms timer, from the pattern source, and an
 * accepted change makes renderRhythm rebuild baseImage. A new position only copies baseImage and
 * draws the marker on the copy, so paint just shows the finished shownImage. The patterns and both
 * images change under displayLock, which is re-entrant, so a method that holds it can call
 * renderRhythm.
 */
#include "gui/sequencers/euclid/EuclidSeq_RhythmDispPanel.h"

#include "engine/sequencers/EuclidParams.h"
#include "gui/sequencers/HexaColours.h"

namespace
{
    constexpr int takeOverTimer = 0;
    constexpr int takeOverPeriodMs = 40;

    /** Four patterns with room for sixteen steps, so that taking a list over never grows them. */
    std::vector<std::vector<int>> makeStorage (int fill)
    {
        std::vector<std::vector<int>> list (EuclidSeq_RhythmDispPanel::numTracks);

        for (auto& p : list)
        {
            // A negative fill leaves the pattern empty but with room reserved; any other fill goes
            // into all sixteen steps. The display therefore starts with sixteen pulses on each
            // track.
            p.reserve (EuclidSeq_RhythmDispPanel::maxSteps);
            p.assign (fill < 0 ? 0 : EuclidSeq_RhythmDispPanel::maxSteps, fill);
        }

        return list;
    }

    // The diameter of a dot, at least 2 pixels: a height of 200 gives 2 * 4.2 = 8.4.
    float dotSize (float height) { return 2.0f * juce::jmax (0.021f * height, 1.0f); }

    juce::Rectangle<float> ringRect (float width, float height, int ring)
    {
        // Each ring lies a tenth of the height further in than the one outside it, so at height
        // 200 ring 3 is inset by 60 pixels on each side.
        const auto inset = 0.1f * height * (float) ring;
        return { inset, inset, juce::jmax (width - 2.0f * inset, 0.0f), juce::jmax (height - 2.0f * inset, 0.0f) };
    }
}

EuclidSeq_RhythmDispPanel::EuclidSeq_RhythmDispPanel (EuclidParams* source, juce::Value& enginePosition)
    : trackPatterns (makeStorage (1)),
      takenPatterns (makeStorage (-1)),
      patternSource (source)
{
    positionValue.referTo (enginePosition);
    positionValue.addListener (this);
    startTimer (takeOverTimer, takeOverPeriodMs);
    setOpaque (true);
}

EuclidSeq_RhythmDispPanel::~EuclidSeq_RhythmDispPanel()
{
    stopTimer (takeOverTimer);
    positionValue.removeListener (this);
}

bool EuclidSeq_RhythmDispPanel::isWellFormed (const std::vector<Pattern>& patterns)
{
    if (patterns.size() != (size_t) numTracks)
        return false;

    for (const auto& p : patterns)
    {
        if (p.empty() || p.size() > (size_t) maxSteps)
            return false;

        for (auto step : p)
            if (step != 0 && step != 1)
                return false;
    }

    return true;
}

// Turns the ring's top point about the centre by j / n of a full circle. As y grows downwards, a
// positive angle runs clockwise from the top. At 200 x 200, ring 0 has its top point at y = 10, so
// step 1 of 4 is centred on (190, 100). An n of 0 counts as 1 to keep the division valid.
juce::Rectangle<float> EuclidSeq_RhythmDispPanel::dotRect (float width, float height, int ring, int j, int n)
{
    const auto d = dotSize (height);
    const auto r = ringRect (width, height, ring);
    const auto cx = width / 2.0f, cy = height / 2.0f;
    const auto tx = cx, ty = r.getY() + 0.05f * r.getHeight();
    const auto a = (1.0f / (float) juce::jmax (1, n)) * 6.2831855f * (float) j;
    const auto x = cx + (tx - cx) * std::cos (a) - (ty - cy) * std::sin (a);
    const auto y = cy + (tx - cx) * std::sin (a) + (ty - cy) * std::cos (a);
    return { x - d / 2.0f, y - d / 2.0f, d, d };
}

juce::Colour EuclidSeq_RhythmDispPanel::trackColour (int track) const
{
    return (*themePalette)[73 + 4 * schemeIndex + track];
}

void EuclidSeq_RhythmDispPanel::setTrackPattern (int track, const Pattern& pattern)
{
    const juce::ScopedLock sl (displayLock);

    if (! juce::isPositiveAndBelow (track, numTracks) || pattern.empty() || pattern.size() > (size_t) maxSteps)
        return;

    trackPatterns[(size_t) track].assign (pattern.begin(), pattern.end());
    renderRhythm (false, 0);
    repaint();
}

// An inactive track keeps its pattern and is only left out of the drawing, so switching it on
// again brings its ring back.
void EuclidSeq_RhythmDispPanel::setTrackActive (int track, bool on)
{
    const juce::ScopedLock sl (displayLock);

    if (! juce::isPositiveAndBelow (track, numTracks))
        return;

    trackActive[(size_t) track] = on;
    renderRhythm (false, 0);
    repaint();
}

void EuclidSeq_RhythmDispPanel::renderRhythm (bool positionOnly, int position)
{
    const juce::ScopedLock sl (displayLock);
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto d = dotSize (H);

    if (positionOnly)
    {
        if (! baseImage.isValid())
            return;

        // Image handles share their pixels, so the marker needs a real copy; drawn straight into
        // baseImage, old markers would pile up.
        auto marked = baseImage.createCopy();
        juce::Graphics g (marked);
        g.setColour (juce::Colour (0x7FFFFFFF));

        for (int t = 0; t < numTracks; ++t)
        {
            const auto& p = trackPatterns[(size_t) t];
            const auto n = (int) p.size();

            if (! trackActive[(size_t) t] || n == 0)
                continue;

            // Each ring wraps at its own length: position 13 falls on step 13 of a 16-step ring
            // and on step 3 of a 5-step ring. The position must not be negative, which
            // valueChanged sees to.
            const auto s = position % n;
            const auto dot = dotRect (W, H, t, s, n);

            // A pulse is marked by a filled square over its hollow dot, a rest by a smaller dot.
            if (p[(size_t) s] != 0)
                g.fillRect (dot);
            else
                g.fillEllipse (dot.reduced (0.2f * d));
        }

        shownImage = marked;
        return;
    }

    // At least one pixel each way, because an image cannot have a zero size and this can run
    // before the first layout.
    juce::Image image (juce::Image::RGB, juce::jmax (getWidth(), 1), juce::jmax (getHeight(), 1), true);
    juce::Graphics g (image);
    g.fillAll (getBackgroundColour());

    for (int t = 0; t < numTracks; ++t)
    {
        if (! trackActive[(size_t) t])
            continue;

        const auto colour = trackColour (t);
        const auto ring = ringRect (W, H, t);
        g.setColour (colour.withAlpha ((juce::uint8) 0x0C));
        g.drawEllipse (ring.reduced (0.052f * ring.getHeight()), d);

        const auto& p = trackPatterns[(size_t) t];
        const auto n = (int) p.size();

        for (int j = 0; j < n; ++j)
        {
            const auto dot = dotRect (W, H, t, j, n);

            if (p[(size_t) j] != 0)
            {
                // The background fill hides the faint track band under the dot, so that the pulse
                // looks hollow.
                g.setColour (getBackgroundColour());
                g.fillRect (dot);
                g.setColour (colour);
                g.drawEllipse (dot, 1.0f);
            }
            else
            {
                g.setColour (hexa::darken (colour, 1.0f / 1.5f));
                g.fillEllipse (dot.reduced (0.25f * d));
            }
        }
    }

    // Both handles may share one image, since the marker is drawn on a copy. The marker is gone
    // until the next position arrives.
    baseImage = image;
    shownImage = image;
}

void EuclidSeq_RhythmDispPanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (displayLock);
    // The component is opaque and must cover its whole area, also before there is an image.
    g.fillAll (getBackgroundColour());

    if (shownImage.isValid())
        g.drawImage (shownImage, getLocalBounds().toFloat());
}

void EuclidSeq_RhythmDispPanel::resized()
{
    renderRhythm (false, 0);
}

void EuclidSeq_RhythmDispPanel::valueChanged (juce::Value&)
{
    const auto p = positionValue.toString().getIntValue();

    // A negative position is ignored and leaves the last marker standing.
    if (p < 0 || ! isShowing())
        return;

    renderRhythm (true, p);
    repaint();
}

void EuclidSeq_RhythmDispPanel::timerCallback (int timerID)
{
    if (timerID == takeOverTimer && isShowing())
        takePublishedPatterns();
}

void EuclidSeq_RhythmDispPanel::takePublishedPatterns()
{
    // The list goes into takenPatterns first, so a malformed one never reaches trackPatterns.
    const juce::ScopedLock sl (displayLock);

    // The state clears its mark whether or not the list is one to show.
    if (patternSource == nullptr || ! patternSource->takePublishedPatterns (takenPatterns))
        return;

    if (! isWellFormed (takenPatterns))
        return;

    for (size_t t = 0; t < trackPatterns.size(); ++t)
        trackPatterns[t].assign (takenPatterns[t].begin(), takenPatterns[t].end());

    renderRhythm (false, 0);
    repaint();
}

void EuclidSeq_RhythmDispPanel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    repaint();
}

juce::Image EuclidSeq_RhythmDispPanel::getShownImage() const
{
    // The returned image shares its pixels with shownImage, but later drawings go into new images
    // and leave it unchanged.
    const juce::ScopedLock sl (displayLock);
    return shownImage;
}

EuclidSeq_RhythmDispPanel::Pattern EuclidSeq_RhythmDispPanel::getTrackPattern (int track) const
{
    const juce::ScopedLock sl (displayLock);
    // A track out of range is limited to the nearest one here, whereas setTrackPattern ignores it.
    return trackPatterns[(size_t) juce::jlimit (0, numTracks - 1, track)];
}

bool EuclidSeq_RhythmDispPanel::isTrackActive (int track) const
{
    return trackActive[(size_t) juce::jlimit (0, numTracks - 1, track)];
}
