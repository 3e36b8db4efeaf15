#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/PresetArchive.h"
#include "gui/editor/EditorSizeConstrainer.h"
#include "gui/editor/KovaMainMenuHandler.h"
#include "gui/editor/PresetFolderChooser.h"
#include "gui/editor/PresetSaveAsQuestion.h"
#include "gui/editor/SeqModeSources.h"
#include "gui/kit/KitDefaultLookAndFeelScope.h"
#include "gui/kit/PanelHost.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/ThemePalette.h"

class Kovastrata2_freeAudioProcessor;
class MidiFxOctData;
class MidiFxHarmonizerData;
class MidiFxCcData;
class MidiFxMidiCtrlData;
class MidiFxNoteChanceData;
class MidiFxNoteEchoData;
class MidiFxScaleData;
class MidiFxTranspData;
class MidiFxVeloData;
class MidiRecData;
class KovaStrata2_MainPanel;
class KovaTarn2_MidiMapPanel;
class MyDocumentWindowForMap;

/** The plug-in's window: the main panel at a fixed aspect ratio of 1140 x 650 (shorter without
    the bottom panel), sized from the stored scale, and remembering its scale after a resize.
    It runs every menu command and the preset files: save, save as, load, browse, step and drop.
    Menus and choosers are asynchronous (plug-ins have no modal loops). [message thread] */
