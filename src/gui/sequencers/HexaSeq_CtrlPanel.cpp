/*
 * Lays out and labels seven knobs that share one look. A table supplies each knob's caption,
 * tooltip, parameter and text function, and getKnob maps the same index to the member. The
 * constructor dresses the knobs from the table; attachParameters later binds them and puts the
 * table's value texts in place. The text functions are static and touch no panel state.
 */
#include "gui/sequencers/HexaSeq_CtrlPanel.h"

#include "gui/sequencers/ctrl/SeqCtrlStripBase.h"
#include "gui/kit/KitLayout.h"

namespace
{
    using kit::trunc;

    /** A number as a general decimal: at most six significant digits, no trailing zeros. */
    juce::String general (double x) { return juce::String::formatted ("%g", x); }

    struct KnobEntry
    {
        const char* caption;
        const char* tooltip;
        const char* paramId;
        juce::String (*valueText) (double);
    };

    // Row i belongs to the knob that getKnob (i) returns, so the two orders must change together;
    // a swapped row would bind a knob to another knob's parameter.
    const std::array<KnobEntry, HexaSeq_CtrlPanel::numKnobs> knobTable {
        { { "Clk Mul", "Multiply the clock speed", "seq_clkmul", &HexaSeq_CtrlPanel::clockMultiplierText },
          { "Shuffle", "Sets the shuffle amount +/-100%", "seq_shuffle", &HexaSeq_CtrlPanel::shuffleText },
          { "Velo", "Sets the base velocity value", "seq_velo", &HexaSeq_CtrlPanel::velocityText },
          { "Gate", "Sets the gate factor value", "seq_gate", &HexaSeq_CtrlPanel::percentText },
          { "Acc", "Sets the accent level", "seq_acc", &HexaSeq_CtrlPanel::percentText },
          { "Reset", "Sets the reset step count. After reset count the sequencer will restart from the start step.",
            "seq_reset", &HexaSeq_CtrlPanel::resetCountText },
          { "P-Shift", "Shift the pitch values", "seq_pshift", &HexaSeq_CtrlPanel::pitchShiftText } }
    };
}

HexaSeq_CtrlPanel::HexaSeq_CtrlPanel()
{
    for (int i = 0; i < numKnobs; ++i)
        setUpCtrlKnob (getKnob (i), knobTable[(size_t) i].caption, knobTable[(size_t) i].tooltip);

    // paint fills the whole area, as an opaque component must.
    setOpaque (true);
}

HexaSeq_CtrlPanel::~HexaSeq_CtrlPanel()
{
    // The knobs let go of the shared look while it still exists.
    for (int i = 0; i < numKnobs; ++i)
        getKnob (i).getMainKnob().setLookAndFeel (nullptr);
}

KovaModulatableKnob& HexaSeq_CtrlPanel::getKnob (int index)
{
    switch (index)
    {
        case 0: return clockMultiplierKnob;
        case 1: return shuffleKnob;
        case 2: return velocityKnob;
        case 3: return gateKnob;
        case 4: return accentKnob;
        case 5: return resetKnob;
        // Takes index 6 and also any index out of range.
        default: return pitchShiftKnob;
    }
}

void HexaSeq_CtrlPanel::setUpCtrlKnob (KovaModulatableKnob& knob, const juce::String& caption, const juce::String& tooltip)
{
    SeqCtrlStripBase::setUpCtrlKnob (*this, knob, seqCtrlKnobLaf.get(), caption, tooltip, 0);
}

void HexaSeq_CtrlPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
    {
        const auto& entry = knobTable[(size_t) i];
        auto& knob = getKnob (i);
        knob.attachModulatableKnob (state, entry.paramId);
        // After the attachment, which installs the parameter's own text.
        knob.getMainKnob().textFromValueFunction = entry.valueText;
    }
}

//==============================================================================
juce::String HexaSeq_CtrlPanel::clockMultiplierText (double v)
{
    // The centre is written out because general() would drop the decimal and give "x1".
    if (v == 0.5)
        return "x1.0";

    // The lower half runs from x0.5 to x1 and the upper half from x1 to x2: 0.25 gives 0.75 and
    // 0.75 gives 1.5. The factor is then cut down to hundredths.
    const auto m = v > 0.5 ? 1.0 + 2.0 * (v - 0.5) : v + 0.5;
    return "x" + general (std::floor (m * 100.0) * 0.01);
}

juce::String HexaSeq_CtrlPanel::shuffleText (double v)
{
    // 0..1 becomes -100..100, so 0.75 reads "+50%" and 0.5 reads "0%". floor takes negative values
    // away from zero: -0.5 reads "-1%".
    const auto s = v * 200.0 - 100.0;
    return (s > 0.0 ? "+" : "") + general (std::floor (s)) + "%";
}

juce::String HexaSeq_CtrlPanel::velocityText (double v)
{
    // The factor just under 128 gives the numbers 0 to 127 equal shares of the range, while 1.0
    // still reads 127 and not 128.
    return juce::String ((int) (v * 127.99999999));
}

juce::String HexaSeq_CtrlPanel::percentText (double v)
{
    // The same method with the numbers 0 to 100: 0.5 reads "50%" and 1.0 reads "100%".
    return juce::String ((int) (v * 100.99999999)) + "%";
}

juce::String HexaSeq_CtrlPanel::resetCountText (double v)
{
    return v == 0.0 ? juce::String ("----") : juce::String ((int) v);
}

juce::String HexaSeq_CtrlPanel::pitchShiftText (double v)
{
    // Only the plus has to be added, as a negative number brings its own sign: 7 reads "+7st", -5
    // reads "-5st" and 0 reads "0st".
    return (v > 0.0 ? "+" : "") + juce::String ((int) v) + "st";
}

//==============================================================================
void HexaSeq_CtrlPanel::paint (juce::Graphics& g)
{
    g.fillAll (themePalette->scheme (5, schemeIndex));
}

void HexaSeq_CtrlPanel::resized()
{
    const auto W = getWidth(), H = getHeight();

    // At a height of 100 the band takes 3 and leaves 97, so m is 6, the gap 3 and a knob 26 high,
    // which puts the rows at 6, 35 and 64.
    const auto top = juce::jmin (trunc ((float) H * 0.034f), H);
    const auto H2 = H - top;
    const auto gap = juce::jmax (1, trunc ((float) H2 * 0.039f));
    const auto m = trunc ((float) H2 * 0.07f);
    const auto kh = juce::jmax (0, trunc ((float) H2 * 0.271f));

    // An odd width leaves its spare pixel in rest: 301 splits into 150 and 151.
    const auto half = juce::jmin (trunc ((float) W * 0.5f), W);
    const auto rest = W - half;
    const auto inset = -trunc ((float) rest * -0.19f);
    const auto columnWidth = juce::jmax (0, rest - 2 * inset);
    const auto leftX = inset, rightX = rest + inset;

    // The rows start m below the strip's top edge; the removed top band only shrinks H2.
    const auto rowY = [&] (int row) { return m + row * (kh + gap); };

    shuffleKnob.setBounds (leftX, rowY (0), columnWidth, kh);
    pitchShiftKnob.setBounds (rightX, rowY (0), juce::jmax (0, half - 2 * inset), kh);
    velocityKnob.setBounds (leftX, rowY (1), columnWidth, kh);
    gateKnob.setBounds (rightX, rowY (1), columnWidth, kh);
    accentKnob.setBounds (leftX, rowY (2), columnWidth, kh);
    resetKnob.setBounds (rightX, rowY (2), columnWidth, kh);
    // The clock multiplier is never placed: it stays zero-sized, bound and modulatable.
}
