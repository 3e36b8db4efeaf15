/*
 * Shows a set of mutually exclusive waveform buttons and keeps them in step with a slider that is
 * never made visible. A click writes the lit button's index to the slider at once. A change of the
 * slider comes back through an async update that relights the buttons silently. currentIndex is
 * the value the enclosing panel reads when it draws the shape, so both paths set it.
 */
#include "gui/modulation/LFO_WaveformButton.h"

#include "gui/modulation/LfoUnitPanel.h"
#include "gui/modulation/ModPanelSupport.h"

namespace
{
    /** Which edges of the button in cell i touch a neighbour (4 x 2 grid). */
    int connectedEdgesOf (int i)
    {
        using B = juce::Button;
        const auto column = i % 4;
        // Cell 5, for example, is in the lower row at column 1, so it joins at the top, left and
        // right.
        auto edges = i < 4 ? (int) B::ConnectedOnBottom : (int) B::ConnectedOnTop;

        if (column > 0)
            edges |= B::ConnectedOnLeft;

        if (column < 3)
            edges |= B::ConnectedOnRight;

        return edges;
    }
}

LFO_WaveformButton::LFO_WaveformButton()
{
    const auto& palette = *themePalette;

    for (int i = 0; i < numWaves; ++i)
    {
        auto& button = *(buttons[(size_t) i] = std::make_unique<juce::TextButton>());
        addAndMakeVisible (button);
        button.setButtonText (waveNames[i]);
        button.setRadioGroupId (1000);
        button.setLookAndFeel (&*buttonLook);
        button.setClickingTogglesState (true);
        button.setToggleState (false, juce::dontSendNotification);
        button.setTooltip ("Waveform: Changes the LFO waveform");
        button.setOpaque (true);
        button.setColour (juce::TextButton::buttonOnColourId, palette[94 + schemeIndex]);
        button.setColour (juce::TextButton::buttonColourId, palette[89]);
        button.setColour (juce::TextButton::textColourOnId, palette[89]);
        button.addListener (this);
        button.setConnectedEdges (connectedEdgesOf (i));
    }

    waveSlider.setName ("Waveform");
    waveSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    waveSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 20, 20);
    waveSlider.addListener (this);

    // The slider still has its default value 0 here, so the first wave is lit until a parameter or
    // a click says otherwise.
    currentIndex = (int) waveSlider.getValue();
    buttons[(size_t) currentIndex]->setToggleState (true, juce::dontSendNotification);
    setOpaque (true);
}

LFO_WaveformButton::~LFO_WaveformButton()
{
    attachment.reset();

    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
}

void LFO_WaveformButton::attach (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto next = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, id, waveSlider);
    attachment = std::move (next);
    // Installed after the binding, so a value set while binding does not pass through this
    // callback.
    waveSlider.onValueChange = [this] { requestShapeRender(); };

    for (auto& button : buttons)
        button->setComponentID (id);
}

void LFO_WaveformButton::requestShapeRender()
{
    // Without an LfoUnitPanel above, as during construction, the request is dropped.
    if (auto* panel = findParentComponentOfClass<LfoUnitPanel>())
        panel->startTimer (0, 10);
}

void LFO_WaveformButton::buttonClicked (juce::Button*)
{
    // The argument is not used, because the radio group also reports the button it switches off. A
    // call that finds no button lit leaves the slider and currentIndex as they are.
    for (int i = 0; i < numWaves; ++i)
    {
        if (buttons[(size_t) i]->getToggleState())
        {
            waveSlider.setValue (i, juce::sendNotificationSync);
            currentIndex = i;
            break;
        }
    }

    requestShapeRender();
}

void LFO_WaveformButton::handleAsyncUpdate()
{
    const auto v = (int) waveSlider.getValue();

    if (v == -1)
        return;

    // Silent on purpose: a notification would run buttonClicked and write to the slider again. A
    // value of 5 lights "UpDown" and puts out the rest.
    for (int i = 0; i < numWaves; ++i)
        buttons[(size_t) i]->setToggleState (i == v, juce::dontSendNotification);

    currentIndex = v;
}

void LFO_WaveformButton::refreshColours()
{
    const auto& palette = *themePalette;

    for (auto& button : buttons)
    {
        button->setColour (juce::TextButton::buttonOnColourId, getBaseColour());
        button->setColour (juce::TextButton::buttonColourId, palette[89]);
        button->setColour (juce::TextButton::textColourOffId, palette[94 + schemeIndex]);
        button->setColour (juce::TextButton::textColourOnId, palette[89]);
    }
}

void LFO_WaveformButton::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    innerArea = { 1, 1, juce::jmax (0, W - 2), juce::jmax (0, H - 2) };
    // At 200 x 100 the inner area is 198 x 98, which gives cells of 48 x 48. The grid is then
    // centred, starting at x 4 and y 3.
    const auto bh = (int) ((float) innerArea.getHeight() * 0.49f);
    const auto bw = (int) ((float) innerArea.getWidth() * 0.245f);
    const auto x0 = (int) ((float) (W - 4 * bw) * 0.5f);
    const auto y0 = 1 + (int) ((float) (H - 2 * bh) * 0.5f);

    for (int i = 0; i < numWaves; ++i)
        cells[(size_t) i] = { x0 + (i % 4) * bw, y0 + (i / 4) * bh, bw, bh };

    currentIndex = (int) waveSlider.getValue();
    requestShapeRender();
}

void LFO_WaveformButton::paint (juce::Graphics& g)
{
    // The component is declared opaque, so it has to fill its whole area itself.
    g.fillAll ((*themePalette)[89]);
}

void LFO_WaveformButton::resized()
{
    layoutChildren();

    for (int i = 0; i < numWaves; ++i)
        buttons[(size_t) i]->setBounds (cells[(size_t) i]);
}
