#pragma once

#include <juce_graphics/juce_graphics.h>

/** The sizes a ring-knob look differs in. */
struct RingKnobStyle
{
    float knobHeightFactor = 0.95f; ///< the knob area keeps this part of its height
    float captionBandFactor = 0.8f; ///< k of the caption band height H - z - trunc (k H)
};

/** Where a ring knob's parts go, for a slider W x H in its own coordinates. */
struct RingKnobGeometry
{
    int z = 0;                      ///< trunc (0.04 H)
    juce::Rectangle<float> knobArea; ///< K: the knob sits at its top, centred across it
    float radius = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    juce::Rectangle<float> frameArea; ///< F: the hover frame
    int captionHeight = 0;           ///< hb
    float ringThickness = 1.0f;      ///< tr
    float faceBottom = 0.0f;         ///< fb: bottom of the inner disc, cy + 0.527 r

    /** The caption band (0, y, W, hb) whose top sits half-way between 0.9 fb and the bottom, one
        pixel lower; `share` 0.5 and `extraPixel` 1 for the captions, 0.65 and 0 for the filter-type readout. */
    juce::Rectangle<int> captionBand (int W, int H, float share = 0.5f, int extraPixel = 1) const noexcept;

    /** The band of the "-" and "+" labels: from 0.73 H to 0.9 H, inset by e W at the sides. */
    static juce::Rectangle<int> sideLabelBand (int W, int H, float sideInset) noexcept;
};

/** The layout of a ring knob; `width` is the drawRotarySlider argument and sets only the ring thickness. */
RingKnobGeometry computeRingKnobGeometry (int W, int H, float width, const RingKnobStyle& style);
