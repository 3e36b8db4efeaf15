/*
 * Draws a row of weight bars and plays the mouse for them: each press or drag event finds the bar
 * under the pointer and passes it a translated mouse event. release must come before press, since
 * release ends the gesture on the bar still held in dragTarget and press then replaces that
 * pointer. mouseDrag starts no new stroke, so the bars a drag crosses belong to the stroke that
 * mouseDown started. Layout runs in two steps: layoutChildren computes rectangles and resized
 * applies them.
 */
#include "gui/modulation/KovaProbLFO_WaveProbSliderPanel.h"

#include "gui/modulation/ModPanelSupport.h"

KovaProbLFO_WaveProbSliderPanel::KovaProbLFO_WaveProbSliderPanel (int colourIndex)
{
    const auto& palette = *themePalette;
    const auto base = palette[94 + colourIndex];
    const auto background = palette[5 + schemeIndex];
    baseColour = base.getARGB();

    // Entry i captions bar i, which attach binds to the weight numbered i + 1. "ExpLog" at index 2
    // thus goes with "_plfo_wp3", so the order must follow the parameters' and the table needs an
    // entry for each bar.
    const char* const names[] = { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };

    for (int i = 0; i < numBars; ++i)
    {
        auto& bar = *(bars[(size_t) i] = std::make_unique<juce::Slider>());
        addAndMakeVisible (bar);
        bar.setLookAndFeel (&*barLook);
        bar.setSliderStyle (juce::Slider::LinearVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        // Clicks fall through to the panel. A bar that took the press itself would, in JUCE, also
        // receive the whole drag, and the neighbouring bars could not be painted in one sweep.
        bar.setInterceptsMouseClicks (false, false);
        bar.setOpaque (true);
        bar.setColour (juce::Slider::thumbColourId, base.brighter (0.3f));
        bar.setColour (juce::Slider::trackColourId, base.brighter (0.3f).withAlpha ((juce::uint8) 0xe6));
        bar.setColour (juce::Slider::backgroundColourId, background);
        bar.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
        bar.setColour (juce::Slider::textBoxOutlineColourId, base.darker (0.3f));

        auto& label = *(labels[(size_t) i] = std::make_unique<juce::Label>());
        addAndMakeVisible (label);
        label.setText (names[i], juce::dontSendNotification);
        label.setLookAndFeel (&*labelLook);
        label.setEditable (false);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::left);
        label.setOpaque (true);
        label.setColour (juce::Label::backgroundColourId, background);
        label.setColour (juce::Label::textColourId, base.darker (0.2f));
    }

    // JUCE skips drawing what lies behind an opaque component, so paint has to fill the whole
    // area.
    setOpaque (true);
}

// The attachments refer to the bars and go first. Bars and labels then let go of their looks while
// barLook and labelLook are still held.
KovaProbLFO_WaveProbSliderPanel::~KovaProbLFO_WaveProbSliderPanel()
{
    attachments.clear();

    for (int i = 0; i < numBars; ++i)
    {
        bars[(size_t) i]->setLookAndFeel (nullptr);
        labels[(size_t) i]->setLookAndFeel (nullptr);
    }
}

void KovaProbLFO_WaveProbSliderPanel::attach (juce::AudioProcessorValueTreeState& state, int unit)
{
    const auto prefix = "mod" + juce::String (unit + 1) + "_plfo_wp";

    // A null result adds nothing and leaves that bar unbound; otherwise release() hands the
    // attachment over to the OwnedArray.
    for (int k = 1; k <= numBars; ++k)
        if (auto a = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, prefix + juce::String (k), *bars[(size_t) k - 1]))
            attachments.add (a.release());

    setComponentID ("problfo1");
}

// The bars stand 1 pixel apart, so a point in a gap, over a caption or outside the row gives null.
juce::Slider* KovaProbLFO_WaveProbSliderPanel::sliderAt (juce::Point<int> p)
{
    for (auto& bar : bars)
        if (bar->getBounds().contains (p))
            return bar.get();

    return nullptr;
}

