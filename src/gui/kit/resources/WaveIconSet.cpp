/*
 * Draws the waveform pictures in two forms. The constructor fills two lists of fixed icons,
 * lfoIcons and stepIcons, in a design box about 100 wide with y pointing down. makeStepShape
 * instead draws a shape on request for a given amplitude and area, picking a builder function from
 * stepShapes by index. The step icons and the builders follow the same order, so one index means
 * the same waveform in both.
 */
#include "WaveIconSet.h"

#include <cmath>

namespace
{
    // Leaves the line open. The list must hold at least one point, since the first is read
    // unconditionally.
    juce::Path polyline (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        auto it = points.begin();
        p.startNewSubPath (*it);

        for (++it; it != points.end(); ++it)
            p.lineTo (*it);

        return p;
    }

    /** The arch of 100 points 1.22 apart from x = -11, overhanging the box on both sides. */
    juce::Path arch()
    {
        juce::Path p;
        p.startNewSubPath (-11.0f, 93.0f);

        // The peak falls at i = 50, at x = 50 and y = 0. The last point is i = 99, so the curve
        // stops at x = 109.78, about 3 above the base line.
        for (int i = 0; i < 100; ++i)
            p.lineTo (-11.0f + 1.22f * (float) i, (float) (93.0 - 93.0 * std::sin (juce::MathConstants<double>::pi * i / 100.0)));

        return p;
    }

    juce::Path invertedArch()
    {
        juce::Path p;
        p.startNewSubPath (-11.0f, 0.0f);

        // Runs up to i = 100, so unlike the arch it returns fully to its starting height, at x =
        // 111. Its lowest point is (50, 93).
        for (int i = 1; i <= 100; ++i)
            p.lineTo (-11.0f + 1.22f * (float) i, (float) (93.0 * std::sin (juce::MathConstants<double>::pi * i / 100.0)));

        return p;
    }

    juce::Path easedRise()
    {
        juce::Path p;
        p.startNewSubPath (0.0f, 93.0f);

        // Climbs from y = 93 towards 20, a span of 73; halfway the ease is 0.5 and y is 56.5. The
        // last point is at x = 99.
        for (int i = 1; i < 100; ++i)
            p.lineTo ((float) i, (float) (93.0 - 73.0 * WaveIconSet::ease (i / 100.0)));

        return p;
    }

    juce::Path easedFall()
    {
        juce::Path p;
        p.startNewSubPath (0.0f, 20.0f);

        // One minus the ease turns the rise upside down: y starts at 20, passes 56.5 at x = 50 and
        // ends close to 93.
        for (int i = 1; i < 100; ++i)
            p.lineTo ((float) i, (float) (93.0 - 73.0 * (1.0 - WaveIconSet::ease (i / 100.0))));

        return p;
    }

    juce::Path biasSegment()
    {
        juce::Path p;
        // Adds a closed rectangle 30 long and 1 thick, not an open line, so this icon has an area
        // even when filled.
        p.addLineSegment ({ 35.0f, 50.0f, 65.0f, 50.0f }, 1.0f);
        return p;
    }

    //==========================================================================
    // Step-shape builders: X, Y, W, H the area, v the amplitude, T = (1 - v) H the top level,
    // measured from 0 like every coordinate given as a multiple of W or H alone.
    struct Frame
    {
        float X, Y, W, H, v, T;
    };

    Frame frameOf (const float& v, const juce::Rectangle<float>& a)
    {
        // The amplitude is measured upwards from the bottom: v = 0.75 in a height of 40 puts T at
        // 10, v = 1 puts it at 0 and v = 0 at the full height.
        return { a.getX(), a.getY(), a.getWidth(), a.getHeight(), v, (1.0f - v) * a.getHeight() };
    }

