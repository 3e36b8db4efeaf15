/*
 * Holds one step sequencer's rows in a single frame and carries out the edits that span them.
 * attach hands each child panel its parameter ids; edits then read and write the child controls
 * with notifications on. Randomizing is reached both through the control target interface and
 * through the record's trigger value. Start and Size are read from the control panel for each
 * operation rather than cached, and a one-shot timer applies the dimming after they settle.
 * layoutChildren computes the rectangles that resized then hands out.
 */
#include "gui/modulation/KovaMod_StepLfoPanel.h"

#include "gui/kit/KovaUserAction.h"
#include "gui/modulation/StepLfoWindow.h"
#include "modulation/StepLfoParams.h"

#include <cmath>

namespace
{
    constexpr float stepFrameAmpDimmed = 0.2f;
    constexpr float stepFrameRowDimmed = 0.25f;

    // The values are the row numbers randomizeRow takes and valueChanged loops over, first to
    // last, so a new row must also raise randomizeRow's bound of 4.
    enum StepFrameRow
    {
        stepFrameValRow,
        stepFrameWaveRow,
        stepFrameOnOffRow,
        stepFrameRateRow
    };

    /** One step's rate in both modes, moved together by a shift. */
    struct StepFrameRate
    {
        double box = 0.5;
        int menuId = 1;
    };

    // Never yields a negative height: a top past the bottom is pulled back to it, so top 40 with
    // bottom 30 gives y 30 and height 0.
    juce::Rectangle<int> stepFrameSpan (int x, int width, int top, int bottom)
    {
        top = juce::jmin (top, bottom);
        return { x, top, width, juce::jmax (bottom - top, 0) };
    }
}

KovaMod_StepLfoPanel::KovaMod_StepLfoPanel (StepLfoParams* unitRecord)
    : record (unitRecord)
{
    coinSource.setSeedRandomly();
    valueSource.setSeedRandomly();
    baseColour = (*themePalette)[94].getARGB();
    const auto base = getBaseColour();

    if (record != nullptr)
    {
        trigger.referTo (record->randomizeTrigger);
        amountValue.referTo (record->randomizeAmount);
        stepPanel.currentStepValue.referTo (record->currentStepValue);
    }

    // Added after referTo, which notifies existing listeners at once: a command already in the
    // record would otherwise run here, before the rows are set up.
    trigger.addListener (this);

    addAndMakeVisible (wavePalette);
    wavePalette.setBaseColour (base);

    addAndMakeVisible (stepPanel);
    stepPanel.setBaseColour (base);
    stepPanel.currentStepValue.addListener (&stepPanel);

    addAndMakeVisible (lockPanel); // its toggles carry the ids "lock" + step number
    lockPanel.setBaseColour (base);
    lockPanel.onLockFlagsChanged = [this] (const KovaStepLfo_LockButtonPanel::LockFlags& locks) { stepPanel.lockFlags = locks; };

    for (auto* row : std::initializer_list<KovaStrata2_GuiBase*> { &ratePanel, &onOffPanel, &controlPanel })
    {
        addAndMakeVisible (*row);
        row->setBaseColour (base);
    }

    // Tells JUCE not to draw what lies behind, so paint has to cover the whole frame.
    setOpaque (true);
    // Runs handleAsyncUpdate once control is back in the message loop. refreshColours takes the
    // same route, so several requests in a row collapse into one pass.
    triggerAsyncUpdate();
}

KovaMod_StepLfoPanel::~KovaMod_StepLfoPanel()
{
    // Queued updates, the timer and the value listeners must be gone before the panels they reach
    // are destroyed.
    cancelPendingUpdate();
    stopTimer (windowTimerId);
    trigger.removeListener (this);
    stepPanel.currentStepValue.removeListener (&stepPanel);
}

void KovaMod_StepLfoPanel::attach (juce::AudioProcessorValueTreeState& state, int unitToBind)
{
    const auto unit = "mod" + juce::String (unitToBind + 1);

    wavePalette.attach (state, unit + "_slfo_wave");
    stepPanel.attach (state, unit + "_slfo_w", unit + "_slfo_vl");
    lockPanel.attach (state, unit + "_slfo_lk");
    ratePanel.attach (state, unit + "_slfo_m1_r", unit + "_slfo_m2_r");
    onOffPanel.attach (state, unit + "_slfo_on");
    controlPanel.attach (state, unit + "_slfo_start", unit + "_slfo_size", unit + "_slfo_spd", unit + "_slfo_stepratemode",
                         unit + "_slfo_swg");

    // The stored window shows dimmed from the start, not only after Start or Size move.
    restartWindowTimer();
}

