#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/modulation/KovaMPE_EnvPointsControlField.h"

/** A thin bar that fills from the left to the envelope's play position; it polls the position
    every 40 ms, and reads it only while it shows. [message thread] */
class KovaMPE_PosBar : public KovaStrata2_GuiBase
{
public:
    KovaMPE_PosBar();
    ~KovaMPE_PosBar() override;

    /** The engine's play position 0..1; the MPE panel points it at the unit record's. */
    juce::Value& getPositionValue() noexcept { return positionValue; }
    float getPosition() const noexcept { return position; }
    void setBarColour (juce::Colour c) { barColour = c; repaint(); }

    void timerCallback (int timerId) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    float position = 0.0f;
    juce::Colour barColour;
    juce::Rectangle<float> area;
    juce::Value positionValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMPE_PosBar)
};

/** The envelope editor in its frame: the play-position bar above it and two help lines below.
    [message thread] */
class KovaMPE_EnvPanel : public KovaStrata2_GuiBase
{
public:
    explicit KovaMPE_EnvPanel (MpeEnvParams* record);
    ~KovaMPE_EnvPanel() override;

    KovaMPE_EnvPointsControlField& getField() noexcept { return field; }
    KovaMPE_PosBar& getPosBar() noexcept { return posBar; }
    juce::Label& getHelpLabel (int i) noexcept { return i == 0 ? helpLeft : helpRight; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;
    void refreshColours() override;

private:
    void setupLabel (juce::Label&, const juce::String& text);

    SpinLockedShared<KovaMod2_CLAF_DescriptLabel> labelLook;
    KovaMPE_EnvPointsControlField field;
    juce::Label helpLeft, helpRight;
    KovaMPE_PosBar posBar;
    juce::Rectangle<int> fieldArea, barArea, leftArea, rightArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMPE_EnvPanel)
};
