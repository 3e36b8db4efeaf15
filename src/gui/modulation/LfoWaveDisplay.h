#pragma once

#include <array>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "modulation/WaveShapeFactory.h"

/** The eight 128-point LFO wave tables of the displays, built from the engine's shape functions
    and shared by every display (one instance per process, built by the first holder). */
class LfoDisplayWaveTables
{
public:
    LfoDisplayWaveTables();

    static constexpr int numWaves = 8;
    /** The shape number of each LFO wave, "Sin" .. "Rnd". */
    static constexpr std::array<int, numWaves> shapeOfWave { 0, 2, 6, 7, 12, 15, 19, 20 };

    /** Wave k (limited to 0..7) at phase p (limited to 0..1), linearly interpolated. */
    float read (int wave, float p) const noexcept;

private:
    juce::SharedResourcePointer<WaveShapeFactory> factory;
    std::array<ShapeTable, numWaves> tables;

    JUCE_DECLARE_NON_COPYABLE (LfoDisplayWaveTables)
};

/** What the drawn LFO cycle depends on; rate, jitter, smoothing and sync play no part. */
struct LfoShapeSettings
{
    int wave = 0;
    float phase = 0.0f, offset = 0.5f, width = 1.0f;
    bool invert = false, square = false, saturate = false;
};

/** The thin vertical marker at the running LFO's phase over the curve area. [message thread] */
class LfoWavePhasePosOverlay : public KovaStrata2_GuiBase
{
public:
    explicit LfoWavePhasePosOverlay (juce::Colour markerColour);

    /** Written by the owner before renderPhaseLine. */
    float phase = 0.0f;

    /** The marker becomes a 1-pixel line at x = width * phase. */
    void renderPhaseLine();

    juce::Path getMarker() const;
    juce::Colour getMarkerColour() const noexcept { return markerColour; }

    void paint (juce::Graphics&) override;

private:
    const juce::Colour markerColour;
    juce::Path marker;
    juce::CriticalSection markerLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWavePhasePosOverlay)
};

/** One cycle of the LFO as set (wave, phase, invert, square, saturate, width, offset) with the
    running phase marker over it. The curve is rendered on the message thread, under the
    display's lock, from its settings source. [message thread] */
class LfoWaveDispPanel : public KovaStrata2_GuiBase
{
public:
    /** settings is read at every render (the LFO panel's controls). */
    LfoWaveDispPanel (std::function<LfoShapeSettings()> settings, juce::Colour colour);
    ~LfoWaveDispPanel() override;

    /** Renders the curve from the current settings and repaints. */
    void requestRender();

    /** Builds the curve of the given settings into the stored path; a curve area without width
        leaves the old curve. */
    void renderWavePath (const LfoShapeSettings&);

    /** The 128 curve levels (0..1, before placing them in the area) for the settings. */
    static std::array<float, 128> curveLevels (const LfoDisplayWaveTables&, const LfoShapeSettings&);

    juce::Path getCurve() const;
    juce::Rectangle<float> getCurveArea() const noexcept { return curveArea; }
    LfoWavePhasePosOverlay& getOverlay() noexcept { return overlay; }

    void layoutChildren() override;
    void refreshColours() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SpinLockedShared<LfoDisplayWaveTables> waveTables;
    juce::Rectangle<float> curveArea;
    juce::Rectangle<int> markerArea;
    juce::Path curve;
    LfoWavePhasePosOverlay overlay;
    juce::CriticalSection curveLock;
    std::function<LfoShapeSettings()> settingsSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWaveDispPanel)
};