// Stores the target before the stroke runs, because the lambda reads the member. With no bar at
// the point the target becomes null and the following release does nothing.
void KovaProbLFO_WaveProbSliderPanel::press (const juce::MouseEvent& e, juce::Point<float> at)
{
    dragTarget = sliderAt (at.toInt());

    // In the bar's own coordinates, so that the bar follows the pointer.
    if (dragTarget != nullptr)
        stroke.apply (*this, [this, &e] { dragTarget->mouseDown (e.getEventRelativeTo (dragTarget)); });
}

void KovaProbLFO_WaveProbSliderPanel::release (const juce::MouseEvent& e)
{
    if (dragTarget != nullptr)
        dragTarget->mouseUp (e.getEventRelativeTo (dragTarget));
}

void KovaProbLFO_WaveProbSliderPanel::mouseDown (const juce::MouseEvent& e)
{
    release (e);
    stroke.start();
    press (e, e.position);
}

void KovaProbLFO_WaveProbSliderPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Every drag event closes the gesture on the previous bar and opens one on the bar now under
    // the pointer, even if it is the same bar.
    release (e);

    auto p = e.position;
    const auto& first = *bars.front();
    const auto& last = *bars.back();

    // Beyond the row's right or bottom edge the pointer keeps hitting the last column or row.
    if (p.x >= (float) first.getX())
        p.x = juce::jmin (p.x, (float) (last.getRight() - 2));

    // The limit only chooses the bar; the bar still gets the event's real position. Bounds exclude
    // their right and bottom edges, so 2 pixels inside is a sure hit: a last bar ending at x = 395
    // is picked at 393. Points left of or above the row are not moved and hit nothing.
    if (p.y >= (float) first.getY())
        p.y = juce::jmin (p.y, (float) (last.getBottom() - 2));

    press (e, p);
}

void KovaProbLFO_WaveProbSliderPanel::mouseUp (const juce::MouseEvent& e)
{
    release (e);
    dragTarget = nullptr;
    stroke.start();
}

void KovaProbLFO_WaveProbSliderPanel::mouseExit (const juce::MouseEvent& e)
{
    mouseUp (e);

    // The bars get no mouse events from JUCE themselves, so the panel passes the exit on to all of
    // them, not just to the last target.
    for (auto& bar : bars)
    {
        bar->mouseUp (e.getEventRelativeTo (bar.get()));
        bar->mouseExit (e.getEventRelativeTo (bar.get()));
    }
}

void KovaProbLFO_WaveProbSliderPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void KovaProbLFO_WaveProbSliderPanel::layoutChildren()
{
    // With an unchanged size the stored rectangles stay valid and resized applies them again.
    if (getLocalBounds() == layoutBounds)
        return;

    layoutBounds = getLocalBounds();
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto c = (int) (W * 0.121f);
    const auto top = (int) (H * 0.072f);
    const auto height = juce::jmax (0, (int) (H * 0.78f) - top);
    // Centres eight columns and their seven 1-pixel gaps. At 400 x 110, c = 48 and x = (400 - 384
    // - 7) / 2, cut to 4; the bars span y 7 to 85 and the captions start at 87 with a height of
    // 19.
    auto x = (int) ((W - (float) (8 * c) - 7.0f) * 0.5f);

    const auto labelTop = top + height + juce::jmax ((int) (H * 0.02f), 1);
    const auto labelHeight = juce::jmax (0, getHeight() - (int) (H * 0.04f) - labelTop);

    for (int i = 0; i < numBars; ++i)
    {
        barBounds[(size_t) i] = { x, top, c, height };
        labelBounds[(size_t) i] = { x, labelTop, c, labelHeight };
        x += c + 1;
    }
}

void KovaProbLFO_WaveProbSliderPanel::resized()
{
    layoutChildren();

    for (int i = 0; i < numBars; ++i)
    {
        bars[(size_t) i]->setBounds (barBounds[(size_t) i]);
        labels[(size_t) i]->setBounds (labelBounds[(size_t) i]);
    }
}