//==============================================================================
int KovaMod_StepLfoPanel::windowStart()
{
    // The cast drops any fraction, and the limit keeps the result valid as an array index, which
    // is how callers use it.
    return juce::jlimit (0, numSteps - 1, (int) controlPanel.getStartBox().getValue());
}

int KovaMod_StepLfoPanel::windowSize()
{
    return juce::jlimit (0, numSteps - 1, (int) controlPanel.getSizeBox().getValue());
}

float KovaMod_StepLfoPanel::randomInRange (juce::Random& random, float current, float amount, float min, float max)
{
    // Exactly 1 ignores current and takes one draw; other amounts take two, the sign first, which
    // matters to a seeded source. In 0 .. 1 with current 0.9, amount 0.5, a positive sign and a
    // draw of 0.6, v is 1.2 and comes back as 1.
    if (amount == 1.0f)
        return random.nextFloat() * (max - min) + min;

    const auto sign = random.nextBool() ? 1.0f : -1.0f;
    const auto v = random.nextFloat() * (max - min) * amount * sign + current;
    return v < min ? min : juce::jmin (max, v);
}

void KovaMod_StepLfoPanel::randomizeRow (int row, bool randomize, float amount)
{
    if (! juce::isPositiveAndBelow (row, 4))
        return;

    // One action of the user's, whatever steps and rows it changes.
    const KovaUserAction action (*this);
    // Only the coin is reseeded: reseeding the value source too would undo a seed set through
    // getValueSource.
    coinSource.setSeedRandomly();
    const auto start = windowStart(), size = windowSize();
    const auto locks = lockPanel.getLockFlags();

    // Size counts the steps after the first, hence <=. With Start on the last step and Size 1, the
    // loop visits the last step and then step 0.
    for (int i = 0; i <= size; ++i)
    {
        const auto s = (start + i) % numSteps;
        randomizeStep (row, s, randomize, amount, locks[(size_t) s]);
    }
}

void KovaMod_StepLfoPanel::randomizeStep (int row, int s, bool randomize, float amount, bool locked)
{
    // This row tosses coinSource and ignores amount, so it uses up none of the other rows' value
    // draws. Clearing it switches steps on.
    if (row == stepFrameOnOffRow)
    {
        if (! locked)
            onOffPanel.getToggle (s).setToggleState (randomize ? coinSource.nextBool() : true, juce::sendNotification);

        return;
    }

    // A locked step still takes its draw, so the other steps get what they would without the lock.
    auto& amp = stepPanel.getAmpSlider (s);
    // The draw starts from the step's amplitude for the wave and rate rows as well; without a
    // record the slider supplies it.
    const auto current = record != nullptr ? record->stepValue[(size_t) s].load() : (float) amp.getValue();
    const auto r = randomInRange (valueSource, current, amount, 0.0f, 1.0f);

    if (locked)
        return;

    if (row == stepFrameValRow)
    {
        amp.setValue (randomize ? r : 0.0f, juce::sendNotificationSync);
    }
    else if (row == stepFrameWaveRow)
    {
        // The factor 12.99 spreads r over the thirteen numbers 0 .. 12: 0.5 gives 6 and 1 still
        // gives 12, which is also the cleared value.
        stepPanel.getWaveSlider (s).setValue (randomize ? std::floor (12.99f * r) : 12.0f, juce::sendNotificationSync);
        amp.repaint();
    }
    else
    {
        // One draw sets both rate controls, whichever mode is in use: r 0.5 puts the box at 0.5
        // and the menu at id 13, and r 1 gives id 26.
        ratePanel.getBox (s).setValue (randomize ? r : 0.5f, juce::sendNotificationSync);
        ratePanel.getMenu (s).setSelectedId (randomize ? juce::jlimit (1, 26, (int) (r * 25.0f + 1.0f)) : 1,
                                             juce::sendNotificationSync);
    }
}

