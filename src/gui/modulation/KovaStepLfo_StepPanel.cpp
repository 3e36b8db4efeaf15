/*
 * Draws and edits 16 steps, each held by two sliders: a visible amplitude bar and a wave slider
 * that this code adds to no parent and uses as a value holder. A wave change reaches its bar as
 * suffix text through setSuffix. The bars let the mouse through, so the panel receives presses and
 * drags, finds the step under the pointer and hands it the event; dropped waves go to the wave
 * sliders instead. Slider changes reach the parameters bound by attach, while writeState and
 * readState copy between controls and tree. A separate path takes the playing step from a Value
 * through an async update to the LED.
 */
#include "gui/modulation/KovaStepLfo_StepPanel.h"

#include "gui/modulation/ModPanelSupport.h"
#include "gui/modulation/StepLfoPanelSupport.h"
#include "gui/modulation/StepLfoWindow.h"

#include <cmath>

namespace
{
    constexpr auto stepRowTreeType = "stepwave";
    constexpr auto stepRowAmpProperty = "wf_step";
    constexpr auto stepRowWaveProperty = "wf_wave";
    constexpr int stepRowConnectDelayMs = 1000;
    constexpr int stepRowFadeMs = 10;

    // Steps count from 0 in the code and from 1 in the tree: step 0 with "wf_step" gives
    // "wf_step1", step 15 gives "wf_step16".
    juce::Identifier stepRowProperty (const char* base, int step)
    {
        return juce::String (base) + juce::String (step + 1);
    }
}

KovaStepLfo_StepPanel::KovaStepLfo_StepPanel()
{
    // The bars are built before anything else because the loop below, attach and the layout all
    // dereference these pointers without a null check.
    for (int j = 0; j < numSteps; ++j)
        ampSliders[(size_t) j] = std::make_unique<IndexSlider> (j);

    createStateTree();
    baseColour = (*themePalette)[94].getARGB();
    const auto base = getBaseColour();

    // The position in this list is the wave number, "steplfo0" at 0 up to "steplfo12" at 12, and
    // waveOfDescription returns that position. The order must therefore match the wave values.
    for (int k = 0; k < numWaves; ++k)
        dragDescriptions.add ("steplfo" + juce::String (k));

    for (int j = 0; j < numSteps; ++j)
    {
        auto& amp = *ampSliders[(size_t) j];
        addAndMakeVisible (amp);
        // The suffix carries the wave number rather than a unit; "0" matches the wave slider's
        // starting value below.
        amp.setTextValueSuffix ("0");
        amp.setLookAndFeel (&*sliderLook);
        amp.setSliderStyle (juce::Slider::LinearVertical);
        amp.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        amp.setRange (0.0, 1.0);
        // With clicks passing through the bars, the panel gets the whole gesture, so one drag can
        // walk from step to step instead of staying with the bar first pressed.
        amp.setInterceptsMouseClicks (false, false);
        amp.setColour (juce::Slider::backgroundColourId, (*themePalette)[89]);
        amp.setColour (juce::Slider::thumbColourId, modpanel::lightened (base, 1.0f / 1.2f));
        amp.setColour (juce::Slider::trackColourId, modpanel::scaled (base, 1.0f / 1.2f).withAlpha ((juce::uint8) 0x4c));
        amp.setColour (juce::Slider::rotarySliderOutlineColourId, base.withAlpha ((juce::uint8) 0));

        // Without a parameter (units 2 to 4) the wave keeps the parameters' range.
        auto& wave = waveSliders[(size_t) j];
        wave.setRange (0.0, 12.0, 1.0);
        wave.setValue (0.0, juce::dontSendNotification);
        // Parameter updates, drops, shifts and loaded trees all end in the wave slider's value, so
        // this one callback keeps the bar's suffix and picture in step with it. The bar needs an
        // explicit repaint because its own value has not changed.
        wave.onValueChange = [this, j]
        {
            setSuffix (j, (int) waveSliders[(size_t) j].getValue());
            ampSliders[(size_t) j]->repaint();
        };
    }

    // The ghost is added first so that the LED lies above it. Both start hidden, and the ghost
    // stays so until the first fade.
    for (auto* label : { &ledGhost, &led })
    {
        label->setInterceptsMouseClicks (false, false);
        label->setLookAndFeel (&*ledLook);
        colourLed (*label, 0x59);
        addChildComponent (*label);
    }

    led.setVisible (true);

    setOpaque (true);
    setTooltip ("Step Wave/Amp: Sets the waveform that is triggered on that step and amplitude level of that waveform");

    // The panel has no parent while it is being constructed, and connectHook looks for two
    // parents, so the connection is tried 1000 ms later.
    delayedConnect.start (stepRowConnectDelayMs, [this] { connectHook(); });
}

