#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/laf/NumbBoxText.h"

/** The number boxes: rotary-drag sliders drawn as a small box holding the value as text. The
    owners set style, range and suffix; these looks only draw, in the slider's own coordinates,
    with the texts of getBoxText. [message thread] */
class KovaCLAF_NumbBoxBase : public KovaCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

protected:
    explicit KovaCLAF_NumbBoxBase (NumbBoxLook boxLook) : look (boxLook) {}

    /** Everything one paint of a box needs. */
    struct Box
    {
        int W = 0, H = 0, heightArgument = 0;
        bool hovered = false, enabled = false;
        float value = 0.0f;
        BoxText text;
    };

    virtual void drawBox (juce::Graphics&, juce::Slider&, const Box&) = 0;

    /** The text area of the plain and step boxes: the local bounds without their top row. */
    static juce::Rectangle<int> textAreaOf (const Box& box) noexcept;
    static juce::Font semiBold (float height) { return juce::Font ("SemiBold", height, juce::Font::bold); }
    static void drawBoxText (juce::Graphics&, const juce::String&, juce::Rectangle<int>);
    static void strokeRect (juce::Graphics&, juce::Rectangle<float>, float thickness);

private:
    const NumbBoxLook look;
};

/** The plain box of modulatable number boxes and most panels; formats by name. */
class KovaCLAF_NumbBoxSliderNoLabel : public KovaCLAF_NumbBoxBase
{
public:
    KovaCLAF_NumbBoxSliderNoLabel() : KovaCLAF_NumbBoxBase (NumbBoxLook::noLabel) {}

protected:
    void drawBox (juce::Graphics&, juce::Slider&, const Box&) override;
};

/** A rounded box holding the slider's own value text. */
class KovaCLAF_MinMaxNumbBoxSlider : public KovaCLAF_NumbBoxBase
{
public:
    KovaCLAF_MinMaxNumbBoxSlider() : KovaCLAF_NumbBoxBase (NumbBoxLook::minMax) {}

protected:
    void drawBox (juce::Graphics&, juce::Slider&, const Box&) override;
};

/** A snapshot-chainer step, drawn as a tag whose right end is a point; steps read from 1. */
class KovaCLAF_ChainerStepNumbBoxSliderl : public KovaCLAF_NumbBoxBase
{
public:
    KovaCLAF_ChainerStepNumbBoxSliderl();

protected:
    void drawBox (juce::Graphics&, juce::Slider&, const Box&) override;

private:
    /** The tag in its design box; each paint fits a copy, so that a tiny box cannot collapse it. */
    const juce::Path stepArrowPath;
};

/** The note-echo step shift: the slider's own text, dimmed when disabled. */
class KovaCLAF_NoteEchoNumbBox : public KovaCLAF_NumbBoxBase
{
public:
    KovaCLAF_NoteEchoNumbBox() : KovaCLAF_NumbBoxBase (NumbBoxLook::noteEcho) {}

protected:
    void drawBox (juce::Graphics&, juce::Slider&, const Box&) override;
};

/** Rates and percentages of the probability-LFO and sample-and-hold editors; the suffix "nosync"
    shows a free rate in Hz, anything else the synced division. */
class KovaMod2_CLAF_NumbBoxSlider : public KovaCLAF_NumbBoxBase
{
public:
    KovaMod2_CLAF_NumbBoxSlider() : KovaCLAF_NumbBoxBase (NumbBoxLook::mod2) {}

protected:
    void drawBox (juce::Graphics&, juce::Slider&, const Box&) override;
};

/** Step-LFO and envelope boxes framed by corner brackets. */
class KovaMod2_CLAF_NumbBoxSlider2 : public KovaCLAF_NumbBoxBase
{
public:
    KovaMod2_CLAF_NumbBoxSlider2();

protected:
    void drawBox (juce::Graphics&, juce::Slider&, const Box&) override;

private:
    /** The brackets on the reference box 100 x 25; each paint scales a copy. */
    const juce::Path cornerBracketsPath;
};
