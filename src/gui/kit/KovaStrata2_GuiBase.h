#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/resources/AccentColourTable.h"
#include "gui/kit/resources/BipolarKnobNames.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/ThemePalette.h"

/** The base of every panel and compound widget: a component with asynchronous updates, several
    timers and four listener interfaces whose callbacks do nothing, the shared palette, accent
    table and bipolar names, and the colour state that parents push down the panel tree.
    Construction and binding are separate: owners build a panel, then attach it. [message thread] */
class KovaStrata2_GuiBase : public juce::Component,
                            public juce::AsyncUpdater,
                            public juce::MultiTimer,
                            public juce::Slider::Listener,
                            public juce::Button::Listener,
                            public juce::ComboBox::Listener,
                            public juce::Value::Listener
{
public:
    KovaStrata2_GuiBase();
    ~KovaStrata2_GuiBase() override;

    /** Stores the colour, then refreshColours. */
    virtual void setBaseColour (const juce::Colour& colour);
    /** Lets a panel join a sibling once it sits inside the editor. */
    virtual void connectHook() {}
    /** The answer to "Overwrite existing file?": 0 overwrite, 1 save as new. */
    virtual void handleOverwriteChoice (int choice) { juce::ignoreUnused (choice); }
    /** Called after an owner set schemeIndex (and unitIndex): recolour this panel and its children. */
    virtual void applyColourScheme() {}
    /** Re-read the palette and baseColour into the children's colour ids. */
    virtual void refreshColours() {}
    /** Place the children as proportions of the panel's size; resized() calls it. */
    virtual void layoutChildren() {}
    /** Prepares a rotary child knob: parent, name, tooltip, look, style, travel 1.2pi..2.8pi, range 0..1, colours. */
    virtual void setupKnob (juce::Slider& knob, juce::LookAndFeel& knobLook, juce::String name, juce::String tooltip);

    /** Shows "Preset folder not found" in a call-out box pointing at the anchor, inside the editor;
        does nothing when this panel is not inside an editor. */
    void showPresetFolderNotFound (juce::Component& anchor);

    /** Asks "Overwrite existing file?" in a call-out box pointing at the target, inside the editor;
        the answer comes back through handleOverwriteChoice. Returns the box, or null when this
        panel is not inside an editor. */
    juce::CallOutBox* confirmOverwrite (juce::Component& target);

    void handleAsyncUpdate() override {}
    void timerCallback (int timerID) override { juce::ignoreUnused (timerID); }
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    juce::Colour getBaseColour() const noexcept { return juce::Colour (baseColour); }
    juce::Colour getBackgroundColour() const noexcept { return juce::Colour (backgroundColour); }
    juce::Colour getAccentColour() const noexcept { return juce::Colour (accentColour); }

protected:
    // Layout scratch for subclasses; the base never reads it.
    juce::Rectangle<int> layoutBounds;
    juce::Rectangle<int> layoutArea;
    double layoutWidth = 0.0;
    double layoutHeight = 0.0;

    SpinLockedShared<ThemePalette> themePalette;
    SpinLockedShared<AccentColourTable> accentColours;
    SpinLockedShared<BipolarKnobNames> bipolarKnobNames;

    juce::uint32 baseColour = 0xffffffff;
    juce::uint32 backgroundColour = 0xff202020;
    juce::uint32 accentColour = 0xff0068b7;

public:
    /** Colour scheme 0..3: the word inside a four-word palette group. Owners set it, then call applyColourScheme. */
    int schemeIndex = 0;
    /** Modulation unit 0..3 this panel belongs to (palette word 94 + unitIndex). */
    int unitIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStrata2_GuiBase)
};
