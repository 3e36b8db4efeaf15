#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The level bar of a modulation unit strip: the unit's output (0..1) as a filled fraction of its
    width. It renders its image on the message thread, under its lock, only when the level
    changes; a thread per 40 ms tick for a bar this small would gain nothing. [message thread] */
class ModSigDispCom : public juce::Component
{
public:
    ModSigDispCom();
    ~ModSigDispCom() override;

    /** Stores x limited to 0..1 and renders again; an x equal to the stored level does nothing. */
    void setLevel (float x);
    float getLevel() const noexcept { return level; }

    /** Draws the bar for the stored level into a new image and swaps it in. */
    void renderImage();

    /** The last rendered image; empty before the first level change. */
    juce::Image getRenderedImage() const;

    void paint (juce::Graphics&) override;

    /** Set by the owner right after construction; the next level change uses them. */
    juce::Colour barColour { 0 }, backgroundColour { 0 };

private:
    float level = 0.0f;
    juce::Image image;
    juce::CriticalSection renderLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSigDispCom)
};