// Callbacks are stopped first: no queued update, step report or animation may reach a panel that
// is being taken apart. Then the attachments go while their sliders still exist, and at last the
// children let go of looks they do not own.
KovaStepLfo_StepPanel::~KovaStepLfo_StepPanel()
{
    cancelPendingUpdate();
    currentStepValue.removeListener (this);
    // Passing false leaves the components where they are instead of moving them to their targets.
    animator.cancelAllAnimations (false);
    attachments.clear();

    for (auto& amp : ampSliders)
        amp->setLookAndFeel (nullptr);

    led.setLookAndFeel (nullptr);
    ledGhost.setLookAndFeel (nullptr);
}

void KovaStepLfo_StepPanel::attach (juce::AudioProcessorValueTreeState& state, const juce::String& waveId,
                                    const juce::String& ampId)
{
    // Dropping the old bindings first lets attach run again with other ids without a slider
    // staying tied to two parameters.
    attachments.clear();

    for (int i = 1; i <= numSteps; ++i)
    {
        auto& wave = waveSliders[(size_t) i - 1];
        auto& amp = *ampSliders[(size_t) i - 1];

        // The attachment is made only when the state has the parameter; otherwise the slider keeps
        // working unbound. Releasing the pointer hands ownership to the array.
        if (auto a = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, waveId + juce::String (i), wave))
            attachments.add (a.release());

        wave.addListener (this);

        if (auto a = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, ampId + juce::String (i), amp))
            attachments.add (a.release());

        // Needed even after binding: when the parameter's value equals the slider's current one,
        // onValueChange does not fire and the suffix would not be set here.
        setSuffix (i - 1, (int) wave.getValue());
        amp.setComponentID (ampId + juce::String (i));
    }
}

//==============================================================================
void KovaStepLfo_StepPanel::createStateTree()
{
    stateTree = juce::ValueTree (stepRowTreeType);

    for (int s = 0; s < numSteps; ++s)
    {
        stateTree.setProperty (stepRowProperty (stepRowAmpProperty, s), 0.0, nullptr);
        // The wave is stored as text because writeState stores the bar's suffix, which is text
        // too.
        stateTree.setProperty (stepRowProperty (stepRowWaveProperty, s), "0", nullptr);
    }
}

// The wave is taken from the bar's suffix, not from the wave slider, so this relies on each wave
// change having gone through setSuffix.
void KovaStepLfo_StepPanel::writeState()
{
    if (! stateTree.isValid())
        createStateTree();

    for (int s = 0; s < numSteps; ++s)
    {
        const auto& amp = *ampSliders[(size_t) s];
        // The detour through float stores the amplitude at single precision: 0.1 is written as
        // about 0.10000000149.
        stateTree.setProperty (stepRowProperty (stepRowAmpProperty, s), (double) (float) amp.getValue(), nullptr);
        stateTree.setProperty (stepRowProperty (stepRowWaveProperty, s), amp.getTextValueSuffix(), nullptr);
    }
}

