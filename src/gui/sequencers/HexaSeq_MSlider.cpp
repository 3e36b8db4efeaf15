/*
 * Turns presses and drags over a row of vertical bars into mouse events for single bars. resized()
 * computes the column rectangles and the row's edges, and the mouse handlers hit-test against
 * them, so until the first layout no bar can be found. The handlers share one pointer to the bar
 * in use: a press or enter sets it, a drag moves it on, a release or exit clears it. The kind
 * given at construction picks the title, the column texts and the parameter ids.
 */
#include "gui/sequencers/HexaSeq_MSlider.h"

#include "gui/sequencers/HexaColours.h"
#include "gui/kit/KitLayout.h"

namespace
{
    using kit::trunc;

    const char* const baseIds[] = { "hexa_stepact", "hexa_centerstepact", "hexa_stepoct" };
    const char* const titles[] = { "Step Action", "Center Step Action", "Step Octave" };

    // Each list is padded with empty strings to seven entries, so every column index up to
    // maxColumns - 1 has a text whatever the kind. The function-local static builds the strings on
    // the first call.
    const juce::StringArray& columnTexts (int kind)
    {
        static const juce::StringArray texts[] = { { ">", "<", "=", "?", "C", "", "" },
                                                   { "=", "1", "2", "3", "4", "5", "6" },
                                                   { "-2", "-1", "0", "+1", "+2", "", "" } };
        return texts[juce::jlimit (0, 2, kind)];
    }
}

// Both arguments are clamped before they are stored: count stays at 1 or more, which resized()
// relies on when it reads the first and last column, and kind stays a valid index into the id and
// title tables.
HexaSeq_MSlider::HexaSeq_MSlider (int columnCount, int sliderKind)
    : count (juce::jlimit (1, maxColumns, columnCount)), kind (juce::jlimit (0, 2, sliderKind))
{
    for (int i = 0; i < count; ++i)
    {
        auto& bar = bars[(size_t) i];
        addAndMakeVisible (bar);
        bar.setLookAndFeel (&barLaf.get());
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        bar.setRange (0.0, 1.0, 0.01);
        // The row forwards presses and sweeps to the bar under the pointer.
        bar.setInterceptsMouseClicks (false, false);
        bar.setOpaque (true);

        auto& label = columnLabels[(size_t) i];
        addAndMakeVisible (label);
        label.setText (columnTexts (kind)[i], juce::dontSendNotification);
        label.setLookAndFeel (&columnLabelLaf.get());
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (false);
        label.setOpaque (true);

        // Labels with "SVG" draw the move as an icon.
        if (kind == 0 || (kind == 1 && i == 0))
            label.getProperties().set ("SVG", 0.0);

        addAndMakeVisible (slots[(size_t) i]);
    }

    addAndMakeVisible (title);
    title.setText (titles[kind], juce::dontSendNotification);
    title.setLookAndFeel (&titleLaf.get());
    title.setJustificationType (juce::Justification::centredLeft);
    title.setOpaque (true);

    setOpaque (true);
}

HexaSeq_MSlider::~HexaSeq_MSlider()
{
    // Each attachment was made on one of the bars, so they go while the bars still exist. The
    // member order keeps to this too, as attachments is declared last.
    attachments.clear();
}

void HexaSeq_MSlider::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    const juce::String base (baseIds[kind]);

    // Parameter ids count from 1 and the arrays from 0: for kind 0, c = 3 binds "hexa_stepact3" to
    // bars[2]. The list of attachments grows with each call, so a second call would bind every
    // shown bar twice.
    for (int c = 1; c <= count; ++c)
    {
        const auto id = base + juce::String (c);
        attachments.add (new KovaSliderAttachment (state, id, bars[(size_t) c - 1]));
        slots[(size_t) c - 1].attachModSlot (state, id + "_modsrc1", id + "_moddep1");
    }
}

juce::Slider* HexaSeq_MSlider::findColumnAt (juce::Point<int> point)
{
    // Neighbouring columns share no pixel, since a rectangle excludes its right edge: with columns
    // 38 wide from x = 6, x = 43 is in the first and x = 44 in the second.
    for (int i = 0; i < columnRects.size(); ++i)
        if (columnRects.getReference (i).contains (point))
            return &bars[(size_t) i];

    return nullptr;
}

//==============================================================================
juce::MouseEvent HexaSeq_MSlider::toBar (const juce::MouseEvent& e) const
{
    // The bars are vertical, so the height is what matters and x stays in the row's coordinates.
    // With rowTop at 22, y = 50 becomes 28, and y = 10, up in the title, becomes 0, the top of the
    // bar.
    return e.withNewPosition (juce::Point<int> (e.x, juce::jmax (0, e.y - row.rowTop)));
}

void HexaSeq_MSlider::mouseDown (const juce::MouseEvent& e)
{
    // A press that misses the columns leaves current null, yet a drag from there can still pick up
    // a bar, because mouseDrag() looks at x alone.
    current = findColumnAt (e.getPosition());
    stroke.start();

    if (current != nullptr)
        stroke.apply (*this, [this, &e] { current->mouseDown (toBar (e)); });
}

void HexaSeq_MSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Only x chooses the bar, clamped to the row: the pointer's height does not matter.
    const auto px = e.x < row.rowLeft ? row.rowLeft : juce::jmin (row.rowRight, e.x);
    auto* bar = findColumnAt ({ px, row.midY });

    if (bar == nullptr)
        return;

    if (bar == current)
    {
        current->mouseDrag (toBar (e));
        return;
    }

    // The old bar is released before the new one is pressed, so a sweep never holds two bars at
    // once and each bar left behind has had its matching mouseUp.
    if (current != nullptr)
        current->mouseUp (toBar (e));

    stroke.apply (*this, [this, bar, &e] { bar->mouseDown (toBar (e)); });
    current = bar;
}

