#pragma once

#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"
#include "gui/modulation/KovaStepLfo_ToggleRowBase.h"

#include <functional>

/** The step LFO's lock row: a locked step ignores randomize, clear, wave drops and amplitude
    edits. A swipe acts at the pointer itself. Every lock change restarts a 100 ms countdown, after
    which the 16 flags go to the step row once; "steplock" stores them as bools. [message thread] */
class KovaStepLfo_LockButtonPanel : public KovaStepLfo_ToggleRowBase
{
public:
    using LockFlags = std::array<bool, numSteps>;

    KovaStepLfo_LockButtonPanel();
    ~KovaStepLfo_LockButtonPanel() override;

    /** The 16 lock states, in step order. */
    LockFlags getLockFlags() const;

    /** Receives the flags 100 ms after the last lock change; the frame connects it to the step row. */
    std::function<void (const LockFlags&)> onLockFlagsChanged;

    void mouseDrag (const juce::MouseEvent&) override;
    void refreshColours() override;
    void timerCallback (int timerID) override;

    static constexpr int lockTimerId = 0;
    static constexpr int lockDelayMs = 100;

private:
    SpinLockedShared<KovaMod2_CLAF_StepLockButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStepLfo_LockButtonPanel)
};
