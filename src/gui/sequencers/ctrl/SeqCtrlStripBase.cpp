/*
 * Builds, colours and binds the knobs that the sequencer control strips have in common. A derived
 * constructor adds knobs by caption; the caption becomes the dial's name, and that name is the
 * only key by which the layout finds a knob and the binding step finds its parameter id. Binding
 * covers the knobs first and then hands the same state to the strip's own selector rows.
 */
#include "gui/sequencers/ctrl/SeqCtrlStripBase.h"

#include "gui/sequencers/HexaColours.h"
#include "gui/sequencers/HexaSeq_CtrlPanel.h"

namespace
{
    struct Binding
    {
        const char* caption;
        const char* paramId;
        juce::String (*valueText) (double);
    };

    // Matched against the dial's name by exact text, so a knob whose caption has no row here stays
    // unbound without any message.
    const Binding bindings[] {
        { "Clk Mul", "seq_clkmul", &HexaSeq_CtrlPanel::clockMultiplierText },
        { "Shuffle", "seq_shuffle", &HexaSeq_CtrlPanel::shuffleText },
        { "Velo", "seq_velo", &HexaSeq_CtrlPanel::velocityText },
        { "Gate", "seq_gate", &HexaSeq_CtrlPanel::percentText },
        { "Acc", "seq_acc", &HexaSeq_CtrlPanel::percentText },
        { "Reset", "seq_reset", &HexaSeq_CtrlPanel::resetCountText },
        { "P-Shift", "seq_pshift", &HexaSeq_CtrlPanel::pitchShiftText },
        { "Start", "seq_strt", &SeqCtrlStripBase::stepNumberText },
        { "Size", "seq_size", &SeqCtrlStripBase::stepNumberText },
        // The Dark strip's knob shows the range its range buttons show.
        { "Knob Range", "darkseq_knobrng", &SeqCtrlStripBase::octaveRangeText },
    };
}

SeqCtrlStripBase::SeqCtrlStripBase (int layoutMode)
    : knobLayoutMode (layoutMode)
{
}

SeqCtrlStripBase::~SeqCtrlStripBase()
{
    for (auto* knob : knobs)
        knob->getMainKnob().setLookAndFeel (nullptr);
}

void SeqCtrlStripBase::setUpCtrlKnob (KovaStrata2_GuiBase& strip, KovaModulatableKnob& knob, juce::LookAndFeel& knobLook,
                                      const juce::String& caption, const juce::String& tooltip, int layoutMode)
{
    strip.addAndMakeVisible (knob);
    // The look draws some dials by their name ("Reset" gets its symbol), so the captions are exact.
    knob.setKnobName (caption);
    knob.layoutMode = layoutMode;
    knob.setKnobMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    auto& dial = knob.getMainKnob();
    dial.setLookAndFeel (&knobLook);

    // The strips never get another scheme than 0.
    const SpinLockedShared<ThemePalette> sharedPalette;
    const auto& palette = *sharedPalette;
    const auto background = palette.scheme (5, strip.schemeIndex);
    knob.setBackgroundColour (background);
    dial.setColour (juce::Slider::thumbColourId, hexa::lighten (background, 1.0f / 1.3f));
    dial.setColour (juce::Slider::rotarySliderOutlineColourId, hexa::darken (palette.scheme (1, strip.schemeIndex), 0.9090909f));
    knob.setModKnobOutlineColour (palette[110]);

    knob.setKnobTooltip (tooltip);
}

KovaModulatableKnob& SeqCtrlStripBase::addKnob (const juce::String& caption, const juce::String& tooltip)
{
    // Both branches return the pointer now owned by the array. The knobs are separate heap
    // objects, so references handed out earlier stay valid when the array grows.
    auto* knob = caption == "Reset" ? knobs.add (std::make_unique<ResetKnob>())
                                    : knobs.add (std::make_unique<KovaModulatableKnob>());
    setUpCtrlKnob (*this, *knob, seqCtrlKnobLaf.get(), caption, tooltip, knobLayoutMode);
    return *knob;
}

KovaModulatableKnob& SeqCtrlStripBase::getKnob (const juce::String& caption)
{
    // Compares with the dial's name, which setUpCtrlKnob set, so the caption must have gone
    // through addKnob before; the first match wins.
    for (auto* knob : knobs)
        if (knob->getMainKnob().getName() == caption)
            return *knob;

    jassertfalse; // every strip builds the knobs its layout asks for
    return *knobs.getFirst();
}

void SeqCtrlStripBase::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto* knob : knobs)
    {
        for (const auto& b : bindings)
        {
            if (knob->getMainKnob().getName() != b.caption)
                continue;

            knob->attachModulatableKnob (state, b.paramId);
            // After the attachment, which installs the parameter's own text.
            knob->getMainKnob().textFromValueFunction = b.valueText;
        }
    }

    attachSelectors (state);
}

juce::String SeqCtrlStripBase::stepNumberText (double v)
{
    // The cast drops any fraction before the 1 is added: 0 reads "1" and 15 reads "16".
    return juce::String ((int) v + 1);
}

juce::String SeqCtrlStripBase::octaveRangeText (double v)
{
    return juce::String ((int) v + 1) + "oct";
}

SeqCtrlStripBase::Frame SeqCtrlStripBase::frame() const
{
    // All parts are truncated, and rest takes the odd pixel so that the halves add up to W. A
    // strip of 301 x 200 gives half 150, rest 151 and H2 = 200 - 6 = 194.
    const auto W = getWidth(), H = getHeight();
    const auto half = juce::jmin (trunc ((float) W * 0.5f), W);
    return { W, H, H - juce::jmin (trunc ((float) H * 0.034f), H), half, W - half };
}

int SeqCtrlStripBase::gapOf (int x, float f)
{
    // Keeps a gap from vanishing in a small strip: 40 * 0.023 truncates to 0 and returns 1, while
    // 194 * 0.023 returns 4.
    const auto g = trunc ((float) x * f);
    return g >= 2 ? g : 1;
}

void SeqCtrlStripBase::paint (juce::Graphics& g)
{
    g.fillAll (themePalette->scheme (5, schemeIndex));
}
