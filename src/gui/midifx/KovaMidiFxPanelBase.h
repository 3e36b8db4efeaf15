#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KovaXmlNames.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/PresetFolderList.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"
#include "midifx/MidiFxUnitType.h"
#include "gui/kit/ParameterAttachments.h"

class KovaModulatableKnob;
class KovaMidiFX_RackContentPanel;
class KovaMidiFX_MainPanel;
class PanelHost;
class MidiFxDataModelBase;

/** The common part of every effect unit in the rack: the header strip (power, minimise, the title
    written upwards, "Menu"), the unit's background, dragging a unit by its header onto another,
    the one-item right-click menu, the unit menu with its presets, and the operations through which
    the rack resets, stores, restores and switches a unit. [message thread] */
class KovaMidiFxPanelBase : public KovaStrata2_GuiBase,
                            public juce::DragAndDropContainer,
                            public juce::DragAndDropTarget
{
public:
    KovaMidiFxPanelBase();
    ~KovaMidiFxPanelBase() override;

    //==============================================================================
    /** Minimise off, power on (both notifying), then every control to its initial value. */
    virtual void resetUnit() {}
    /** After a click of the minimise toggle. */
    virtual void minimiseChanged() {}
    /** Appends the unit tree (the model's properties, power and minimise) as the last child of parent. */
    virtual void writeUnitState (juce::ValueTree& parent);
    /** Applies the header state and every known property present in the tree. */
    virtual void readUnitState (const juce::ValueTree& unitTree) { applyHeaderState (unitTree); }
    /** Enables or disables the unit's controls; the header stays active. */
    virtual void setUnitEnabled (bool on) { juce::ignoreUnused (on); }
    /** The unit tree as XML with "presetname" added after its properties; a unit without a model
        gives an element named after the preset. */
    virtual juce::XmlElement createUnitPresetXml (const juce::String& presetName);
    /** The names a preset of this unit is written with: those of the document
        createUnitPresetXml makes now. A reader keeps only these. */
    virtual KovaXmlNames unitPresetNames();

    /** 0 saves the preset over the current file, 1 as a new file. */
    void handleOverwriteChoice (int choice) override;

    //==============================================================================
    void layoutHeader();
    void paintBackground (juce::Graphics&);
    void paintDropHighlight (juce::Graphics&);
    void applyHeaderState (const juce::ValueTree& unitTree);

    KovaMidiFX_RackContentPanel* findRackContentPanel() const;
    KovaMidiFX_MainPanel* findRackMainPanel() const;
    PanelHost* findHost() const;

    //==============================================================================
    void showUnitMenu (juce::Button& anchor);
    juce::PopupMenu buildUnitMenu();
    /** The unit's kept preset list of folder as a menu, the current file ticked. */
    void buildUnitPresetSubMenu (juce::PopupMenu& menu, const juce::String& folder);
    void handleUnitMenuResult (int id);
    void saveUnitPreset (int mode);
    void loadUnitPreset (int index);
    void stepUnitPreset (bool forward, const juce::String& current, const juce::String& folder);
    /** The right-click menu: "Delete This FX" (1005). */
    static juce::PopupMenu buildRightClickMenu();

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    //==============================================================================
    bool isMinimised() const noexcept { return minimiseButton.getToggleState(); }
    bool isPoweredOn() const noexcept { return powerButton.getToggleState(); }
    bool isDropHighlighted() const noexcept { return dropHighlight; }
    juce::TextButton& getPowerButton() noexcept { return powerButton; }
    juce::TextButton& getMinimiseButton() noexcept { return minimiseButton; }
    juce::TextButton& getMenuButton() noexcept { return menuButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Rectangle<int> getBodyArea() const noexcept { return bodyArea; }
    const juce::StringArray& getPresetFiles() const noexcept { return presetList.getPaths(); }
    PresetFolderList& getPresetList() noexcept { return presetList; }
    const juce::String& getCurrentPresetFile() const noexcept { return currentPresetFile; }
    const juce::String& getPresetFolder() const noexcept { return presetFolder; }
    const juce::String& getPresetExtension() const noexcept { return presetExtension; }

    /** The drag description of a unit type: "midifx" + type. */
    static juce::String dragDescriptionFor (int type) { return "midifx" + juce::String (type); }

    /** Set by the rack after construction (MidiFxUnitType). */
    int unitType = 0;
    /** The unit's width as a fraction of the rack's layout width, when not minimised. */
    double widthFactor = 0.1;

protected:
    /** The common unit tree: the model's properties, then the power and minimise states. */
    juce::ValueTree makeUnitTree (MidiFxDataModelBase& model) const;

    /** What every resetUnit starts with: minimise off, then power on, both notifying. */
    void resetHeader();

    /** Fills the unit's background, then the plate behind its controls (when there is one), then
        the drop highlight. */
    void paintWithPlate (juce::Graphics&, const juce::Path& plate);

    /** Hands id and its slots from a unit tree to the knob: each slot's source (0..12) before its
        depth, as a depth only reaches a slot that has a source; non-finite values are skipped. */
    static void readModulatableKnob (KovaModulatableKnob& knob, const juce::ValueTree& unitTree, const juce::String& id);

    /** Sets up a unit's type-dependent members: title, extension, default folder, width and the
        effect model whose tree the unit stores (not owned; none for a unit without controls). */
    void setUnitIdentity (MidiFxUnitType type, const juce::String& title, double width,
                          MidiFxDataModelBase* model = nullptr);
    /** Binds the power toggle to id, when the parameter exists, replacing the old attachment. */
    void attachPower (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    juce::Rectangle<int> bodyArea;
    juce::Rectangle<double> headerArea;
    juce::Path headerPath, bodyPath;

    juce::TextButton powerButton { "Power" };
    juce::TextButton minimiseButton;
    juce::TextButton menuButton { "Menu" };
    juce::Label titleLabel;

    PresetFolderList presetList;
    juce::String presetFolder;
    juce::String presetExtension;
    juce::String currentPresetFile;
    const juce::Identifier powerPropertyName { "fx_harm_onoff" };
    const juce::Identifier minimisedPropertyName { "minimized" };
    MidiFxDataModelBase* unitModel = nullptr;

private:
    SpinLockedShared<KovaCLAF_PowerButton2> powerLaf;
    SpinLockedShared<KovaCLAF_ShowHideArrowButton> minimiseLaf;
    SpinLockedShared<KovaCLAF_FxUnitLabel> labelLaf;
    SpinLockedShared<KovaCLAF_MenuButton> menuLaf;

    juce::StringArray dragDescriptions;
    bool dropHighlight = false;
    std::unique_ptr<KovaButtonAttachment> powerAttachment;
    std::unique_ptr<juce::FileChooser> chooser;

    void minimiseClicked();
    void startUnitDrag (const juce::MouseEvent&);
    void showRightClickMenu();
    void writePresetTo (const juce::File& file);
    void chooseUnitPresetFolder();
    /** "Preset folder not found" at the menu button, sized from the editor. */
    void showFolderNotFoundNotice();
    bool currentFileStillReads();
    /** The list position an arrow steps to from current, -1 for none. */
    static int steppedIndex (const juce::StringArray& files, bool forward, const juce::String& current);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFxPanelBase)
};