// Copies of a ValueTree share their data, so after this call writeState also writes into the
// caller's tree. An invalid tree leaves the controls as they are, and the next writeState then
// builds a new one. Locks are not consulted here: each step is set.
void KovaStepLfo_StepPanel::readState (const juce::ValueTree& tree)
{
    stateTree = tree;

    if (! stateTree.isValid())
        return;

    for (int s = 0; s < numSteps; ++s)
    {
        // A wave that is not a number 0..12 reads as the default, so the suffix always names a
        // wave the look can draw and the parameter a shape the engine has.
        const auto wave = std::floor (steplfo::readNumber (tree, stepRowProperty (stepRowWaveProperty, s), 0.0, 12.0, 0.0));
        const auto amp = steplfo::readNumber (tree, stepRowProperty (stepRowAmpProperty, s), 0.0, 1.0, 0.0);

        setSuffix (s, (int) wave);
        // Synchronous notification makes bound parameters follow before the next step is read.
        ampSliders[(size_t) s]->setValue (amp, juce::sendNotificationSync);
        waveSliders[(size_t) s].setValue (wave, juce::sendNotificationSync);
        ampSliders[(size_t) s]->repaint();
    }
}

void KovaStepLfo_StepPanel::setSuffix (int step, int wave)
{
    auto& amp = *ampSliders[(size_t) step];
    const auto text = juce::String (wave);

    if (amp.getTextValueSuffix() != text)
        amp.setTextValueSuffix (text);
}

// Rotates copies of the values, then writes back the steps inside the window. Lock flags play no
// part here, so locked steps move with the others.
void KovaStepLfo_StepPanel::shiftSteps (int direction, int start, int size)
{
    // All values are copied before any slider is set; moving them slider by slider would overwrite
    // a value that a later step still needs.
    std::array<float, numSteps> amps {}, waves {};

    for (int s = 0; s < numSteps; ++s)
    {
        amps[(size_t) s] = (float) ampSliders[(size_t) s]->getValue();
        waves[(size_t) s] = (float) waveSliders[(size_t) s].getValue();
    }

    // Both directions use the same rotation with a different distance. With size 7, direction 0
    // gives k = 7 and any other direction gives 1; in a window of eight steps, seven places one
    // way equals one place the other way. Sizes below 2 use 1 for both.
    const auto k = (direction != 0 || size < 2) ? 1 : size;
    steplfo::rotateWindow (amps, start, size, k);
    steplfo::rotateWindow (waves, start, size, k);

    for (int s = 0; s < numSteps; ++s)
    {
        // Steps outside the window are not touched, so their parameters get no notification.
        if (! steplfo::inWindow (s, start, size))
            continue;

        waveSliders[(size_t) s].setValue (waves[(size_t) s], juce::sendNotificationSync);
        setSuffix (s, (int) std::floor (waves[(size_t) s]));
        ampSliders[(size_t) s]->setValue (amps[(size_t) s], juce::sendNotificationSync);
        ampSliders[(size_t) s]->repaint();
    }
}

//==============================================================================
void KovaStepLfo_StepPanel::refreshColours()
{
    const auto base = getBaseColour();

    for (auto& amp : ampSliders)
    {
        amp->setColour (juce::Slider::thumbColourId, modpanel::lightened (base, 1.0f / 1.9f));
        // 0xe6 is 230 of 255, about 90 percent opaque; the LEDs' 0x33 below is 20 percent.
        amp->setColour (juce::Slider::trackColourId, modpanel::lightened (base, 1.0f / 1.3f).withAlpha ((juce::uint8) 0xe6));
        amp->setColour (juce::Slider::rotarySliderOutlineColourId, base.withAlpha ((juce::uint8) 0));
    }

    colourLed (led, 0x33);
    colourLed (ledGhost, 0x33);
    repaint();
}

// Cells are whole pixels wide and the remainder is split between both margins. At a width of 800,
// w is 49 and m is 8, so the first cell starts at x 9, is 47 wide, and the last one ends at 791.
// The limits at 0 keep a tiny panel from producing negative sizes.
void KovaStepLfo_StepPanel::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    const auto w = juce::jmax (0, (int) ((float) W * 0.062f));
    const auto m = (int) ((float) (W - numSteps * w) * 0.5f);

    for (int i = 0; i < numSteps; ++i)
        stepCells[(size_t) i] = { m + i * w + 1, 0, juce::jmax (w - 2, 0), juce::jmax (H, 0) };
}

