/*
 * Draws an item as a four-way arrow in its own colour and starts a drag and drop with it. The
 * arrow is kept once as path data for all items; each item fits its own copy in resized() and
 * fills it in paint(). The first drag event looks for a container above the item and hands it the
 * label and a faded snapshot.
 */
#include "gui/modulation/DraggableItemBase.h"

namespace
{
    // The four-way arrow in a 512 x 512 box, one closed polygon.
    constexpr float arrowVertices[24][2] = {
        { 512.0f, 256.0f },       { 398.0f, 182.164f },     { 398.0f, 224.178f },     { 287.822f, 224.178f },
        { 287.822f, 114.0f },     { 329.845f, 114.0f },     { 256.008f, 0.0f },       { 182.164f, 114.0f },
        { 224.195f, 114.0f },     { 224.195f, 224.178f },   { 114.017f, 224.178f },   { 114.017f, 182.164f },
        { 0.0f, 256.0f },         { 114.017f, 329.836f },   { 114.017f, 287.822f },   { 224.195f, 287.822f },
        { 224.195f, 398.0f },     { 182.164f, 398.0f },     { 256.008f, 512.0f },     { 329.845f, 398.0f },
        { 287.822f, 398.0f },     { 287.822f, 287.822f },   { 398.0f, 287.822f },     { 398.0f, 329.836f }
    };

    // Writes the format that juce::Path reads: 'n' for non-zero winding, 'm' and 'l' with two
    // floats each, 'c' to close and 'e' to end. Reading stops at 'e', so the two zero bytes are
    // not used.
    juce::MemoryBlock buildIconStream()
    {
        juce::MemoryOutputStream out;
        out.writeByte ('n');

        for (size_t i = 0; i < std::size (arrowVertices); ++i)
        {
            out.writeByte (i == 0 ? 'm' : 'l');
            out.writeFloat (arrowVertices[i][0]);
            out.writeFloat (arrowVertices[i][1]);
        }

        out.writeByte ('c');
        out.writeByte ('e');
        out.writeByte (0);
        out.writeByte (0);
        return out.getMemoryBlock();
    }
}

DraggableItemBase::DraggableItemBase (const juce::String& itemLabel, juce::uint32 colour)
    : label (itemLabel), itemColour (colour)
{
    setTooltip (tooltipText);
}

DraggableItemBase::~DraggableItemBase() = default;

const juce::MemoryBlock& DraggableItemBase::getIconStream()
{
    static const juce::MemoryBlock stream = buildIconStream();
    return stream;
}

void DraggableItemBase::resized()
{
    // Loading adds to the path, so the old one must go first. Starting again from the 512 box also
    // keeps repeated resizes from scaling a scaled icon.
    icon.clear();
    const auto& stream = getIconStream();
    icon.loadPathFromData (stream.getData(), stream.getSize());

    // An item of 100 x 40 has a margin of 1 and a target of 98 x 38; the arrow keeps its
    // proportions and sits centred at 38 x 38.
    const auto m = 0.025f * (float) getHeight();
    const juce::Rectangle<float> target (m, m, juce::jmax (0.0f, (float) getWidth() - 2.0f * m),
                                         juce::jmax (0.0f, (float) getHeight() - 2.0f * m));

    if (! target.isEmpty())
        icon.applyTransform (icon.getTransformToScaleToFit (target, true, juce::Justification::centred));
}

void DraggableItemBase::paint (juce::Graphics& g)
{
    const auto colour = juce::Colour (itemColour);

    if (isMouseOver (false))
    {
        // withAlpha replaces the alpha in itemColour: about 35 % here and 90 % for the arrow.
        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }

    g.setColour (colour.withAlpha ((juce::uint8) 0xe6));
    g.fillPath (icon);
}

juce::Image DraggableItemBase::createDragImage()
{
    // A snapshot of an opaque component has no alpha channel, and fading needs one, hence the
    // conversion.
    auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (0.75f);
    return image;
}

void DraggableItemBase::mouseDrag (const juce::MouseEvent&)
{
    // The search starts at the parent: the item's own container base is never used.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // One gesture starts one drag, on its first drag event.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    startItemDrag (*container, createDragImage());
}

void DraggableItemBase::startItemDrag (juce::DragAndDropContainer& container, const juce::Image& image)
{
    // The label is the description that drop targets receive. The drag stays within the
    // application's own components, and without an offset JUCE centres the image on the pointer.
    container.startDragging (label, this, juce::ScaledImage (image), false, nullptr, nullptr);
}
