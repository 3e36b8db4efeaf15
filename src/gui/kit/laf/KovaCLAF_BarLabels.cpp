/*
 * Paints the label looks for bars, effect units and modulation editors. The draw methods first
 * cover the label with its background colour, then add text, an icon or a frame. Font sizes are
 * computed from the label's current height at each paint, so text follows a resize without further
 * calls. Plain captions go through kit::drawFittedLabel, while looks with their own alpha, plate
 * or missing text combine the local helpers.
 */
#include "KovaCLAF_BarLabels.h"

#include "KitButtonDrawing.h"
#include "KitLabelDrawing.h"
#include "gui/kit/resources/KitColours.h"
#include "gui/kit/resources/KitIcons.h"

namespace
{
    float heightOf (const juce::Label& label) { return (float) label.getHeight(); }
    juce::Colour textOf (const juce::Label& label) { return label.findColour (juce::Label::textColourId); }

    void fillBackground (juce::Graphics& g, const juce::Label& label)
    {
        g.fillAll (label.findColour (juce::Label::backgroundColourId));
    }

    void drawText (juce::Graphics& g, const juce::Label& label, juce::Justification justification, float minimumScale = 0.5f)
    {
        g.drawFittedText (label.getText(), 0, 0, label.getWidth(), label.getHeight(), justification, 1, minimumScale);
    }

    const juce::Colour menuPlate { 0xff4a4b4c }, menuFrame { 0xff2c2c2d };
}

void KovaCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    fillBackground (g, label);
    g.setColour (kit::withAlphaByte (textOf (label), 230));
    kit::fillFitted (g, KitIcons::load (KitIconId::info), kit::innerOf (label));
}

void KovaCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    fillBackground (g, label);
    // The size is rounded to a whole number: a height of 20 gives 16.2 and so 16. The alpha of 179
    // below makes the text about 70 percent opaque.
    g.setFont (kit::faceAtPointHeight ("Medium", (float) juce::roundToInt (0.81f * heightOf (label))));
    g.setColour (kit::withAlphaByte (textOf (label), 179));
    const juce::Rectangle<int> area (1, 1, juce::jmax (label.getWidth() - 2, 0), juce::jmax (label.getHeight() - 2, 0));
    g.drawFittedText (label.getText(), area, label.getJustificationType(), 1, 0.1f);
}

// drawLabel picks its own font and does not use this one; it serves code that asks the look for
// the label's font.
juce::Font KovaCLAF_TooltipLabel::getLabelFont (juce::Label& label) { return label.getFont(); }

void KovaCLAF_SliderLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    fillBackground (g, label);
    // The font is slightly taller than the label, 21 for a height of 20.
    g.setFont (kit::faceAtHeight ("SemiBold", 1.05f * heightOf (label)));
    g.setColour (kit::withAlpha (textOf (label), label.isEnabled() ? 1.0f : 0.35f));
    drawText (g, label, juce::Justification::centred);
}

void KovaCLAF_MenuLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    fillBackground (g, label);
    // The plate covers the background except at its rounded corners, and the frame comes last so
    // that it lies over plate and text.
    const auto plate = kit::boundsOf (label);
    g.setColour (menuPlate);
    g.fillRoundedRectangle (plate, 3.0f);
    g.setFont (kit::faceAtHeight ("Medium", 0.9f * heightOf (label)));
    g.setColour (textOf (label));
    drawText (g, label, label.getJustificationType());
    g.setColour (menuFrame);
    g.drawRoundedRectangle (plate, 3.0f, 1.2f);
}

void KovaCLAF_FxUnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Built without kit::faceAtHeight, so the lower limit of 0.1 for the font height is repeated
    // here.
    kit::drawFittedLabel (g, label, juce::Font (juce::jmax (0.8f * heightOf (label), 0.1f)));
}

void KovaCLAF_MacroButtonLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    kit::drawFittedLabel (g, label, kit::faceAtPointHeight ("SemiBold", 0.7f * heightOf (label)));
}

void KovaCLAF_ParamLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    kit::drawFittedLabel (g, label, kit::faceAtHeight ("SemiBold", 0.95f * heightOf (label)));
}

void KovaCLAF_SecLabel4::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto& props = label.getProperties();
    const auto face = props.getWithDefault ("fontface", "Medium").toString();
    // The property is a fraction of the label height, read anew at each paint: 0.6 at a height of
    // 20 gives 12, the default 16. Text that is no number reads as 0, which faceAtHeight raises to
    // 0.1.
    const auto k = props.contains ("fontsize") ? props["fontsize"].toString().getDoubleValue() : 0.8;
    kit::drawFittedLabel (g, label, kit::faceAtHeight (face, (float) k * heightOf (label)));
}

void KovaMod2_CLAF_SectionLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    kit::drawFittedLabel (g, label, kit::faceAtHeight ("SemiBold", 0.7f * heightOf (label)));
    // The frame must follow drawFittedLabel, whose background fill would cover it. It uses the
    // text colour at about half opacity.
    g.setColour (kit::withAlphaByte (textOf (label), 127));
    g.drawRect (kit::boundsOf (label), 1.0f);
}

void KovaMod2_CLAF_DescriptLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    kit::drawFittedLabel (g, label, kit::faceAtHeight ("SemiBold", 0.55f * heightOf (label)));
}

void KovaMod2_CLAF_ParamLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    kit::drawFittedLabel (g, label, kit::faceAtHeight ("SemiBold", 1.05f * heightOf (label)));
}

void KovaMod2_CLAF_StepLedLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    fillBackground (g, label);
    g.setColour (textOf (label));
    g.drawRect (kit::boundsOf (label), 1.0f);
}

SpinLockedShared<KovaMod2_CLAF_SectionLabel> acquireSharedSectionLabelLaf() { return {}; }
