#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** What the step-LFO and envelope preset handlers share: the preset state, the preset menu and
    the commands it carries out (save, save as, clipboard, the preset folder, loading a listed
    file). The handlers say how their editor becomes a preset document and back. [message thread] */
class ModPresetHandlerBase
{
public:
    /** Which of the two preset folders of the plug-in settings the handler uses. */
    enum class Kind
    {
        stepLfo,
        envelope
    };

    ModPresetHandlerBase (Kind kind, const juce::String& extension);
    virtual ~ModPresetHandlerBase();

    /** Fills menu with the commands (ids 1000..1005) and the listed preset files (1006 + k). */
    void buildPresetMenu (juce::PopupMenu& menu);

    /** Carries out a command of the menu; alerts point at alertAnchor. */
    void handleMenuResult (int menuId, juce::Component* alertAnchor);

    juce::String currentPresetPath, lastSaveFolder;
    juce::StringArray presetFileList;
    juce::Value presetName;
    const juce::String presetExtension;

protected:
    /** The component whose parent chain leads to the editor. */
    virtual juce::Component& getPresetOwner() = 0;

    /** The preset document, for a file (forFile) or for the clipboard, named name. */
    virtual std::unique_ptr<juce::XmlElement> createPresetXml (bool forFile, const juce::String& name) = 0;

    /** Applies a parsed preset read from a file or pasted from the clipboard. */
    virtual void applyPresetXml (const juce::XmlElement& preset, bool fromClipboard) = 0;

    const Kind kind;

private:
    JUCE_DECLARE_NON_COPYABLE (ModPresetHandlerBase)
};