void KovaStepLfo_StepPanel::resized()
{
    // The cells come first, since the bars, the LED and the drop test all take their positions
    // from them.
    layoutChildren();

    for (int i = 0; i < numSteps; ++i)
        ampSliders[(size_t) i]->setBounds (stepCells[(size_t) i]);

    // The LED stays on the step it shows: the engine reports only changes, so a LED sent back
    // to step 1 would show the wrong step until the next one plays.
    animator.cancelAnimation (&led, false);
    led.setBounds (stepCells[(size_t) currentStep]);
}

void KovaStepLfo_StepPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

//==============================================================================
IndexSlider* KovaStepLfo_StepPanel::stepAt (juce::Point<int> p) const
{
    // Neighbouring cells lie 2 pixels apart, so a point in the gap finds no step and gives null.
    for (auto& amp : ampSliders)
        if (amp->getBounds().contains (p))
            return amp.get();

    return nullptr;
}

// Balances the mouseDown that pressStep passed on, so the slider ends its drag before another step
// is pressed. Without a current slider it does nothing.
void KovaStepLfo_StepPanel::endGesture (const juce::MouseEvent& e)
{
    if (currentSlider != nullptr)
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));
}

// The point only chooses the step; the slider takes its value from the event itself, converted to
// its own coordinates. A locked step becomes the current one but receives no press, so its
// amplitude stays.
void KovaStepLfo_StepPanel::pressStep (const juce::MouseEvent& e, juce::Point<int> at)
{
    currentSlider = stepAt (at);

    // The steps' tops are at y 0, so the pointer's height maps as it would inside the slider.
    if (currentSlider != nullptr && ! lockFlags[(size_t) currentSlider->index])
        stroke.apply (*this, [this, &e] { currentSlider->mouseDown (e.getEventRelativeTo (currentSlider)); });
}

void KovaStepLfo_StepPanel::mouseDown (const juce::MouseEvent& e)
{
    endGesture (e);
    stroke.start();
    pressStep (e, e.getPosition());
}

// Each move is a release followed by a new press, not a slider drag. That makes the bar under the
// pointer jump to the pointer's height and lets the gesture change bars midway.
void KovaStepLfo_StepPanel::mouseDrag (const juce::MouseEvent& e)
{
    endGesture (e);

    const auto& first = *ampSliders.front();
    const auto& last = *ampSliders.back();
    auto p = e.getPosition();

    // Left of the row keeps step 1; right of it finds no step; below it acts 2 pixels above the bottom.
    p.x = juce::jlimit (first.getX(), juce::jmax (first.getX(), last.getRight()), p.x);
    // The inner jmax keeps the upper limit from dropping below the lower one, which jlimit
    // requires: in a row of height 0 the bottom minus 2 would be -2 against a top of 0.
    p.y = juce::jlimit (first.getY(), juce::jmax (first.getY(), last.getBottom() - 2), p.y);

    pressStep (e, p);
}

void KovaStepLfo_StepPanel::mouseUp (const juce::MouseEvent& e)
{
    endGesture (e);
    currentSlider = nullptr;
    stroke.start();
}

// Beyond the current slider, all bars get a mouseUp, so none is left in a drag once the pointer
// has gone.
void KovaStepLfo_StepPanel::mouseExit (const juce::MouseEvent& e)
{
    mouseUp (e);

    for (auto& amp : ampSliders)
        amp->mouseUp (e.getEventRelativeTo (amp.get()));
}

//==============================================================================
int KovaStepLfo_StepPanel::waveOfDescription (const juce::var& description) const
{
    // "steplfo7" gives 7; other text, or a description that is not a string, gives -1.
    return description.isString() ? dragDescriptions.indexOf (description.toString()) : -1;
}

bool KovaStepLfo_StepPanel::isInterestedInDragSource (const SourceDetails& details)
{
    return isEnabled() && waveOfDescription (details.description) >= 0;
}

void KovaStepLfo_StepPanel::setWaveAt (const SourceDetails& details)
{
    const auto k = waveOfDescription (details.description);

    if (k < 0)
        return;

    for (int s = 0; s < numSteps; ++s)
        if (stepCells[(size_t) s].contains (details.localPosition))
        {
            // Setting the wave slider is enough, as its onValueChange updates the suffix and
            // repaints the bar. A locked step swallows the wave without a change.
            if (! lockFlags[(size_t) s])
                stroke.apply (*this, [this, s, k] { waveSliders[(size_t) s].setValue (k, juce::sendNotificationSync); });

            return;
        }
}

