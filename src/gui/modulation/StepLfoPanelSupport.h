#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/modulation/KovaStepLfo_ControlTarget.h"

#include <cmath>
#include <optional>

/** Helpers shared by the step LFO's rows and control panel. [message thread] */
namespace steplfo
{
    /** Whether stored text can be a number at all ("nan", "inf" and words cannot). */
    inline bool looksNumeric (const juce::String& text)
    {
        const auto trimmed = text.trim();
        return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789+-.eE");
    }

    /** The state trees arrive from preset files and the clipboard: a property that is missing,
        not a number, infinite or outside min..max reads as the fallback, so nothing a file says
        can push a control, or the host parameter behind it, out of range. */
    inline double readNumber (const juce::ValueTree& tree, const juce::Identifier& name, double min, double max, double fallback)
    {
        const auto* stored = tree.getPropertyPointer (name);

        if (stored == nullptr || (stored->isString() && ! looksNumeric (stored->toString())))
            return fallback;

        const auto value = static_cast<double> (*stored);
        return std::isfinite (value) && value >= min && value <= max ? value : fallback;
    }

    /** A flag stored as 0 / 1 (or a bool); anything else reads as the fallback. */
    inline bool readFlag (const juce::ValueTree& tree, const juce::Identifier& name, bool fallback)
    {
        return readNumber (tree, name, 0.0, 1.0, fallback ? 1.0 : 0.0) != 0.0;
    }

    /** The row's columns under the step row's cells, as tall as the row; none outside a frame. */
    inline std::optional<KovaStepLfo_ControlTarget::StepCells> rowColumns (const juce::Component& row)
    {
        const auto* frame = row.findParentComponentOfClass<KovaStepLfo_ControlTarget>();

        if (frame == nullptr)
            return std::nullopt;

        auto columns = frame->getStepCells();

        for (auto& column : columns)
            column.setHeight (juce::jmax (row.getHeight(), 0));

        return columns;
    }

    /** The read-only number box of the step-LFO panels: rotary drag, no text box, travel 1.3 pi .. 2.7 pi. */
    inline void styleNumberBox (juce::Slider& box, juce::LookAndFeel& look)
    {
        box.setLookAndFeel (&look);
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        box.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
        box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }
}
