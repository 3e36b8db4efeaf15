#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/KovaTarn2_MidiMapPanel.h"
#include "gui/editor/MyDocumentWindowForMap.h"
#include "gui/kit/KovaMessageWindow.h"

Kovastrata2_freeAudioProcessorEditor::Kovastrata2_freeAudioProcessorEditor (Kovastrata2_freeAudioProcessor& p,
                                                                            juce::ValueTree uiState,
                                                                            LfoParams* lfo,
                                                                            ProbLfoParams* probLfo,
                                                                            StepLfoParams* stepLfo,
                                                                            MpeEnvParams* mpeEnv,
                                                                            SahParams* sah,
                                                                            ModDisplayValues* modDisplay,
                                                                            MidiFxOctData* oct,
                                                                            MidiFxHarmonizerData* harmonizer,
                                                                            MidiFxCcData* cc,
                                                                            MidiFxMidiCtrlData* midiCtrl,
                                                                            MidiFxNoteChanceData* noteChance,
                                                                            MidiFxNoteEchoData* noteEcho,
                                                                            MidiFxScaleData* scale,
                                                                            MidiFxTranspData* transp,
                                                                            MidiFxVeloData* velo,
                                                                            MidiRecData* midiRec,
                                                                            EuclidParams* euclid,
                                                                            juce::ValueTree midiMapState)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      uiStateTree (std::move (uiState)),
      records { lfo, probLfo, stepLfo, mpeEnv, sah, modDisplay,
                oct, harmonizer, cc, midiCtrl, noteChance, noteEcho, scale, transp, velo, midiRec,
                euclid },
      midiMapStateTree (std::move (midiMapState))
{
    // The scope made the shared look the default; bubbles and call-out boxes take these two.
    auto& kitLook = lookAndFeelScope.getLookAndFeel();
    kitLook.setColour (juce::BubbleComponent::backgroundColourId, (*palette)[120]);
    kitLook.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffcccccc));

    mapPanel = std::make_unique<KovaTarn2_MidiMapPanel> (midiMapStateTree);
    mapWindow = std::make_unique<MyDocumentWindowForMap> (*mapPanel);

    setSize (defaultWidth, defaultHeight);
}

Kovastrata2_freeAudioProcessorEditor::~Kovastrata2_freeAudioProcessorEditor()
{
    mapPanel.reset();
    mapWindow.reset();
}

juce::AudioProcessorEditor* Kovastrata2_freeAudioProcessorEditor::createFor (Kovastrata2_freeAudioProcessor& p)
{
    // The editor shares these trees: what its windows change reaches the processor's listeners.
    return new Kovastrata2_freeAudioProcessorEditor (p, p.getUiStateTree(),
                                                     &p.lfoParams[0], &p.probLfoParams[0], &p.stepLfoParams[0],
                                                     &p.mpeEnvParams[0], &p.sahParams[0], &p.modDisplayValues,
                                                     &p.octData, &p.harmonizerData, &p.ccData, &p.midiCtrlData,
                                                     &p.noteChanceData, &p.noteEchoData, &p.scaleData, &p.transpData,
                                                     &p.veloData, &p.midiRecData,
                                                     &p.euclidParams, p.midiMapStateTree);
}

void Kovastrata2_freeAudioProcessorEditor::showMessageWindow (const juce::String& text)
{
    const juce::Colour black (0xff000000);
    messageWindow.reset();
    messageWindow = std::make_unique<KovaMessageWindow> (text, juce::Colour (0xff202020), juce::Colour (0xffdddddd),
                                                         black, black, black, black);
    addAndMakeVisible (*messageWindow);
    messageWindow->setBounds (getLocalBounds());
}

void Kovastrata2_freeAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e2126));
}

void Kovastrata2_freeAudioProcessorEditor::handleCommandMessage (int commandId)
{
    if (commandId == 1)
        repaint();
}