// Enter, exit and drop each start the stroke afresh, so the waves set during one visit to the row
// do not join those of the next.
void KovaStepLfo_StepPanel::itemDragEnter (const SourceDetails&)
{
    stroke.start();
}

void KovaStepLfo_StepPanel::itemDragExit (const SourceDetails&)
{
    stroke.start();
}

void KovaStepLfo_StepPanel::itemDropped (const SourceDetails& details)
{
    // A drop sets the wave with or without Shift; Shift matters only for the moves before it.
    setWaveAt (details);
    stroke.start();
}

void KovaStepLfo_StepPanel::itemDragMove (const SourceDetails& details)
{
    if (isShiftHeld())
        setWaveAt (details);
}

bool KovaStepLfo_StepPanel::isShiftHeld() const
{
    return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();
}

//==============================================================================
bool KovaStepLfo_StepPanel::connectedInEditor() const
{
    return findParentComponentOfClass<juce::AudioProcessorEditor>() != nullptr
           && findParentComponentOfClass<KovaStepLfo_ControlTarget>() != nullptr;
}

// Listens only inside both an editor and a control target, so a panel used elsewhere gets no step
// reports through the Value.
void KovaStepLfo_StepPanel::connectHook()
{
    if (connectedInEditor())
        currentStepValue.addListener (this);
}

void KovaStepLfo_StepPanel::valueChanged (juce::Value&)
{
    // A hidden tab is disabled: it skips the move but keeps listening, so the LED follows again
    // once the tab shows (enablementChanged catches up with the step playing then).
    cancelPendingUpdate();

    if (isEnabled())
        triggerAsyncUpdate();
}

void KovaStepLfo_StepPanel::enablementChanged()
{
    if (isEnabled())
        triggerAsyncUpdate();
}

void KovaStepLfo_StepPanel::handleAsyncUpdate()
{
    // The value is read through its text, so a number or a string works alike; a fraction is cut
    // off, and text that is not a number becomes 0.
    const auto v = (int) (float) currentStepValue.getValue().toString().getDoubleValue();

    // -1 leaves the LED where it is, and a repeated step must not restart the fade.
    if (v == -1 || v == currentStep)
        return;

    currentStep = juce::jlimit (0, numSteps - 1, v);
    // Passing true sends running animations to their end, so the LED's bounds read below are those
    // of a step and not of a point on the way.
    animator.cancelAllAnimations (true);

    if (led.isShowing())
        fadeGhostFrom (led.getBounds());

    const auto& cell = stepCells[(size_t) currentStep];

    // Only steps below -1 land on a step greater than reported; they glide there.
    if (currentStep > v)
    {
        // A report of -3 is limited to step 0, and 0 is greater than -3, so the LED glides there
        // in 40 ms. A report of 20 is limited to 15 and jumps.
        animator.animateComponent (&led, cell, 1.0f, 40, false, 0.0, 0.0);
        return;
    }

    led.setBounds (cell);
    led.setAlpha (1.0f);
    led.setVisible (true);
}

void KovaStepLfo_StepPanel::fadeGhostFrom (juce::Rectangle<int> bounds)
{
    // A stand-in of the old LED fades out while the LED itself shows on the new step at once.
    ledGhost.setBounds (bounds);
    // The previous fade ended at alpha 0, so the ghost must be made opaque again before the next
    // one.
    ledGhost.setAlpha (1.0f);
    ledGhost.setVisible (true);
    animator.animateComponent (&ledGhost, bounds, 0.0f, stepRowFadeMs, false, 1.0, 1.0);
}

// Only the background takes the alpha: 0x59 is 89 of 255, about 35 percent.
void KovaStepLfo_StepPanel::colourLed (juce::Label& label, juce::uint8 alpha)
{
    const auto base = getBaseColour();
    label.setColour (juce::Label::backgroundColourId, modpanel::lightened (base, 1.0f / 1.6f).withAlpha (alpha));
    label.setColour (juce::Label::textColourId, modpanel::scaled (base, 1.0f / 1.1f));
}
