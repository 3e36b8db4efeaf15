#pragma once

#include <array>
#include <functional>

#include <juce_dsp/juce_dsp.h>

/** Turns a shape number into a function from phase (0..1) to level, for the modulators' wave
    tables and the wave displays. The object holds no state; it is shared by every engine and
    display through a juce::SharedResourcePointer<WaveShapeFactory>. Any thread. */
class WaveShapeFactory
{
public:
    static constexpr int numShapes = 21;

    WaveShapeFactory() = default;

    /** Shape 0..20; 18 and any number outside 0..20 give shape 0 (bell). */
    static std::function<float (float)> makeShape (int shapeType);

    /** The level of shape shapeType at phase x, evaluated directly (for tests and displays). */
    static float evaluate (int shapeType, float x) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (WaveShapeFactory)
};

/** The y of the cubic Bezier through (0,0), (x1,y1), (x2,y2), (1,1) at the curve point whose x is
    x, found by five clamped Newton steps; not clamped itself. */
float cubicBezierEase (float x, float x1, float y1, float x2, float y2) noexcept;

/** The saturation of the LFO and its display: a rational approximation of tanh (y). */
float tanhSaturate (float y) noexcept;

/** A 128-point table of a shape over 0..1, read by linear interpolation. */
using ShapeTable = juce::dsp::LookupTableTransform<float>;

/** Fills table with shape shapeType [construction only: it allocates]. */
void buildShapeTable (ShapeTable& table, int shapeType);

/** The process's one table of shape shapeType (out of range: shape 0), built with all the others
    on first use; read-only afterwards, so any thread may read it. */
const ShapeTable& sharedShapeTable (int shapeType);

/** Reads a shape table at phase x; x is limited to 0..1 first. [audio thread] */
inline float readShape (const ShapeTable& table, float x) noexcept
{
    return table.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, x));
}
