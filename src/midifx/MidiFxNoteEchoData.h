#pragma once

#include <array>

#include "midifx/MidiFxDataModelBase.h"

/** Settings of the note echo effect: delay (synced or free), stretch, repeats, pitch step and eight echo
    steps. The one-slot modulation assignments are stored and saved but never activate: the echo is not modulated.
    Written by the parameter dispatch (host or message thread); read by the note echo engine on the audio thread.
*/
class MidiFxNoteEchoData : public MidiFxDataModelBase
{
public:
    static constexpr int numSteps = 8;

    MidiFxNoteEchoData();

    void initialise() override;

    /** Does nothing: the echo's modulation flags stay false. */
    void updateModActiveFlags (int group) override;

    void writeToTree() override;

    std::atomic<float> stime { 0.0f };  /**< synced delay: stime + 1 sixteenth notes */
    std::atomic<float> ftime { 0.0f };  /**< free delay position 0..1 */
    std::atomic<float> stimeDepth { 0.0f };
    std::atomic<int> stimeSource { 0 };
    std::atomic<bool> stimeModActive { false };
    std::atomic<bool> sync { true };
    std::atomic<float> offset { 0.0f };
    std::atomic<float> offsetDepth { 0.0f };
    std::atomic<int> offsetSource { 0 };
    std::atomic<bool> offsetModActive { false };
    std::atomic<float> repeat { 0.0f }; /**< number of echoes minus one */
    std::atomic<float> repeatDepth { 0.0f };
    std::atomic<int> repeatSource { 0 };
    std::atomic<bool> repeatModActive { false };
    std::atomic<float> pitch { 0.0f };
    std::atomic<float> pitchDepth { 0.0f };
    std::atomic<int> pitchSource { 0 };
    std::atomic<bool> pitchModActive { false };
    std::array<std::atomic<float>, numSteps> stepVel;
    std::array<std::atomic<bool>, numSteps> stepOn;
    std::array<std::atomic<float>, numSteps> stepShift;
};
