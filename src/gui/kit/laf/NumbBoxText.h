#pragma once

#include <juce_core/juce_core.h>

/** The six number-box looks; several choose their text by the slider's component name. */
enum class NumbBoxLook
{
    noLabel,      ///< KovaCLAF_NumbBoxSliderNoLabel
    minMax,       ///< KovaCLAF_MinMaxNumbBoxSlider
    chainerStep,  ///< KovaCLAF_ChainerStepNumbBoxSliderl
    noteEcho,     ///< KovaCLAF_NoteEchoNumbBox
    mod2,         ///< KovaMod2_CLAF_NumbBoxSlider
    mod2Brackets  ///< KovaMod2_CLAF_NumbBoxSlider2
};

/** What a box shows: its slider's name, value, text-value suffix and own value text. */
struct BoxTextInput
{
    juce::String name;
    double value = 0.0;
    juce::String suffix;
    juce::String sliderText;
};

/** The text of a box and the size of its font, relative to the look's reference height. */
struct BoxText
{
    enum class Size
    {
        pointHeight,      ///< withPointHeight (factor x height)
        plainHeight,      ///< a font of height factor x height
        wholePointHeight  ///< withPointHeight (int (factor x height))
    };

    juce::String text;
    float factor = 0.6f;
    Size size = Size::pointHeight;
};

/** The text a look draws for a box; the value is narrowed to single precision first. */
BoxText getBoxText (NumbBoxLook look, const BoxTextInput& input);

/** The name of a synced rate choice x in 0..1: index int (x * 26.9999) of "16/1" .. "1/64"; any
    other index gives the empty string. The order is the tempo divisions' order in the engines. */
juce::String syncRateName (double x);