//==============================================================================
void KovaMod_StepLfoPanel::shiftSteps (int direction)
{
    const auto start = windowStart(), size = windowSize();
    // Direction 0 turns the window by Size, any other by one. A window of Size 3 holds four steps,
    // so turning it by 3 equals one step the opposite way. The minimum of 1 covers Size 0.
    const auto k = direction == 0 ? juce::jmax (size, 1) : 1;

    // One action of the user's, every row it moves.
    const KovaUserAction action (*this);

    stepPanel.shiftSteps (direction, start, size);
    shiftOnOff (start, size, k);
    shiftRates (start, size, k);
    shiftLocks (start, size, k);
}

void KovaMod_StepLfoPanel::shiftOnOff (int start, int size, int k)
{
    std::array<bool, numSteps> on {};

    // All states are read before any is written; moving them toggle by toggle would overwrite a
    // state its neighbour still needs.
    for (int s = 0; s < numSteps; ++s)
        on[(size_t) s] = onOffPanel.getToggle (s).getToggleState();

    steplfo::rotateWindow (on, start, size, k);

    for (int s = 0; s < numSteps; ++s)
        if (steplfo::inWindow (s, start, size))
            onOffPanel.getToggle (s).setToggleState (on[(size_t) s], juce::sendNotification);
}

void KovaMod_StepLfoPanel::shiftRates (int start, int size, int k)
{
    std::array<StepFrameRate, numSteps> rates {};

    for (int s = 0; s < numSteps; ++s)
        rates[(size_t) s] = { ratePanel.getBox (s).getValue(), ratePanel.getMenu (s).getSelectedId() };

    steplfo::rotateWindow (rates, start, size, k);

    for (int s = 0; s < numSteps; ++s)
    {
        if (! steplfo::inWindow (s, start, size))
            continue;

        ratePanel.getBox (s).setValue (rates[(size_t) s].box, juce::sendNotificationSync);
        ratePanel.getMenu (s).setSelectedId (rates[(size_t) s].menuId, juce::sendNotificationSync);
    }
}

void KovaMod_StepLfoPanel::shiftLocks (int start, int size, int k)
{
    // Locks do not hold steps in place here: each moves with its step.
    auto locks = lockPanel.getLockFlags();
    steplfo::rotateWindow (locks, start, size, k);

    for (int s = 0; s < numSteps; ++s)
        if (steplfo::inWindow (s, start, size))
            lockPanel.getToggle (s).setToggleState (locks[(size_t) s], juce::sendNotification);
}

//==============================================================================
void KovaMod_StepLfoPanel::restartWindowTimer()
{
    // Starting a running timer resets its countdown, so calls less than windowDelayMs apart lead
    // to a single dimming pass after the last one.
    startTimer (windowTimerId, windowDelayMs);
}

void KovaMod_StepLfoPanel::timerCallback (int timerID)
{
    if (timerID != windowTimerId)
        return;

    // JUCE timers repeat until stopped; this makes it fire once per restart.
    stopTimer (windowTimerId);
    dimOutsideWindow();
}

void KovaMod_StepLfoPanel::dimOutsideWindow()
{
    const auto start = windowStart(), size = windowSize();

    // Steps inside are written too, which restores those an earlier window had dimmed.
    for (int s = 0; s < numSteps; ++s)
    {
        const auto in = steplfo::inWindow (s, start, size);
        const auto rowAlpha = in ? 1.0f : stepFrameRowDimmed;

        // Only the amplitudes are disabled: a step outside the window still takes wave drops.
        auto& amp = stepPanel.getAmpSlider (s);
        amp.setAlpha (in ? 1.0f : stepFrameAmpDimmed);
        amp.setEnabled (in);

        lockPanel.getToggle (s).setAlpha (rowAlpha);
        ratePanel.getMenu (s).setAlpha (rowAlpha);
        ratePanel.getBox (s).setAlpha (rowAlpha);
        onOffPanel.getToggle (s).setAlpha (rowAlpha);
    }
}

void KovaMod_StepLfoPanel::setStepRateMode (int mode)
{
    ratePanel.setRateMode (mode);
}

