#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"

/** A line that shows, about eight times a second, the tooltip of whatever is under the mouse,
    so every control's tooltip also reads as text in the bottom bar. [message thread] */
class TooltipComponent : public juce::Label,
                         private juce::Timer
{
public:
    /** The timer runs unless the main input cannot hover (touch). */
    TooltipComponent (const juce::String& name, const juce::String& text);
    ~TooltipComponent() override;

    /** The component's tooltip, or empty for none, for a component that is no tooltip client,
        and while a modal component blocks it. */
    virtual juce::String getTooltipTextFor (juce::Component* component);

    static constexpr int periodMs = 123;

private:
    void timerCallback() override;
};

/** The strip at the foot of the editor: an info icon and the tooltip line. [message thread] */
class KovaStrata2_BottomPanel : public KovaStrata2_GuiBase
{
public:
    KovaStrata2_BottomPanel();
    ~KovaStrata2_BottomPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshColours() override;
    void layoutChildren() override;

    TooltipComponent& getTooltipLine() noexcept { return tooltip; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconRect; }
    juce::Rectangle<int> getTooltipArea() const noexcept { return tooltipRect; }

private:
    SpinLockedShared<KovaCLAF_InfoSvgLabel> infoLook;
    SpinLockedShared<KovaCLAF_TooltipLabel> tooltipLook;
    juce::Rectangle<int> iconRect, tooltipRect;
    juce::Label infoLabel;
    juce::Colour bottomColour { 0xff202020 };
    TooltipComponent tooltip { "tooltip", {} };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStrata2_BottomPanel)
};
