/*
 * Builds and runs the note echo panel: a step area above four labelled knobs and a sync toggle.
 * The repeat knob drives the step area through its change handler, and the toggle decides which of
 * two delay knobs is seen, both lying in the same place. Attaching binds the controls to
 * parameters and then pushes the dependent states by hand, since a binding that changes no value
 * triggers no handler. Layout computes the plate rectangle that painting later fills.
 */
#include "gui/midifx/KovaMidiFX_NoteEcho.h"

#include <cmath>

#include "gui/kit/ParameterAttachments.h"
#include "gui/midifx/MidiFxColours.h"
#include "gui/midifx/MidiFxUnitControls.h"
#include "midifx/MidiFxNoteEchoData.h"

namespace Controls = MidiFxUnitControls;

namespace
{
    // A knob value, one less than the number of active steps: 3 means four steps and reads "4".
    constexpr double resetRepeat = 3.0;

    /** Nearest integer, halves to the even neighbour. */
    int nearest (double v)
    {
        // Follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4, where
        // std::round would give 3 and 4.
        return (int) std::nearbyint (v);
    }
}

KovaMidiFX_NoteEcho::KovaMidiFX_NoteEcho (MidiFxNoteEchoData& data)
{
    setUnitIdentity (MidiFxUnitType::NoteEcho, "Note Echo", 0.43, &data);
    const auto& p = *themePalette;

    addAndMakeVisible (stepArea);
    setupEchoKnob (repeatKnob, "Repeat");
    setupEchoKnob (syncedDelayKnob, "Delay");
    setupEchoKnob (freeDelayKnob, "Delay_ftime");
    // Installed before the knob gets its range and first value, so that a change made by either
    // can already reach the step area. The knob counts from 0, hence the + 1.
    repeatKnob.onValueChange = [this] { stepArea.setActiveStepCount ((int) repeatKnob.getValue() + 1); };
    setupEchoKnob (offsetKnob, "Offset");
    setupEchoKnob (pitchKnob, "Pitch");

    for (auto [label, text] : { std::pair { &delayLabel, "Delay" }, std::pair { &offsetLabel, "Offset" },
                                std::pair { &repeatLabel, "Repeat" }, std::pair { &pitchLabel, "Pitch" } })
    {
        addAndMakeVisible (*label);
        // Labels borrow the look-and-feel of the header's title label, which is why the destructor
        // clears theirs as well.
        Controls::styleLabel (*label, titleLabel.getLookAndFeel(), text, juce::Justification::centred, p[112],
                              MidiFxColours::brighter (p[111], 1.3f));
    }

    Controls::setFreeRange (syncedDelayKnob, 0.0, 15.0, 1.0, 0.0);
    Controls::setFreeRange (freeDelayKnob, 0.0, 1.0, 0.0, 0.0);
    Controls::setFreeRange (offsetKnob, -1.0, 1.0, 0.0, 0.0);
    Controls::setFreeRange (repeatKnob, 0.0, 7.0, 1.0, resetRepeat);
    Controls::setFreeRange (pitchKnob, -12.0, 12.0, 1.0, 0.0);
    repeatKnob.setValue (resetRepeat, juce::sendNotificationSync);

    addAndMakeVisible (syncToggle);
    syncToggle.setLookAndFeel (&syncLaf.get());
    syncToggle.setClickingTogglesState (true);
    syncToggle.setTooltip ("Delay Time Sync: Sync to host bpm");
    syncToggle.setColour (juce::TextButton::buttonColourId, p[112]);
    syncToggle.setColour (juce::TextButton::textColourOffId, MidiFxColours::darkened (p[5], 0.4f));
    syncToggle.setColour (juce::TextButton::textColourOnId, MidiFxColours::brighter (p[5], 3.5f));
    syncToggle.setOpaque (true);
    // Silent, because no handler is set yet; the explicit showDelayKnobForSync() below brings the
    // delay knobs into line with it.
    syncToggle.setToggleState (true, juce::dontSendNotification);
    // A JUCE button reports hover and press here too, not just toggling. The handler merely sets
    // visibility from the toggle state, so extra calls change nothing.
    syncToggle.onStateChange = [this] { showDelayKnobForSync(); };

    installTexts();
    showDelayKnobForSync();
    setOpaque (true);
}

// Bindings end before the controls they listen to. After that, each control styled here drops its
// look-and-feel pointer, since controls do not own what they point to.
KovaMidiFX_NoteEcho::~KovaMidiFX_NoteEcho()
{
    syncAttachment.reset();
    knobAttachments.clear();

    for (auto* knob : { &syncedDelayKnob, &freeDelayKnob, &offsetKnob, &repeatKnob, &pitchKnob })
        knob->setLookAndFeel (nullptr);

    for (auto* label : { &delayLabel, &offsetLabel, &repeatLabel, &pitchLabel })
        label->setLookAndFeel (nullptr);

    syncToggle.setLookAndFeel (nullptr);
}