class Kovastrata2_freeAudioProcessorEditor : public juce::AudioProcessorEditor,
                                             public juce::MultiTimer,
                                             public KovaMainMenuHandler,
                                             public juce::FileDragAndDropTarget,
                                             public juce::DragAndDropContainer,
                                             public PanelHost
{
public:
    /** The records the panels work on directly; everything else is reached through the processor.
        The modulator records are the first of their four units. */
    struct Records
    {
        LfoParams* lfo = nullptr;
        ProbLfoParams* probLfo = nullptr;
        StepLfoParams* stepLfo = nullptr;
        MpeEnvParams* mpeEnv = nullptr;
        SahParams* sah = nullptr;
        ModDisplayValues* modDisplay = nullptr;

        MidiFxOctData* oct = nullptr;
        MidiFxHarmonizerData* harmonizer = nullptr;
        MidiFxCcData* cc = nullptr;
        MidiFxMidiCtrlData* midiCtrl = nullptr;
        MidiFxNoteChanceData* noteChance = nullptr;
        MidiFxNoteEchoData* noteEcho = nullptr;
        MidiFxScaleData* scale = nullptr;
        MidiFxTranspData* transp = nullptr;
        MidiFxVeloData* velo = nullptr;
        MidiRecData* midiRec = nullptr;

        EuclidParams* euclid = nullptr;
    };

    Kovastrata2_freeAudioProcessorEditor (Kovastrata2_freeAudioProcessor& processor,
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
                                          juce::ValueTree midiMapState);
    ~Kovastrata2_freeAudioProcessorEditor() override;

    /** What the sequencer area of a window on this processor works on (the tests and the gallery
        build panels on it). */
    static SeqModeSources panelSourcesFor (Kovastrata2_freeAudioProcessor& processor);

    /** The processor's editor factory: a window on the processor's own trees and records. */
    static juce::AudioProcessorEditor* createFor (Kovastrata2_freeAudioProcessor& processor);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Command 1: the processor restored a state; reload what the window shows. */
    void handleCommandMessage (int commandId) override;

    /** Timer 0, one-shot, 300 ms after the last resize: stores the size and scale. */
    void timerCallback (int timerId) override;

    /** Keeps the width; the height follows "bottompanel" (the full or the shortened aspect). */
    void layoutForBottomPanel();

    /** Installs the corner resizer, the size limits and the aspect ratio of the current layout. The
        flag only decides whether resizes are remembered. */
    void setResizableCorner (bool rememberSize);

    /** Width over content height: 1140 / 650, or 1140 / 451.75 without the bottom panel. */
    double getAspectRatio() const noexcept { return aspectRatio; }

    /** Where the panels go: the whole window, or where a host forced a size of another shape
        on it, the largest area of the layout's shape at its top left, so that none of them
        runs past its edges. */
    juce::Rectangle<int> getContentBounds() const;

    KovaStrata2_MainPanel* getMainPanel() const noexcept { return mainPanel.get(); }
    Kovastrata2_freeAudioProcessor& getProcessor() const noexcept override { return audioProcessor; }

    /** The window itself: the panels' menus and call-outs open inside it. */
    juce::Component& getHostComponent() noexcept override { return *this; }

    const Records& getRecords() const noexcept { return records; }

    /** Shows a message over the whole window until it is clicked; replaces the previous one. */
    void showMessageWindow (const juce::String& text);

    /** The window in the message-window slot, or null before the first message. */
    juce::Component* getMessageWindow() const noexcept override { return messageWindow.get(); }

    /** The "Midi Input Map" window: a child of the editor while shown, kept while hidden. */
    MyDocumentWindowForMap* getMapWindow() const noexcept { return mapWindow.get(); }

    //==============================================================================
    /** Runs a command id of KovaMainMenuHandler, or loads the preset at a position (0 and ids
        past the list load nothing, negative ids do nothing). */
    void handleMenuCommand (int commandId) override;

    /** Opens the main menu at the Menu button; the chosen command runs when it closes. */
    void showMainMenu (juce::Button& menuButton);

    /** Opens the preset browser at the preset button; the chosen preset loads when it closes. */
    void showPresetMenu (juce::Button& presetButton);

    /** Loads the next or previous preset of the list, rebuilt from disk. */
    void stepPreset (bool next);

    /** The popup options of the menus: minimum width, columns and item height from the width. */
    juce::PopupMenu::Options popupOptionsFor (juce::Component& target, int maxColumns) const;

    /** Overwrites the current preset when there is one that still reads as a preset and saveAs
        is false; otherwise asks for a file. */
    void savePreset (bool saveAs);

    /** Applies the preset in file; false, changing nothing, when it is not a preset we trust.
        Leaves the current preset path alone. */
    bool loadPresetFile (const juce::File& file);

    /** Makes preset id of the list current and loads it. */
    void loadPresetById (int id);

    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    /** Loads the first dropped file when it is a preset archive; the current path stays. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void askOverwrite (juce::Component& target, std::function<void (int)> onAnswer) override
    {
        saveAsQuestion.ask (target, std::move (onAnswer));
    }

    /** Asks where to save as: calls onChosen with the picked file, or not at all on cancel. */
    using SaveAsChooser = std::function<void (const juce::File& start, std::function<void (const juce::File&)> onChosen)>;

    /** The file dialog of "save preset as..."; tests replace it. */
    SaveAsChooser chooseSaveAsFile;

    /** Writes a preset archive's bytes; tests replace it to make writes fail. */
    PresetArchive::FileWriter presetFileWriter = PresetArchive::writeWholeFile;

    /** The first line of the About window, then the version. */
    static juce::String getAboutText();

    static constexpr int defaultWidth = 1140;
    static constexpr int defaultHeight = 650;
    /** The height factor without the bottom panel: the single-precision 0.695. */
    static constexpr double shortHeightFactor = 0.6949999928474426;

private:
    // Declared before every component they dress, so that they outlive them.
    SpinLockedShared<ThemePalette> palette;
    KitDefaultLookAndFeelScope lookAndFeelScope;
    std::unique_ptr<KovaStrata2_MainPanel> mainPanel;
    EditorSizeConstrainer sizeConstrainer;
    const int baseWidth = defaultWidth, baseHeight = defaultHeight;
    double aspectRatio = (double) defaultWidth / (double) defaultHeight;
    std::unique_ptr<juce::Component> messageWindow;

    Kovastrata2_freeAudioProcessor& audioProcessor;
    juce::ValueTree uiStateTree;
    const Records records;
    juce::ValueTree midiMapStateTree;

    // The window shows the panel without owning it; the destructor deletes the panel first.
    std::unique_ptr<MyDocumentWindowForMap> mapWindow;
    std::unique_ptr<KovaTarn2_MidiMapPanel> mapPanel;

    void initialiseAll();
    void openPresetFolder();
    void setWindowScale (float scale);
    void saveAsPreset();
    /** Saves as "<name>.zip" beside picked, asking first when that is another existing file. */
    void saveAsPicked (const juce::File& picked);
    /** Writes the state named after zipFile into its entry entryName; with makeCurrent, success
        makes it the current preset. */
    bool writePreset (const juce::File& zipFile, const juce::String& entryName, bool makeCurrent);
    juce::Component& saveAsAnchor();
    /** Button buttonIndex of the menu bar (a KovaStrata2_MenuPanel::ButtonIndex), or the window. */
    juce::Component& menuBarAnchor (int buttonIndex);
    /** Tells the user when a settings save the window asked for failed. */
    void reportSettingsSave (const FileReplace::Result& result);
    void launchSaveAsChooser (const juce::File& start, std::function<void (const juce::File&)> onChosen);

    std::unique_ptr<juce::FileChooser> saveAsFileChooser;
    PresetFolderChooser presetFolderChooser;
    PresetSaveAsQuestion saveAsQuestion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kovastrata2_freeAudioProcessorEditor)
};

/** The first ancestor of component that is the plug-in window, or null outside one. */
Kovastrata2_freeAudioProcessorEditor* findParentEditor (const juce::Component* component);
