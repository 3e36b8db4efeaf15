#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KovaModulatableKnob;
class KovaModulatableNumbBox;
class ThemePalette;

/** What the effect units share beyond their base: ranges for controls that no parameter may
    bind, reading unit trees that may come from any preset file, the common dressing of their
    labels and number boxes, and the value texts used by several units. [message thread] */
namespace MidiFxUnitControls
{
    /** The range the control keeps while no parameter binds it; a double-click returns resetValue. */
    void setFreeRange (juce::Slider& slider, double low, double high, double step, double resetValue);

    /** The property as a number, only when present and finite (numbers and numeric texts alike). */
    bool readFinite (const juce::ValueTree& tree, const juce::String& name, double& out);

    /** A present, finite property limited to the slider's range, with notification. */
    void readSlider (juce::Slider& slider, const juce::ValueTree& tree, const juce::String& name);

    /** A present, finite property: the toggle is on above 0.5, with notification. */
    void readToggle (juce::Button& button, const juce::ValueTree& tree, const juce::String& name);

    /** The knob's value and its two slots, as readNumbBox. */
    void readKnob (KovaModulatableKnob& knob, const juce::ValueTree& tree, const juce::String& id);

    /** The box's value and its two slots; each slot's source (0..12) before its depth, so the depth
        reaches a slot whose source the same tree sets. */
    void readNumbBox (KovaModulatableNumbBox& box, const juce::ValueTree& tree, const juce::String& id);

    /** A unit label: the fx label look, justification, background and text colours, opaque. */
    void styleLabel (juce::Label& label, juce::LookAndFeel& laf, const juce::String& text, juce::Justification,
                     juce::Colour background, juce::Colour textColour);

    /** A modulatable number box as the units dress it: min/max look, plate 112, box 116, slots 119. */
    void styleNumbBox (KovaModulatableNumbBox& box, const ThemePalette& palette);

    /** A rotary drawn as a number box: horizontal-vertical drag, no text box, the arc of the kit,
        the up-down cursor, the pop-up menu, opaque, with background, text and outline colours. */
    void styleBoxSlider (juce::Slider& slider, juce::LookAndFeel& laf, const juce::String& name,
                         juce::Colour background, const ThemePalette& palette);

    /** A real number with at most six significant digits, without trailing zeros. */
    juce::String realText (double value);

    /** "+" when above 0, then floor (v x 333) / 10, then "%": -1..1 shown as -33.3 % .. +33.3 %. */
    juce::String offsetText (double value);

    /** The free echo delay of 0..1 in milliseconds, 30 to 1000, close to 30 x 20^v - ish. */
    juce::String freeDelayText (double value);

    /** "+" when above 0, the whole part, then "st". */
    juce::String semitoneText (double value);

    /** The controller value a knob sends with a range and a minimum (0..127). */
    int sentControllerValue (double value, double range, double minimum);

    /** "RNG " + int (x x 100.9) + "%" and "Min  " + int (x x 127.9). */
    juce::String rangeText (double value);
    juce::String minimumText (double value);
}
