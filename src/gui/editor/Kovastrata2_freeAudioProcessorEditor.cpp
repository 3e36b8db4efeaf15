#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/KovaTarn2_MidiMapPanel.h"
#include "gui/editor/MyDocumentWindowForMap.h"
#include "gui/kit/KovaMessageWindow.h"

Kovastrata2_freeAudioProcessorEditor* findParentEditor (const juce::Component* component)
{
    return component != nullptr ? component->findParentComponentOfClass<Kovastrata2_freeAudioProcessorEditor>() : nullptr;
}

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
    // The look is set on this window, not made the process default by it: the scope keeps the kit
    // look the default (JUCE 7 takes typefaces from it) while any holder lives, and its last
    // holder clears it, so closing one window never leaves JUCE pointing at a freed look nor
    // changes another instance's open window.
    auto& kitLook = lookAndFeelScope.getLookAndFeel();
    setLookAndFeel (&kitLook);

    // Bubbles and call-out boxes take these two.
    kitLook.setColour (juce::BubbleComponent::backgroundColourId, (*palette)[120]);
    kitLook.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffcccccc));

    SeqModeSources sources { p.getValueTreeState(), uiStateTree, p.colorMode,
                                                   p.currentStepValue, p.chainerPositionValue, midiMapStateTree,
                                                   euclid, modDisplay, lfo, probLfo, stepLfo, mpeEnv, sah };
    mainPanel = std::make_unique<KovaStrata2_MainPanel> (sources, p.getMidiFxTree(), p.midiRecData);
    addAndMakeVisible (*mainPanel);
    mainPanel->getMenuBar().bindPresetName (p.getPresetNameValue());
    addChildComponent (saveAsQuestion);
    chooseSaveAsFile = [this] (const juce::File& start, std::function<void (const juce::File&)> onChosen)
    {
        launchSaveAsChooser (start, std::move (onChosen));
    };

    mapPanel = std::make_unique<KovaTarn2_MidiMapPanel> (midiMapStateTree);
    mapWindow = std::make_unique<MyDocumentWindowForMap> (*mapPanel);
    p.onSettingsSaveFailure = [this] (const FileReplace::Result& result) { reportSettingsSave (result); };

    // In single precision and truncated: a stored 1.5 opens at 1710 x 975.
    const auto windowScale = p.windowScaleFactor;
    const auto storedWidth = (int) ((float) baseWidth * windowScale);
    const auto storedHeight = (int) ((float) baseHeight * windowScale);

    // Sized before the limits go on: they constrain the current bounds, and constraining a window
    // of no size would lay every panel out once at the smallest size for nothing. The stored
    // size is set again afterwards, unconstrained as it always was (a no-op within the limits).
    setSize (storedWidth, storedHeight);
    setResizableCorner (p.resizeCorner);
    setSize (storedWidth, storedHeight);
    layoutForBottomPanel();
}

Kovastrata2_freeAudioProcessorEditor::~Kovastrata2_freeAudioProcessorEditor()
{
    audioProcessor.onSettingsSaveFailure = nullptr;
    stopTimer (0);
    setConstrainer (nullptr);
    messageWindow.reset();
    mapPanel.reset();
    mapWindow.reset();
    mainPanel.reset();
    setLookAndFeel (nullptr);
}

void Kovastrata2_freeAudioProcessorEditor::layoutForBottomPanel()
{
    auto h = getWidth() / (double) baseWidth * (double) baseHeight;

    if (KovaStrata2_MainPanel::readBottomPanel (uiStateTree) != 1)
        h *= shortHeightFactor;

    setBounds (getX(), getY(), getWidth(), (int) h);
}

void Kovastrata2_freeAudioProcessorEditor::setResizableCorner (bool rememberSize)
{
    // JUCE 5's setResizeLimits gave the window its corner resizer whatever the flag; JUCE 7's
    // leaves the corner as it was, so the corner is asked for here: the flag only gates timer 0.
    juce::ignoreUnused (rememberSize);
    setResizable (true, true);

    const auto shortened = KovaStrata2_MainPanel::readBottomPanel (uiStateTree) != 1;

    const auto contentHeight = (float) baseHeight * (shortened ? 0.695f : 1.0f);
    aspectRatio = (double) ((float) baseWidth / contentHeight);

    // What setResizeLimits does, on a constrainer that fits a host's size of another shape inside
    // it: the current bounds are checked before the new ratio goes on, and the layout's height
    // follows from the width afterwards (layoutForBottomPanel).
    sizeConstrainer.setSizeLimits ((int) ((float) baseWidth * 0.4f), (int) ((float) baseHeight * 0.4f), baseWidth * 8,
                                   (int) (contentHeight * 8.0f));
    setConstrainer (&sizeConstrainer);
    setBoundsConstrained (getBounds());
    sizeConstrainer.setFixedAspectRatio (juce::jmax (0.0, aspectRatio));
}

juce::Rectangle<int> Kovastrata2_freeAudioProcessorEditor::getContentBounds() const
{
    return EditorSizeConstrainer::fitInside (getLocalBounds(), aspectRatio);
}

void Kovastrata2_freeAudioProcessorEditor::resized()
{
    if (mainPanel != nullptr)
        mainPanel->setBounds (getContentBounds());

    startTimer (0, 300);
}

void Kovastrata2_freeAudioProcessorEditor::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    stopTimer (0);

    if (! audioProcessor.resizeCorner)
        return;

    if (getWidth() != audioProcessor.windowWidth)
        audioProcessor.setWindowSize (getWidth(), getHeight());

    const auto scale = (float) getContentBounds().getWidth() / (float) baseWidth;

    auto saved = scale != audioProcessor.windowScaleFactor ? audioProcessor.setWindowScaleFactor (scale) : FileReplace::Result {};

    if (saved)
        saved = audioProcessor.saveSettings();

    reportSettingsSave (saved);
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

SeqModeSources Kovastrata2_freeAudioProcessorEditor::panelSourcesFor (Kovastrata2_freeAudioProcessor& p)
{
    return { p.getValueTreeState(), p.getUiStateTree(), p.colorMode, p.currentStepValue, p.chainerPositionValue,
             p.midiMapStateTree, &p.euclidParams, &p.modDisplayValues, &p.lfoParams[0], &p.probLfoParams[0],
             &p.stepLfoParams[0], &p.mpeEnvParams[0], &p.sahParams[0] };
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
    g.fillAll ((*palette)[1]);
}

void Kovastrata2_freeAudioProcessorEditor::handleCommandMessage (int commandId)
{
    if (commandId == 1 && mainPanel != nullptr)
        mainPanel->refreshAfterStateRestore();
}