    void sinShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        p.startNewSubPath (f.X, f.Y + f.H);
        // A quadratic curve reaches only halfway to its control point, so the control sits twice
        // as high as the wanted peak. With Y = 0, H = 100 and v = 0.5 it is at 0 and the curve
        // tops out at 50, which is T.
        p.quadraticTo (f.X + f.W / 2, (1 - 2 * f.v) * f.H, f.X + f.W, f.Y + f.H);
    }

    void sinRevShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // The vertical sides stand 1 outside the area, which keeps those edges out of the visible
        // wave. The control point lies as far below H as the ends lie above it, so the dip just
        // touches H: for H = 100 and v = 0.5 the ends are at 50, the control at 150 and the lowest
        // point at 100.
        p.startNewSubPath (f.X - 1, f.H + f.v * f.H);
        p.lineTo (f.X - 1, f.T);
        p.quadraticTo (f.X + f.W / 2, f.H + f.v * f.H, f.X + f.W + 1, f.T);
        p.lineTo (f.X + f.W + 1, f.H + f.v * f.H);
    }

    void triShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        p.startNewSubPath (f.X, f.Y + f.H);
        p.lineTo (f.X + f.W / 2, f.T);
        p.lineTo (f.X + f.W, f.Y + f.H);
    }

    void triRevShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // As in the reversed sine, the vertical sides stand 1 outside the area; the middle point
        // comes down to H.
        p.startNewSubPath (f.X - 1, f.H);
        p.lineTo (f.X - 1, f.T);
        p.lineTo (f.X + f.W / 2, f.H);
        p.lineTo (f.X + f.W + 1, f.T);
        p.lineTo (f.X + f.W + 1, f.H);
    }

    void upShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // Only the right side has a vertical edge, so only that side overhangs by 1.
        p.startNewSubPath (f.X, f.Y + f.H);
        p.lineTo (f.X + f.W + 1, f.T);
        p.lineTo (f.X + f.W + 1, f.Y + f.H);
    }

    void downShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // The mirror case: the vertical edge and its overhang are on the left.
        p.startNewSubPath (f.X - 1, f.Y + f.H);
        p.lineTo (f.X - 1, f.T);
        p.lineTo (f.X + f.W, f.Y + f.H);
    }

    void upC1Shape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        p.startNewSubPath (f.X, f.Y + f.H);
        // The control points share the heights of their own ends, so the ramp leaves and arrives
        // level. Their x positions cross over, 0.6 before 0.4, which makes the middle steeper.
        p.cubicTo (0.6f * f.W, f.Y + f.H, 0.4f * f.W, f.T, f.X + f.W + 1, f.T);
        p.lineTo (f.X + f.W + 1, f.Y + f.H);
    }

    void downC1Shape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // Drawn from right to left, so that the same crossed controls give the falling curve.
        p.startNewSubPath (f.X + f.W, f.Y + f.H);
        p.cubicTo (0.4f * f.W, f.Y + f.H, 0.6f * f.W, f.T, f.X - 1, f.T);
        p.lineTo (f.X - 1, f.Y + f.H);
    }

    /** Appends the polyline with its corners rounded to 2, as the curved ramps are drawn. */
    void appendRounded (juce::Path& p, std::initializer_list<juce::Point<float>> points)
    {
        p.addPath (polyline (points).createPathWithRoundedCorners (2.0f));
    }

    void upC2Shape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // The ramp overshoots and falls back on its way up: for v = 1 and H = 100 the heights are
        // 100, 35, 65 and 0, followed by the drop at the right edge.
        appendRounded (p, { { f.X, f.Y + f.H }, { 0.35f * f.W, (1 - 0.65f * f.v) * f.H }, { 0.65f * f.W, (1 - 0.35f * f.v) * f.H },
                            { f.X + f.W + 1, f.T }, { f.X + f.W + 1, f.Y + f.H } });
    }

    void downC2Shape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // The same heights as the rising version, with the inner points swapped in x and drawn
        // from right to left.
        appendRounded (p, { { f.X + f.W, f.Y + f.H }, { 0.65f * f.W, (1 - 0.65f * f.v) * f.H }, { 0.35f * f.W, (1 - 0.35f * f.v) * f.H },
                            { f.X - 1, f.T }, { f.X - 1, f.Y + f.H } });
    }

    void rectUpShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // The low level lies 1 above the bottom edge, so the flat part of the line stays inside
        // the area.
        const auto B = f.Y + f.H - 1;
        p.addPath (polyline ({ { f.X - 1, B }, { f.X + f.W / 2, B }, { f.X + f.W / 2, f.T }, { f.X + f.W + 1, f.T }, { f.X + f.W + 1, B } }));
    }

    void rectDownShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // Uses the same raised base as the rising step; here the high half comes first.
        const auto B = f.Y + f.H - 1;
        p.addPath (polyline ({ { f.X - 1, B }, { f.X - 1, f.T }, { f.X + f.W / 2, f.T }, { f.X + f.W / 2, B }, { f.X + f.W + 1, B } }));
    }

    void biasShape (juce::Path& p, const float& v, const juce::Rectangle<float>& a)
    {
        const auto f = frameOf (v, a);
        // A level line at T, with both sides dropping to the bottom 1 outside the area.
        p.addPath (polyline ({ { f.X - 1, f.Y + f.H }, { f.X - 1, f.T }, { f.X + f.W + 1, f.T }, { f.X + f.W + 1, f.Y + f.H } }));
    }
}

