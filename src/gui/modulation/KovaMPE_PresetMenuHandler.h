#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"
#include "gui/modulation/KovaMPE_EnvPanel.h"
#include "gui/modulation/ModPresetHandlerBase.h"

/** The preset bar of the envelope editor: "<", the preset name ("Preset" until one is set) and
    ">". [message thread] */
class KovaMPE_PresetPanel : public KovaStrata2_GuiBase
{
public:
    KovaMPE_PresetPanel();
    ~KovaMPE_PresetPanel() override;

    /** The shown preset name; the MPE panel points it at its handler's name. */
    juce::Value& getNameValue() noexcept { return nameValue; }
    juce::TextButton& getButton (int i) noexcept { return *buttons[(size_t) i]; }

    void valueChanged (juce::Value&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;
    void refreshColours() override;

    enum { previous, next, preset };

private:
    SpinLockedShared<KovaMod2_CLAF_PresetButton> buttonLook;
    std::array<std::unique_ptr<juce::TextButton>, 3> buttons;
    std::array<juce::Rectangle<int>, 3> cells;
    juce::Value nameValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMPE_PresetPanel)
};

/** The envelope's preset handler and the panels it belongs to: an envelope preset file is the
    points tree with "presetname" and the loop speed ("loopspd_free", "loopspd_sync", "syncstate",
    written for reference and never read back); the clipboard text is the points tree with
    "presetname". Loading goes through the point editor's loader and leaves the loop speed alone.
    [message thread] */
class KovaMPE_PresetMenuHandler : public ModPresetHandlerBase
{
public:
    explicit KovaMPE_PresetMenuHandler (MpeEnvParams* record);
    ~KovaMPE_PresetMenuHandler() override;

    /** A preset file's loop speed: the free rate, the synced rate's menu id and the sync switch. */
    static constexpr const char* loopSpeedKeys[] { "loopspd_free", "loopspd_sync", "syncstate" };

protected:
    std::unique_ptr<juce::XmlElement> createPresetXml (bool forFile, const juce::String& name) override;
    KovaXmlNames presetNames() override;
    void applyPresetXml (const juce::XmlElement& preset, bool fromClipboard) override;

    SpinLockedShared<KovaMod2_CLAF_FlatPushButton> pushButtonLook;
    SpinLockedShared<KovaMod2_CLAF_NumbBoxSlider2> boxLook;
    SpinLockedShared<KovaMod2_CLAF_FlatButton> toggleLook;

    KovaMPE_EnvPanel envPanel;
    KovaMPE_PresetPanel presetBar;
    juce::ComboBox syncedSpeed;
    juce::Slider freeSpeed;
    juce::TextButton syncToggle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMPE_PresetMenuHandler)
};
