#include "gui/midifx/DdMidiFileItem.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/MidiFxPresetIO.h"
#include "gui/kit/PanelHost.h"

namespace
{
    // The icon in JUCE's stored-path format, non-zero winding, in a 512 x 512 box: a page whose
    // top-left corner is cut off (outer outline clockwise, inner outline anticlockwise, so the page
    // is a frame), and inside it an eighth note (head, stem and flag, clockwise).
    const unsigned char iconData[] = {
        110, 109, 0, 0, 32, 67, 0, 0, 0, 0, 108, 0, 0, 232, 67, 0,
        0, 0, 0, 108, 0, 0, 232, 67, 0, 0, 0, 68, 108, 0, 0, 64,
        66, 0, 0, 0, 68, 108, 0, 0, 64, 66, 0, 0, 224, 66, 99, 109,
        61, 65, 45, 67, 0, 0, 0, 66, 108, 0, 0, 160, 66, 122, 130, 250,
        66, 108, 0, 0, 160, 66, 0, 0, 240, 67, 108, 0, 0, 216, 67, 0,
        0, 240, 67, 108, 0, 0, 216, 67, 0, 0, 0, 66, 99, 109, 71, 64,
        139, 67, 216, 20, 186, 67, 98, 104, 7, 143, 67, 2, 118, 196, 67, 9,
        228, 133, 67, 227, 80, 209, 67, 73, 174, 109, 67, 58, 203, 214, 67, 98,
        129, 148, 79, 67, 144, 69, 220, 67, 180, 13, 49, 67, 83, 76, 216, 67,
        114, 127, 41, 67, 40, 235, 205, 67, 98, 47, 241, 33, 67, 254, 137, 195,
        67, 238, 55, 52, 67, 29, 175, 182, 67, 183, 81, 82, 67, 198, 52, 177,
        67, 98, 127, 107, 112, 67, 112, 186, 171, 67, 38, 121, 135, 67, 173, 179,
        175, 67, 71, 64, 139, 67, 216, 20, 186, 67, 99, 109, 142, 128, 126, 67,
        0, 0, 8, 67, 108, 71, 64, 139, 67, 0, 0, 8, 67, 108, 71, 64,
        139, 67, 216, 20, 186, 67, 108, 142, 128, 126, 67, 216, 20, 190, 67, 99,
        109, 71, 64, 139, 67, 0, 0, 8, 67, 98, 71, 64, 143, 67, 0, 0,
        62, 67, 71, 64, 187, 67, 0, 0, 78, 67, 71, 64, 178, 67, 0, 0,
        150, 67, 98, 71, 64, 174, 67, 0, 0, 129, 67, 71, 64, 157, 67, 0,
        0, 108, 67, 71, 64, 139, 67, 0, 0, 98, 67, 99, 101,
    };

    constexpr float insetFactor = 0.025f; // of the height, on every side
    constexpr juce::uint8 iconAlpha = 0xe6;
}

DdMidiFileItem::DdMidiFileItem (const juce::String& text, juce::Colour colour)
    : itemText (text), iconColour (colour)
{
}

juce::Path DdMidiFileItem::loadIconPath()
{
    juce::Path path;
    path.loadPathFromData (iconData, sizeof (iconData));
    return path;
}

void DdMidiFileItem::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto inset = h * insetFactor;

    const juce::Rectangle<float> target (inset, inset, juce::jmax (0.0f, w - 2.0f * inset), juce::jmax (0.0f, h - 2.0f * inset));
    icon.clear();

    // JUCE leaves a path unscaled when the target is empty; an empty item shows no icon.
    if (! target.isEmpty())
    {
        icon = loadIconPath();
        icon.applyTransform (icon.getTransformToScaleToFit (target, true));
    }
}

void DdMidiFileItem::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (iconColour.withAlpha (iconAlpha));
    g.fillPath (icon);
}

DragOutFile::Written DdMidiFileItem::writeTakeFile() const
{
    juce::MidiMessageSequence take;

    if (auto* host = findParentComponentOfClass<PanelHost>())
        take = host->getProcessor().getEngine().getRecorder().copyPublishedTake(); // copied under the recorder's lock

    return DragOutFile::writeTake (take);
}

void DdMidiFileItem::mouseDown (const juce::MouseEvent&)
{
    lastDragStarted = false;
    const auto written = writeTakeFile();

    if (! written.result)
    {
        MidiFxPresetIO::showSaveFailure (*this, written.result);
        return;
    }

    // The system drag needs the press of a window on screen; without one JUCE would only refuse.
    if (getPeer() != nullptr)
        lastDragStarted = performExternalDragDropOfFiles ({ written.file.getFullPathName() }, false, this);
}
