/*
 * Paints juce::Labels in a range of fixed styles, with text sizes taken as a share of the label's
 * height so that they follow a resize. The plain captions differ only in face and factor and go
 * through the shared kit label drawing. The transpose and octave looks first turn the label's text
 * into a signed value with a unit. The remaining looks paint the background, frame, wrapped text,
 * dot or glyph themselves. Nothing is kept between paints, so a changed property or text shows at
 * the next repaint.
 */
#include "KovaCLAF_StepLabels.h"

#include "KitButtonDrawing.h"
#include "KitLabelDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitIcons.h"

#include <cmath>
#include <optional>

namespace
{
    float heightOf (const juce::Label& label) { return (float) label.getHeight(); }

    // The common body of the plain SemiBold captions. A factor of 0.95 on a label 20 pixels high
    // asks for a font height of 19.
    void drawSemiBoldBody (juce::Graphics& g, juce::Label& label, float heightFactor)
    {
        kit::drawFittedLabel (g, label, kit::faceAtHeight ("SemiBold", heightFactor * heightOf (label)));
    }

    /** "+" when the value is positive, then its floor, then the unit. */
    juce::String signedFloorText (const juce::String& valueText, const juce::String& unit)
    {
        // The plus is judged on the value before it is rounded down, so 0.5 gets one although its
        // floor is 0. A negative number brings its own minus sign.
        const auto v = valueText.getDoubleValue();
        return (v > 0.0 ? "+" : "") + juce::String (std::floor (v)) + unit;
    }

    // Draws the given text in place of the label's own but keeps the label's justification.
    void drawValueLabel (juce::Graphics& g, juce::Label& label, const juce::String& text)
    {
        kit::drawFittedLabel (g, label, kit::faceAtHeight ("SemiBold", 0.62f * heightOf (label)), text, label.getJustificationType());
    }

    // An icon with its top and bottom inset u, as a share of the label height. A u of 0.25 on a
    // height of 20 leaves 5 pixels free above and below.
    struct HexaGlyph
    {
        KitIconId icon;
        float u;
    };

    // The match is exact and case-sensitive; an empty result tells the caller to draw no glyph.
    std::optional<HexaGlyph> hexaGlyphFor (const juce::String& text)
    {
        if (text == ">") return HexaGlyph { KitIconId::chevronRightPlain, 0.21f };
        if (text == "<") return HexaGlyph { KitIconId::chevronLeftPlain, 0.21f };
        if (text == "=") return HexaGlyph { KitIconId::twoBars, 0.25f };
        if (text == "?") return HexaGlyph { KitIconId::questionMark, 0.21f };
        if (text == "C") return HexaGlyph { KitIconId::arrowsInward, 0.15f };
        return std::nullopt;
    }
}

void KovaCLAF_StepLabel::drawLabel (juce::Graphics& g, juce::Label& label) { drawSemiBoldBody (g, label, 0.95f); }
void KovaCLAF_ButtonModLabel::drawLabel (juce::Graphics& g, juce::Label& label) { drawSemiBoldBody (g, label, 0.83f); }
void KovaCLAF_SecLabel3::drawLabel (juce::Graphics& g, juce::Label& label) { drawSemiBoldBody (g, label, 0.8f); }
void KovaCLAF_NumbLabel::drawLabel (juce::Graphics& g, juce::Label& label) { drawSemiBoldBody (g, label, 0.62f); }
void KovaCLAF_TwoLinesLabel::drawLabel (juce::Graphics& g, juce::Label& label) { drawSemiBoldBody (g, label, 0.49f); }

void KovaCLAF_MidiTrigLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    kit::drawFittedLabel (g, label, kit::faceAtPointHeight ("Regular", 0.85f * heightOf (label)));
}

void KovaCLAF_SnapButtonLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    kit::drawFittedLabel (g, label, kit::faceAtPointHeight ("Medium", 0.7f * heightOf (label)));
}

// The caption and its justification are fixed here, so changing the label's text or justification
// does not show.
void KovaCLAF_EuclidModRangeLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    kit::drawFittedLabel (g, label, kit::faceAtPointHeight ("SemiBold", 0.78f * heightOf (label)), "Mod Range",
                    juce::Justification::centredLeft);
}

void KovaCLAF_SeqPitchLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The background goes first, since it would cover the frame and the text.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setFont (kit::faceAtHeight ("SemiBold", 0.95f * heightOf (label)));
    g.setColour (kit::withAlpha (label.findColour (juce::Label::textColourId), 0.3f));
    g.drawRect (kit::boundsOf (label), 1.0f);

    // Only the frame is faint: the note name itself must stay readable.
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (label.getText(), 0, 0, label.getWidth(), label.getHeight(), label.getJustificationType(), 1, 0.5f);
}

juce::String KovaCLAF_TpLabel::formatValueText (const juce::String& valueText) { return signedFloorText (valueText, " st"); }
juce::String KovaCLAF_OctLabel::formatValueText (const juce::String& valueText) { return signedFloorText (valueText, " oct"); }

// The sign and unit exist only in the painted text. The label keeps its bare value, which is
// parsed afresh at each paint.
void KovaCLAF_TpLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawValueLabel (g, label, formatValueText (label.getTextValue().toString()));
}

void KovaCLAF_OctLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawValueLabel (g, label, formatValueText (label.getTextValue().toString()));
}

void KovaCLAF_MultilineLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto& props = label.getProperties();
    const auto face = props.getWithDefault ("fontface", "Medium").toString();
    // Reading the property through a string accepts both a number and a numeric text. A "fontsize"
    // of "0.5" on a label 60 pixels high gives a font height of 30.
    const auto k = props.contains ("fontsize") ? props["fontsize"].toString().getDoubleValue() : 0.9;
    g.setFont (kit::faceAtHeight (face, (float) k * heightOf (label)));
    g.setColour (label.findColour (juce::Label::textColourId));

    // An empty text leaves just the background. The y passed on is a baseline and not a top edge:
    // at a height of 60 it is 18.6, cut to 18.
    if (label.getText().isNotEmpty())
        g.drawMultiLineText (label.getText(), 0, (int) (0.31f * heightOf (label)), label.getWidth(),
                             juce::Justification::centredLeft, 0.0f);
}

void KovaCLAF_HexaStepLedLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::textColourId));
    // The inset is the same on all sides and comes from the height alone, so the dot is round only
    // on a square label. A 20 by 20 label gives a dot 14 across.
    g.fillEllipse (kit::reducedBy (kit::boundsOf (label), 0.15f * heightOf (label)));
}

void KovaCLAF_HexaMsliderLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));

    const auto h = heightOf (label);

    // Only the presence of the property counts; its value is not read.
    if (! label.getProperties().contains ("SVG"))
    {
        g.setFont (kit::faceAtHeight ("SemiBold", 0.8f * h));
        g.drawFittedText (label.getText(), 0, 0, label.getWidth(), label.getHeight(), label.getJustificationType(), 1, 0.5f);
        return;
    }

    if (const auto glyph = hexaGlyphFor (label.getText()))
    {
        // A label 40 by 20 with u 0.25 gives a box at (3, 5), 34 wide and 10 high. The lower
        // limits keep a very narrow label from giving a negative size.
        const juce::Rectangle<float> box (0.15f * h, glyph->u * h, juce::jmax ((float) label.getWidth() - 0.3f * h, 0.0f),
                                          juce::jmax (h - 2.0f * glyph->u * h, 0.0f));
        kit::fillFitted (g, KitIcons::load (glyph->icon), box);
    }
}