double WaveIconSet::ease (double t)
{
    const auto k = std::pow (2.0, 1.5);
    return t < 0.5 ? k * std::pow (t, 2.5) : 1.0 - k * std::pow (1.0 - t, 2.5);
}

// The order of stepShapes must stay in step with stepIcons below: a new waveform goes at the same
// position in both.
WaveIconSet::WaveIconSet()
    : stepShapes { sinShape,    sinRevShape, triShape,  triRevShape, upShape,     downShape, upC1Shape,
                   downC1Shape, upC2Shape,   downC2Shape, rectUpShape, rectDownShape, biasShape }
{
    // The two staircases divide the span from 93 to 20 evenly: three levels are 36.5 apart and
    // four about 24.33.
    lfoIcons = { arch(),
                 polyline ({ { 0, 93 }, { 50, 20 }, { 100, 93 } }),
                 polyline ({ { 0, 93 }, { 100, 20 } }),
                 easedRise(),
                 polyline ({ { 0, 93 }, { 25, 37 }, { 75, 76 }, { 100, 20 } }),
                 polyline ({ { 10, 85 }, { 50, 85 }, { 50, 25 }, { 90, 25 } }),
                 polyline ({ { 0, 93 }, { 33.3333f, 93 }, { 33.3333f, 56.5f }, { 66.6666f, 56.5f }, { 66.6666f, 20 }, { 100, 20 } }),
                 polyline ({ { 0, 93 }, { 25, 93 }, { 25, 68.6666f }, { 50, 68.6666f }, { 50, 44.3333f }, { 75, 44.3333f }, { 75, 20 },
                             { 100, 20 } }) };

    // Shapes come in pairs, each followed by its inverted or falling partner, with the lone bias
    // line last.
    stepIcons = { arch(),
                  invertedArch(),
                  polyline ({ { 0, 93 }, { 50, 20 }, { 100, 93 } }),
                  polyline ({ { 0, 16.5f }, { 50, 89.5f }, { 100, 16.5f } }),
                  polyline ({ { 0, 93 }, { 100, 20 } }),
                  polyline ({ { 0, 20 }, { 100, 93 } }),
                  easedRise(),
                  easedFall(),
                  polyline ({ { 0, 93 }, { 25, 37 }, { 75, 76 }, { 100, 20 } }),
                  polyline ({ { 0, 20 }, { 25, 76 }, { 75, 37 }, { 100, 93 } }),
                  polyline ({ { 10, 85 }, { 50, 85 }, { 50, 25 }, { 90, 25 } }),
                  polyline ({ { 0, 20 }, { 50, 20 }, { 50, 93 }, { 100, 93 } }),
                  biasSegment() };
}

juce::Path WaveIconSet::makeStepShape (int index, float amplitude, juce::Rectangle<float> area) const
{
    juce::Path p;

    // An index outside the set leaves the path empty.
    if (juce::isPositiveAndBelow (index, numStepIcons))
        stepShapes[(size_t) index] (p, amplitude, area);

    return p;
}
