#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/ThemePalette.h"

/** The handle from which a modulation source ("Mod1".."Mod4", "Macro1".."Macro8") is dragged onto
    a modulation slot: a four-way arrow in the source's colour. The drag runs in the nearest drag
    container above the item's parent, with the label as its description. [message thread] */
class DraggableItemBase : public juce::Component,
                          public juce::DragAndDropContainer,
                          public juce::SettableTooltipClient
{
public:
    DraggableItemBase (const juce::String& label, juce::uint32 colour);
    ~DraggableItemBase() override;

    const juce::String& getLabel() const noexcept { return label; }
    juce::Colour getItemColour() const noexcept { return juce::Colour (itemColour); }
    const juce::Path& getIcon() const noexcept { return icon; }

    /** The image a drag carries: the item as it paints now, at 75 % of its alpha. */
    juce::Image createDragImage();

    /** The arrow as a path stream (juce::Path::loadPathFromStream), 221 bytes. */
    static const juce::MemoryBlock& getIconStream();

    static constexpr auto tooltipText =
        "Drag and drop this component to a small circle below parameter knob for creating a modlation assignment";

    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Starts the drag in the container; a test stands in for it, as a real drag needs a mouse. */
    virtual void startItemDrag (juce::DragAndDropContainer& container, const juce::Image& image);

private:
    SpinLockedShared<ThemePalette> palette;
    const juce::String label;
    const juce::uint32 itemColour;
    juce::Path icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableItemBase)
};
