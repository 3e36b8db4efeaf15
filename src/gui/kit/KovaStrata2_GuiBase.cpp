/*
 * Gives panels their shared behaviour: storing a base colour and recolouring, preparing rotary
 * knobs, and opening call-out boxes inside the editor. Both box methods look up the host first and
 * stop without one, size the content from the host, and launch the box with the target's area in
 * host coordinates.
 */
#include "gui/kit/KovaStrata2_GuiBase.h"

#include "gui/kit/KitHost.h"
#include "gui/kit/KovaMessageWindow.h"
#include "gui/kit/KovaOverWritePresetWndw.h"

KovaStrata2_GuiBase::KovaStrata2_GuiBase() = default;
KovaStrata2_GuiBase::~KovaStrata2_GuiBase() = default;

void KovaStrata2_GuiBase::setBaseColour (const juce::Colour& colour)
{
    // Stored first, so that an override of refreshColours reads the new value.
    baseColour = colour.getARGB();
    refreshColours();
}

void KovaStrata2_GuiBase::setupKnob (juce::Slider& knob, juce::LookAndFeel& knobLook, juce::String name,
                                     juce::String tooltip)
{
    addAndMakeVisible (knob);
    knob.setName (name);
    knob.setTooltip (tooltip);
    // The knob does not own the look, so the look must stay alive while it is set here.
    knob.setLookAndFeel (&knobLook);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Angles run clockwise from twelve o'clock: the travel starts at 216 degrees and sweeps 1.6
    // pi, or 288 degrees, with its middle at the top.
    knob.setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
}

void KovaStrata2_GuiBase::showPresetFolderNotFound (juce::Component& anchor)
{
    auto* host = findHostComponent (*this);

    if (host == nullptr)
        return;

    const juce::Colour black (0xff000000);
    auto window = std::make_unique<KovaMessageWindow> ("Preset folder not found", (*themePalette)[120],
                                                       (*themePalette)[121], black, black, black, black);
    const auto h = (double) host->getHeight();
    // Sized before launch, because the call-out box fits itself around its content; a host 650
    // high gives 780 x 227.
    window->setSize ((int) (1.2 * h), (int) (0.35 * h));

    const auto anchorArea = host->getLocalArea (&anchor, anchor.getLocalBounds());
    juce::CallOutBox::launchAsynchronously (std::move (window), anchorArea, host);
}

juce::CallOutBox* KovaStrata2_GuiBase::confirmOverwrite (juce::Component& target)
{
    auto* host = findHostComponent (*this);

    if (host == nullptr)
        return nullptr;

    const juce::Colour background (0xffd35c37), light (0xffdddddd);
    auto window = std::make_unique<KovaOverWritePresetWndw> (this, "Overwrite existing file?", background, light,
                                                             juce::Colour (0xff8c3d24), juce::Colour (0xffdd8165),
                                                             light, light);
    const auto w = (float) host->getWidth();
    window->setSize ((int) (w * 0.19f), (int) (w * 0.1f));

    const auto targetArea = host->getLocalArea (&target, target.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), targetArea, host);
    box.setColour (juce::BubbleComponent::backgroundColourId, background);
    box.setColour (juce::BubbleComponent::outlineColourId, light);
    // The box deletes itself once dismissed, so a caller must not use this pointer beyond that.
    return &box;
}
