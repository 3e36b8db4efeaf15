/*
 * Offers the step LFO's waveforms as a strip of buttons that can be clicked or dragged. A click
 * passes through buttonClicked into the hidden selector, whose attachment carries it on to the
 * parameter. A drag leaves the selector alone and only hands text to the drag container.
 * selectedWave remembers the last choice, so that clicks which change nothing are not written
 * again. attach has to follow construction, since it reads the selector and lights the matching
 * button.
 */
#include "gui/modulation/KovaStepLfo_WaveSelectPanel2.h"

#include "gui/modulation/ModPanelSupport.h"

void WaveSelButton::mouseDrag (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDrag (e);
    auto* container = findDragContainer();

    // One gesture starts one drag.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // Dragging calls this method repeatedly, so the snapshot waits until the checks above have
    // passed.
    const auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    container->startDragging (dragDescription(), this, juce::ScaledImage (image), false, nullptr, nullptr);
}

//==============================================================================
KovaStepLfo_WaveSelectPanel2::KovaStepLfo_WaveSelectPanel2()
{
    baseColour = (*themePalette)[94].getARGB();
    const auto base = getBaseColour();
    const auto background = (*themePalette)[5 + schemeIndex];

    for (int j = 0; j < numWaves; ++j)
    {
        auto& b = *(buttons[(size_t) j] = std::make_unique<WaveSelButton> (j));
        addAndMakeVisible (b);
        // JUCE applies a radio group among siblings only, so the same number under another parent
        // does not interfere.
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&*buttonLook);
        b.setClickingTogglesState (true);
        b.setTooltip ("Waveform: You can change the steps waveform with drag and drop waveform component");
        b.setOpaque (true);
        b.setColour (juce::TextButton::buttonOnColourId, base);
        b.setColour (juce::TextButton::buttonColourId, background);
        b.setColour (juce::TextButton::textColourOnId, background);
        b.setColour (juce::TextButton::textColourOffId, modpanel::scaled (base, 1.0f / 1.2f));
        b.setButtonText (waveNames[j]);
        b.addListener (this);
        // The end buttons join on one side only, the inner ones on both.
        b.setConnectedEdges (j == 0 ? juce::Button::ConnectedOnRight
                             : j == numWaves - 1 ? juce::Button::ConnectedOnLeft
                                                 : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    }

    waveSelector.setName ("waveselect");
    waveSelector.addListener (this);
    waveSelector.setSliderStyle (juce::Slider::LinearHorizontal);
    waveSelector.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    waveSelector.setRange (0.0, 12.0);
    setOpaque (true);
}

KovaStepLfo_WaveSelectPanel2::~KovaStepLfo_WaveSelectPanel2()
{
    cancelPendingUpdate();
    // The attachment works on the selector, so it goes while the selector still exists.
    attachment.reset();

    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}

void KovaStepLfo_WaveSelectPanel2::attach (juce::AudioProcessorValueTreeState& state, const juce::String& waveId)
{
    attachment.reset();
    attachment = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, waveId, waveSelector);
    // A stored 13 is clamped to 12, the last button. selectedWave must be set before the toggle
    // below: buttonClicked then finds k equal to it and does not write 12 over the stored value.
    selectedWave = juce::jlimit (0, numWaves - 1, (int) waveSelector.getValue());
    buttons[(size_t) selectedWave]->setToggleState (true, juce::sendNotification);

    for (auto& b : buttons)
        b->setComponentID (waveId);
}

void KovaStepLfo_WaveSelectPanel2::buttonClicked (juce::Button* b)
{
    // The radio group also reports the button it switches off.
    if (! b->getToggleState())
        return;

    // The caption is the key to the index, so captions must stay unique and equal to waveNames; an
    // unknown one gives -1 and is ignored.
    const auto k = waveNames.indexOf (b->getButtonText());

    if (k >= 0 && k != selectedWave)
    {
        selectedWave = k;
        waveSelector.setValue (k, juce::sendNotificationSync);
    }
}

void KovaStepLfo_WaveSelectPanel2::sliderValueChanged (juce::Slider*)
{
    // The buttons keep the user's choice when the host moves the parameter.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void KovaStepLfo_WaveSelectPanel2::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    const auto c = juce::jmax ((int) ((float) W * 0.07692308f), 0);
    // Whole-pixel cells leave a remainder, which is split between both ends: at width 400 a cell
    // is 30, the strip 390 and the margin 5.
    const auto m = (int) ((float) (W - numWaves * c) * 0.5f);

    for (int j = 0; j < numWaves; ++j)
        cells[(size_t) j] = { m + j * c, 0, c, H };
}

void KovaStepLfo_WaveSelectPanel2::resized()
{
    layoutChildren();

    for (int j = 0; j < numWaves; ++j)
        buttons[(size_t) j]->setBounds (cells[(size_t) j]);
}

void KovaStepLfo_WaveSelectPanel2::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}