juce::Label& KovaMidiFX_NoteEcho::getLabel (int i) noexcept
{
    switch (i)
    {
        case 1: return offsetLabel;
        case 2: return repeatLabel;
        case 3: return pitchLabel;
        // An index outside 1 to 3 gives the delay label, so the returned reference is valid for
        // whatever number comes in.
        default: return delayLabel;
    }
}

void KovaMidiFX_NoteEcho::setupEchoKnob (juce::Slider& knob, const juce::String& name)
{
    addAndMakeVisible (knob);
    Controls::styleBoxSlider (knob, numbBoxLaf.get(), name, (*themePalette)[116], *themePalette);
}

void KovaMidiFX_NoteEcho::installTexts()
{
    // The knob counts from 0 while the text counts from 1: 0 reads "1/16" and 15 reads "16/16".
    syncedDelayKnob.textFromValueFunction = [] (double v) { return juce::String ((int) (v + 1.0)) + "/16"; };
    freeDelayKnob.textFromValueFunction = [] (double v) { return Controls::freeDelayText (v); };
    offsetKnob.textFromValueFunction = [] (double v) { return Controls::offsetText (v); };
    repeatKnob.textFromValueFunction = [] (double v) { return juce::String ((int) (v + 1.0)); };
    pitchKnob.textFromValueFunction = [] (double v) { return Controls::semitoneText (v); };
}

// Exactly one of the two delay knobs is visible after this. Both keep their values, so switching
// sync back and forth loses neither setting.
void KovaMidiFX_NoteEcho::showDelayKnobForSync()
{
    syncedDelayKnob.setVisible (syncToggle.getToggleState());
    freeDelayKnob.setVisible (! syncToggle.getToggleState());
}

void KovaMidiFX_NoteEcho::attachNoteEchoUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_necho_onoff");
    stepArea.attachSteps (state);

    // A second attach replaces the bindings instead of adding a second set.
    knobAttachments.clear();

    // A parameter that yields no attachment leaves its knob unbound but usable, and the loop goes
    // on with the next one.
    for (auto [knob, id] : { std::pair { &syncedDelayKnob, "fx_necho_delay_stime" },
                             std::pair { &freeDelayKnob, "fx_necho_delay_ftime" }, std::pair { &offsetKnob, "fx_necho_offset" },
                             std::pair { &repeatKnob, "fx_necho_repeat" }, std::pair { &pitchKnob, "fx_necho_pitch" } })
        if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, id, *knob))
            knobAttachments.push_back (std::move (a));

    // The old binding is destroyed before the new one is built; with the assignment alone, both
    // would exist for a moment on the same button.
    syncAttachment.reset();
    syncAttachment = makeAttachmentIfPresent<KovaButtonAttachment> (state, "fx_necho_delay_sync", syncToggle);
    // Repeated after binding so that these texts win over any that an attachment sets.
    installTexts();
    // Setting a slider to the value it already has calls no handler, so after binding the step
    // count is passed on directly.
    stepArea.setActiveStepCount ((int) repeatKnob.getValue() + 1);
    setUnitEnabled (powerButton.getToggleState());
    showDelayKnobForSync();
}

void KovaMidiFX_NoteEcho::resetUnit()
{
    resetHeader();
    stepArea.resetSteps();
    syncedDelayKnob.setValue (0.0, juce::sendNotificationSync);
    freeDelayKnob.setValue (0.0, juce::sendNotificationSync);
    // The notification runs the state handler, which brings the synced delay knob back if the free
    // one was showing. A toggle that is already on sends nothing, and needs nothing.
    syncToggle.setToggleState (true, juce::sendNotification);
    offsetKnob.setValue (0.0, juce::sendNotificationSync);
    repeatKnob.setValue (resetRepeat, juce::sendNotificationSync);
    pitchKnob.setValue (0.0, juce::sendNotificationSync);
}

void KovaMidiFX_NoteEcho::minimiseChanged()
{
    // Runs on folding and on unfolding alike, so a drag target marked earlier does not outlast a
    // change of the panel's size.
    stepArea.clearDragTarget();
}

void KovaMidiFX_NoteEcho::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);
    Controls::readSlider (syncedDelayKnob, unitTree, "fx_necho_delay_stime");
    Controls::readSlider (freeDelayKnob, unitTree, "fx_necho_delay_ftime");
    Controls::readToggle (syncToggle, unitTree, "fx_necho_delay_sync");
    Controls::readSlider (offsetKnob, unitTree, "fx_necho_offset");
    Controls::readSlider (repeatKnob, unitTree, "fx_necho_repeat");
    Controls::readSlider (pitchKnob, unitTree, "fx_necho_pitch");
    stepArea.readSteps (unitTree);
}

void KovaMidiFX_NoteEcho::setUnitEnabled (bool on)
{
    for (auto* c : std::initializer_list<juce::Component*> { &syncedDelayKnob, &offsetKnob, &repeatKnob, &pitchKnob, &stepArea })
        c->setEnabled (on);
}

