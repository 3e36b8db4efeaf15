#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

#include "gui/kit/ParameterAttachments.h"

/** The small picture of an M5816 step's sub-steps that the step-action unit and its editor share:
    one block per sub-step, filled when the sub-step is on and outlined when it is off, with the
    blocks of a joined run merged into one that takes the state of its first sub-step. */
namespace substeps
{
    constexpr int maxSubSteps = 4;
    constexpr int maxJoins = maxSubSteps - 1;

    /** "/4" "/3" "/2" "x1" "x2" "x3" "x4": the items of a step-count box, ids 1..7. */
    const juce::StringArray& countItems();

    /** Sub-steps of the count index 0..6 (4, 3, 2, 1, 2, 3, 4). */
    int cellsFor (int countIndex) noexcept;

    /** clamp (id - 1, 0, 6); no selection (id 0) reads as index 0. */
    int countIndexOf (int selectedId) noexcept;

    /** "Count /n" for a divided step, "Count xn" otherwise. */
    juce::String captionFor (int countIndex);

    struct States
    {
        std::array<bool, maxSubSteps> on {};
        std::array<bool, maxJoins> joined {};
    };

    using BoxAttachments = std::vector<std::unique_ptr<KovaComboBoxAttachment>>;
    using ButtonAttachments = std::vector<std::unique_ptr<KovaButtonAttachment>>;

    /** Not editable, the seven count items. */
    void fillCountBox (juce::ComboBox& box);

    /** "onoff" ("sets the sub step state") or "connect" ("connects this step to the next"), toggling. */
    void setupToggle (juce::TextButton& button, bool isJoin);

    /** The step's state of boxes and toggles. */
    States statesOf (const std::array<juce::TextButton, maxSubSteps>& on, const std::array<juce::TextButton, maxJoins>& joined);

    /** Binds the box to "m5816_scount" + n and the toggles to "m5816_step" + n + "_subonoff" k and
        "_subconnect" k, n = index + 1; ids the state lacks bind nothing. */
    void attachStep (juce::AudioProcessorValueTreeState& state, int index, juce::ComboBox& box,
                     std::array<juce::TextButton, maxSubSteps>& on, std::array<juce::TextButton, maxJoins>& joined,
                     BoxAttachments& boxAttachments, ButtonAttachments& buttonAttachments);

    /** A new ARGB image of the given size filled with background, the cells drawn in background
        brighter by 1.1: a single cell always filled, several ones walked for joined runs. */
    juce::Image render (int width, int height, juce::Colour background,
                        const juce::Array<juce::Rectangle<float>>& cells, const States& states);
}
