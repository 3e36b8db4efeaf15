#pragma once

#include <vector>

#include "gui/kit/KovaStrata2_GuiBase.h"

class EuclidParams;

/** The Euclid circle display: four concentric rings, one per track, each a ring of dots (a pulse
    hollow and outlined in the track colour, a rest small and filled), and a translucent marker
    on the step the engine plays. The rings are drawn once per change into an image; the marker
    copies it. While showing, it follows the engine position and, every 40 ms, takes over the
    patterns the engine publishes: only a well-formed list (four patterns of 1..16 zeros and
    ones); another is dropped. [message thread] */
class EuclidSeq_RhythmDispPanel : public KovaStrata2_GuiBase
{
public:
    using Pattern = std::vector<int>;
    static constexpr int numTracks = 4;
    static constexpr int maxSteps = 16;

    EuclidSeq_RhythmDispPanel (EuclidParams* source, juce::Value& enginePosition);
    ~EuclidSeq_RhythmDispPanel() override;

    /** Takes the pattern of track 0..3 (1..16 steps, else ignored) and draws the rings again. */
    void setTrackPattern (int track, const Pattern& pattern);
    void setTrackActive (int track, bool on);

    /** positionOnly false: the rings into a new base image, shown without marker; true: the
        marker of step position on a copy of the base image (nothing before the first drawing). */
    void renderRhythm (bool positionOnly, int position);

    /** A list holds four patterns of 1..16 steps, each step 0 or 1. */
    static bool isWellFormed (const std::vector<Pattern>& patterns);

    /** Where step j of n of ring 0..3 is drawn, for a display of the given size. */
    static juce::Rectangle<float> dotRect (float width, float height, int ring, int j, int n);

    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerID) override;
    void applyColourScheme() override;

    juce::Image getShownImage() const;
    Pattern getTrackPattern (int track) const;
    bool isTrackActive (int track) const;
    juce::Colour trackColour (int track) const;

private:
    void takePublishedPatterns();

    juce::Image baseImage, shownImage;
    std::array<bool, numTracks> trackActive { true, true, true, true };
    std::vector<Pattern> trackPatterns, takenPatterns;
    juce::Value positionValue;
    EuclidParams* patternSource = nullptr;
    juce::CriticalSection displayLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EuclidSeq_RhythmDispPanel)
};