void KovaMidiFX_NoteEcho::paint (juce::Graphics& g)
{
    // Drawn from back to front: the plate covers the background, and the drop highlight comes last
    // so that the plate does not hide it.
    paintBackground (g);
    g.setColour ((*themePalette)[112]);
    g.fillRoundedRectangle (bodyPaintArea, 2.0f);
    paintDropHighlight (g);
}

void KovaMidiFX_NoteEcho::resized()
{
    layoutHeader();

    // A minimised panel leaves its controls and the body plate as the last full layout set them.
    if (isMinimised())
        return;

    const auto A = bodyArea.toFloat();
    const auto H = (float) getHeight();
    // Both margins derive from the panel's height, so they do not change when only its width does.
    const auto dx = H * 0.045f, dy = H * 0.04f;
    const juce::Rectangle<float> R (A.getX() + dx, A.getY() + dy, juce::jmax (A.getWidth() - 2.0f * dx, 0.0f),
                                    juce::jmax (A.getHeight() - 2.0f * dy, 0.0f));
    // The upper 62% belongs to the steps, the remainder to the knobs.
    const auto t = juce::jmin (R.getHeight(), R.getHeight() * 0.62f);
    const juce::Rectangle<float> L (R.getX(), R.getY() + t, R.getWidth(), R.getHeight() - t);

    const juce::Rectangle<int> T (nearest (R.getX()), nearest (R.getY()), nearest (R.getWidth()), nearest (t));
    // Eight columns with seven one-pixel gaps, centred. For a width of 300: n = 36 and x0 = 2, so
    // the columns start at 2, 39, 76 and so on, and the last one runs from 261 to 297.
    const auto n = (int) ((float) T.getWidth() * 0.1215f);
    const auto nw = juce::jmax (n, 0);
    const auto x0 = (int) ((double) (T.getWidth() - 8 * n - 7) * 0.5);
    juce::Array<juce::Rectangle<int>> columns;

    for (int k = 0; k < 8; ++k)
        columns.add ({ x0 + k * (nw + 1), T.getY(), nw, T.getHeight() });

    // The columns go in first, because setBounds() calls the step area's resized() at once when
    // its size changes.
    stepArea.setStepColumns (columns);
    stepArea.setBounds (T);

    const auto cut = juce::jmin (L.getHeight(), L.getHeight() * 0.08f);
    bodyPaintArea = L.withTrimmedTop (cut);

    const auto sx = L.getWidth() * 0.035f, sy = L.getHeight() * 0.11f;
    const juce::Rectangle<int> C (nearest (L.getX() + sx), nearest (L.getY() + sy), nearest (juce::jmax (0.0f, L.getWidth() - 2.0f * sx)),
                                  nearest (juce::jmax (0.0f, L.getHeight() - 2.0f * sy)));
    const auto t1 = juce::jmin (C.getHeight(), (int) ((float) C.getHeight() * 0.1f));
    const auto y1 = C.getY() + t1, h1 = C.getHeight() - t1;
    // A strip on the left, a fifth of the control height wide, is kept out of the width the knobs
    // are centred in, which gives the sync toggle more room.
    const auto l = juce::jmin (C.getWidth(), (int) ((float) h1 * 0.2f));
    const auto w1 = C.getWidth() - l;
    // Four knobs and three gaps are centred in w1. With w1 = 260: cwid = 46, gap = 17 and margin =
    // 12.
    const auto cwid = (int) ((float) w1 * 0.18f);
    const auto gap = (int) ((double) cwid * 0.37);
    const auto margin = (int) ((double) (w1 - 4 * cwid - 3 * gap) * 0.5);
    const auto colW = juce::jmax (cwid, 0);
    // Splits the height into label, space and knob. With h1 = 80: k0 = 50, lh = 30, kt = 11 and kh
    // = 39, which add up to 80 again.
    const auto k0 = juce::jmin (h1, (int) ((float) h1 * 0.63f));
    const auto lh = h1 - k0;
    const auto kt = juce::jmin (k0, (int) ((float) k0 * 0.23f));
    const auto ky = y1 + lh + kt, kh = k0 - kt;

    const std::array<juce::Label*, 4> labels { &delayLabel, &offsetLabel, &repeatLabel, &pitchLabel };
    const std::array<juce::Slider*, 4> knobs { &syncedDelayKnob, &offsetKnob, &repeatKnob, &pitchKnob };

    for (int j = 0; j < 4; ++j)
    {
        const auto x = C.getX() + l + margin + j * (colW + gap);
        labels[(size_t) j]->setBounds (x, y1, colW, lh);
        knobs[(size_t) j]->setBounds (x, ky, colW, kh);
    }

    // The free knob is not in the array above; it takes the synced knob's bounds so that a sync
    // change swaps them in place.
    freeDelayKnob.setBounds (syncedDelayKnob.getBounds());
    const auto s = juce::jmax (kh, 0);
    // A square to the left of the delay knob. With kh = 39 it starts 46 pixels before the knob,
    // leaving a space of 7 between them.
    syncToggle.setBounds (syncedDelayKnob.getX() - (int) ((float) s * 1.2f), ky, s, kh);
}