void KovaMod_StepLfoPanel::valueChanged (juce::Value& changed)
{
    if (! changed.refersToSameSourceAs (trigger))
        return;

    // 0 randomizes and 1 clears. Blank text has to be rejected separately because getIntValue
    // turns it into 0, which would randomize.
    const auto text = trigger.toString().trim();
    const auto command = text.getIntValue();

    if (text.isEmpty() || (command != 0 && command != 1))
        return;

    const auto amount = (float) amountValue.toString().getDoubleValue();
    // A non-finite amount becomes 0, which leaves draws at the step's current value; 2 becomes 1,
    // a uniform draw.
    const auto safeAmount = std::isfinite (amount) ? juce::jlimit (0.0f, 1.0f, amount) : 0.0f;

    // Every row the trigger sets is one action, as a click of R is one.
    const KovaUserAction action (*this);

    for (int row = stepFrameValRow; row <= stepFrameRateRow; ++row)
        randomizeRow (row, command == 0, safeAmount);

    // A Value reports only changes, so without this reset the same command sent twice would run
    // once. The reset itself calls back here and is turned away as neither 0 nor 1.
    trigger = -1;
}

//==============================================================================
void KovaMod_StepLfoPanel::showPresetMenu()
{
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (editor == nullptr)
        return;

    juce::PopupMenu menu;
    buildPresetMenu (menu);

    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (editor)
                             .withMinimumWidth ((int) (0.12f * (float) getWidth()))
                             .withMaximumNumColumns (16)
                             .withStandardItemHeight ((int) (0.09f * (float) getHeight()))
                             .withMousePosition();

    juce::Component::SafePointer<KovaMod_StepLfoPanel> safeThis (this);

    // No modal loop: the result arrives when the menu closes, if the frame still exists.
    menu.showMenuAsync (options, [safeThis] (int result)
    {
        if (safeThis == nullptr)
            return;

        if (result > 0)
            safeThis->handleMenuResult (result, safeThis.getComponent());

        // Tested again because handling the result may have removed the frame. The button is
        // released whether or not an item was chosen.
        if (safeThis != nullptr)
            safeThis->controlPanel.getMenuButton().setState (juce::Button::buttonNormal);
    });
}

//==============================================================================
void KovaMod_StepLfoPanel::handleAsyncUpdate()
{
    const auto base = getBaseColour();

    for (auto* child : std::initializer_list<KovaStrata2_GuiBase*> { &stepPanel, &wavePalette, &lockPanel, &onOffPanel, &ratePanel, &controlPanel })
        child->setBaseColour (base);
}

void KovaMod_StepLfoPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

// Rows are placed top to bottom, each from the one above, so the order matters. At height 500 the
// palette spans 25 .. 70, steps 90 .. 290, locks 295 .. 325, on/off 330 .. 360, rates 365 .. 417
// and controls 436 .. 495. The jmin and jmax limits keep rows from turning inside out in a very
// small frame.
void KovaMod_StepLfoPanel::layoutChildren()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto bottom1 = getHeight() - (int) (0.141f * H);
    const auto lowerBottom = (int) (0.99f * H);

    const auto px = (int) (0.0035f * W);
    paletteArea = { px, (int) (0.05f * H), juce::jmax (getWidth() - 2 * px, 0), (int) (0.09f * H) };

    const auto rx = (int) (0.002f * W);
    const auto rw = juce::jmax (getWidth() - 2 * rx, 0);
    stepArea = stepFrameSpan (rx, rw, paletteArea.getBottom() + juce::jmax ((int) (0.04f * H), 1), (int) (0.58f * H));

    const auto g = juce::jlimit (1, 5, (int) (0.052f * (float) stepArea.getHeight()));
    lockArea = { rx, stepArea.getBottom() + g, rw, (int) (0.15f * (float) stepArea.getHeight()) };

    const auto limit = bottom1 - juce::jmax ((int) (0.027f * H), 1);
    const auto onOffTop = juce::jmin (lockArea.getBottom() + g, limit);
    onOffArea = { rx, onOffTop, rw, (int) (0.35f * (float) juce::jmax (limit - onOffTop, 0)) };
    rateArea = stepFrameSpan (rx, rw, onOffArea.getBottom() + g, limit);

    const auto cx = (int) (0.004f * W);
    const auto controlTop = juce::jmin (bottom1 + juce::jmax ((int) (0.012f * H), 1), lowerBottom);
    controlArea = stepFrameSpan (cx, juce::jmax ((int) (0.992f * W) - cx, 0), controlTop, lowerBottom);
}

void KovaMod_StepLfoPanel::resized()
{
    layoutChildren();
    wavePalette.setBounds (paletteArea);
    stepPanel.setBounds (stepArea);
    lockPanel.setBounds (lockArea);
    ratePanel.setBounds (rateArea);
    onOffPanel.setBounds (onOffArea);
    controlPanel.setBounds (controlArea);
}