void HexaSeq_MSlider::mouseUp (const juce::MouseEvent& e)
{
    if (current != nullptr)
        current->mouseUp (e);

    current = nullptr;
    stroke.start();
}

void HexaSeq_MSlider::mouseEnter (const juce::MouseEvent& e)
{
    // The bars let the mouse through, so the row itself gets this event and has to find the bar.
    // There is no mouseMove handler: moving on to another bar without a button down leaves current
    // as it was.
    current = findColumnAt (e.getPosition());

    if (current != nullptr)
    {
        current->mouseEnter (e);
        current->repaint();
    }
}

void HexaSeq_MSlider::mouseExit (const juce::MouseEvent& e)
{
    if (current == nullptr)
        return;

    // Leaving during a drag releases the bar, so that its change gesture ends.
    if (e.mods.isAnyMouseButtonDown())
        current->mouseUp (e);

    current->mouseExit (e);
    current = nullptr;
}

//==============================================================================
void HexaSeq_MSlider::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void HexaSeq_MSlider::resized()
{
    const auto w = getWidth(), h = getHeight();

    // Title, bars and the label area split the height. At h = 215 the gap g is 3, the title part
    // 21, the bottom part 58 and the bars' part 136.
    const auto g = juce::jmax (1, trunc ((float) h * 0.015f));
    const auto titleH = juce::jmin (trunc ((float) h * 0.1f), h);
    const auto rest = h - titleH;
    const auto bottomH = juce::jmin (trunc ((float) rest * 0.3f), rest);
    const auto middle = rest - bottomH;

    const auto titleX = trunc ((float) w * 0.05f);
    const auto t = titleH - juce::jmin (titleH, g);
    title.setBounds (titleX, 0, juce::jmax (0, w - 2 * titleX), t - juce::jmin (t, 1));

    const auto inner = juce::jmax (0, w - 2);
    // The columns take 97% of the inner width, and what truncation leaves over is shared between
    // both sides. At w = 202 with five columns, inner is 200, C is 38 and x0 is 6, so the columns
    // start at 6, 44, 82, 120 and 158.
    const auto C = trunc (1.0f / (float) juce::jmax (1, count) * 0.97f * (float) inner);
    const auto x0 = trunc ((float) (inner - count * C) * 0.5f) + 1;
    columnRects.clearQuick();

    for (int i = 0; i < count; ++i)
    {
        columnRects.add ({ x0 + i * C, titleH + 1, juce::jmax (0, C), juce::jmax (0, middle - 2) });
        bars[(size_t) i].setBounds (columnRects.getReference (i));
    }

    // The edges lie one pixel inside the outer columns, so a clamped x still hits a bar: columns
    // from 6 to 196 give 7 and 195. Half the height falls within the bars, here 107 between 22 and
    // 156.
    const auto& last = columnRects.getReference (count - 1);
    row = { h / 2, titleH + 1, x0 + 1, last.getRight() - 1 };

    // The bottom part holds the labels over the square slots. For h = 215, H1 is 50 and half 25:
    // the labels start at y = 166 and are 23 high, the slots start at 196 with a side of 18.
    const auto top = titleH + middle + juce::jmin (bottomH, g);
    const auto hb = bottomH - juce::jmin (bottomH, g);
    const auto t2 = juce::jmin (trunc ((float) hb * 0.1f), hb);
    const auto Y1 = top + t2;
    const auto H1 = hb - t2;
    const auto half = juce::jmin (trunc ((float) H1 * 0.5f), H1);
    const auto k = juce::jmin (trunc ((float) half * 0.2f), half);
    const auto columnWidth = columnRects.getReference (0).getWidth();
    const auto slotSide = juce::jmax (0, half - k - 2);

    for (int i = 0; i < count; ++i)
    {
        const auto centreX = columnRects.getReference (i).getCentreX();
        columnLabels[(size_t) i].setBounds (centreX - columnWidth / 2 + 1, Y1 + 1, juce::jmax (0, columnWidth - 2),
                                            juce::jmax (0, (H1 - half) - 2));
        slots[(size_t) i].setBounds (centreX - (half - k) / 2 + 1, Y1 + (H1 - half) + k + 1, slotSide, slotSide);
    }
}

void HexaSeq_MSlider::applyColourScheme()
{
    // Every colour is looked up with schemeIndex, so the index must be written before this call.
    const auto background = themePalette->scheme (9, schemeIndex);
    backgroundColour = background.getARGB();

    for (int i = 0; i < count; ++i)
    {
        auto& bar = bars[(size_t) i];
        bar.setColour (juce::Slider::backgroundColourId, background);
        bar.setColour (juce::Slider::thumbColourId, hexa::lighten (getAccentColour(), 0.6666667f));
        bar.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);

        auto& label = columnLabels[(size_t) i];
        label.setColour (juce::Label::textColourId, hexa::lighten (background, 0.6060606f));
        label.setColour (juce::Label::backgroundColourId, hexa::lighten (background, 0.9090909f));

        slots[(size_t) i].setOutlineColour (themePalette->scheme (25, schemeIndex));
        slots[(size_t) i].setBackgroundColour (background);
    }

    title.setColour (juce::Label::backgroundColourId, background);
    title.setColour (juce::Label::textColourId, hexa::lighten ((*themePalette)[111], 0.43478262f));
    repaint();
}
