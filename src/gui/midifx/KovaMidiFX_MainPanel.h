#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KovaXmlNames.h"
#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/PresetFolderList.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"
#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"
#include "gui/midifx/KovaQuilt2_RecorderPanel.h"

class KovaMidiFX_RackContentPanel;
class MidiRecData;
struct MidiFxRackSources;

/** The effect rack window under the sequencer area: the rack in a horizontal viewport, a tab with
    "Menu" (rack presets, minimise or maximise all, initialise) and "Lock" ("midifx_lock" keeps the
    effects through preset changes), and the MIDI recorder in a frame at its right end. It keeps the
    rack's view position in "viewposfactorx". Rack presets (".midifxrack") hold the order text and
    one unit tree per unit. [message thread] */
class KovaMidiFX_MainPanel : public KovaStrata2_GuiBase,
                             public juce::DragAndDropTarget,
                             private juce::ScrollBar::Listener
{
public:
    /** The rack is built when the state belongs to the plug-in's processor, which owns the effect
        models; otherwise the window holds the recorder only. */
    KovaMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree midiFxTree,
                          MidiRecData& recorderData);
    ~KovaMidiFX_MainPanel() override;

    /** The "midifx_lock" property as an integer: above 0 keeps the rack through an initialise. */
    int getRackLock() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback (int timerId) override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragMove (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override {}

    void storeViewPosition();
    void restoreViewPosition();

    void showRackMenu (juce::Button& anchor);
    void buildRackMenu (juce::PopupMenu& menu);
    void handleRackMenuResult (int id);
    void saveRackPreset (int mode);
    juce::XmlElement createRackPresetXml (const juce::String& name);
    /** The names a rack preset is written with: those of the document createRackPresetXml makes
        now. A reader keeps only these. */
    KovaXmlNames rackPresetNames();
    void loadRackPreset (int index);
    /** The kept rack preset list of folder as a menu, the current file ticked. */
    void buildRackPresetSubMenu (juce::PopupMenu& subMenu, const juce::String& folder);
    void showPresetFolderNotFound();

    /** Loads a rack document; refuses, changing nothing, one whose root is not "MidiFxRack" or
        lacks "midifx_order". */
    bool loadRackDocument (const juce::XmlElement& document);

    KovaQuilt2_RecorderPanel& getRecorderPanel() noexcept { return recorderPanel; }
    KovaMidiFX_RackContentPanel* getRackContent() noexcept { return rackContent.get(); }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::TextButton& getMenuButton() noexcept { return menuButton; }
    juce::TextButton& getLockButton() noexcept { return lockButton; }
    juce::ValueTree& getStateTree() noexcept { return stateTree; }
    const juce::StringArray& getPresetFiles() const noexcept { return presetList.getPaths(); }
    PresetFolderList& getPresetList() noexcept { return presetList; }
    const juce::String& getCurrentPreset() const noexcept { return currentPreset; }

    /** The recorder's frame, in the window's coordinates, as the last layout placed it. */
    juce::Rectangle<float> getRecorderFrame() const noexcept { return recorderFrame; }

private:
    void scrollBarMoved (juce::ScrollBar*, double) override;
    void writeRackPresetTo (const juce::File& file);
    void chooseRackPresetFolder();

    SpinLockedShared<KovaCLAF_Base> baseLaf;
    SpinLockedShared<KovaCLAF_MenuButton> menuLaf;
    SpinLockedShared<KovaCLAF_LockButton2> lockLaf;

    juce::Rectangle<int> frameBounds;
    juce::Rectangle<float> recorderFrame;
    juce::Path framePath, recorderFramePath;
    juce::Viewport viewport;
    std::unique_ptr<KovaMidiFX_RackContentPanel> rackContent;
    juce::TextButton menuButton { "Menu" };
    KovaQuilt2_RecorderPanel recorderPanel;
    juce::TextButton lockButton { "Lock" };
    juce::ValueTree stateTree;
    const juce::Identifier viewPositionId { "viewposfactorx" };
    const juce::Identifier lockId { "midifx_lock" };
    juce::String presetFolder;
    const juce::String presetExtension { ".midifxrack" };
    PresetFolderList presetList;
    juce::String currentPreset;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_MainPanel)
};
