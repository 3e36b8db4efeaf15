#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The name of the plug-in's current preset, with its modified mark.

    A host saves and restores the state, and asks for the program's name, on a thread of its
    own, while the editor shows the name and the plug-in marks it modified on the message thread.
    The name itself is kept under a lock, so that every thread reads a whole one; the Value the
    editor binds to is only ever set on the message thread and follows the name there.
    [any thread but the audio thread] get, set, markModified
    [message thread] getValue */
class KovaPresetName : private juce::AsyncUpdater
{
public:
    explicit KovaPresetName (const juce::String& initialName);
    ~KovaPresetName() override;

    juce::String get() const;

    /** Takes a new name; the Value follows at once on the message thread, else soon after. */
    void set (const juce::String& newName);

    /** Appends "*" unless the name already holds one ("Preset*" for an empty name). Reading and
        marking are one step, so a name that a host restores meanwhile is never lost. */
    void markModified();

    /** What the editor shows; it follows the name on the message thread. Never set it. */
    const juce::Value& getValue() const noexcept { return shown; }

private:
    void handleAsyncUpdate() override;
    void publish();

    mutable juce::CriticalSection lock;
    juce::String name;
    juce::Value shown;

    JUCE_DECLARE_NON_COPYABLE (KovaPresetName)
};
