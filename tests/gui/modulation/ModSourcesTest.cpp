/*
 * Tests how modulation sources are shown and assigned: the draggable source item, its drop on a
 * knob's slot, and the bar that displays a signal level. The drag test stops where the real drag
 * would begin and examines the label and image prepared for it. The drop test hands the drag
 * details straight to the knob, so neither needs a held mouse button. The bar is judged by the
 * pixels and the identity of the image it renders.
 */
#include "ModPanelFixture.h"

#include "gui/kit/controls/FxModKnob.h"
#include "gui/modulation/DraggableItemBase.h"
#include "gui/modulation/ModSigDispCom.h"

namespace
{
    /** An item that records the drags it would start, as a real one needs a mouse held down. */
    struct RecordingItem : public DraggableItemBase
    {
        using DraggableItemBase::DraggableItemBase;

        juce::StringArray started;
        juce::Image image;

        // Stands in for the real start of a drag. Everything mouseDrag does before this point
        // still runs, so the label and the finished image can be checked.
        void startItemDrag (juce::DragAndDropContainer&, const juce::Image& dragImage) override
        {
            started.add (getLabel());
            image = dragImage;
        }
    };

    // A component that is also a drag container, as mouseDrag looks for one among the item's
    // parents.
    struct DragHost : public juce::Component,
                      public juce::DragAndDropContainer
    {
    };

    juce::MouseEvent dragEvent (juce::Component& c) { return kitMouseEvent (c, { 5.0f, 5.0f }, {}, juce::Point<float> (2.0f, 2.0f)); }
}

TEST (DraggableItem, CarriesTheArrowFittedInsideItsBounds)
{
    EXPECT_EQ (DraggableItemBase::getIconStream().getSize(), 221u);

    DraggableItemBase item ("Mod1", 0xff336699);
    EXPECT_EQ (item.getTooltip(),
               "Drag and drop this component to a small circle below parameter knob for creating a modlation assignment");

    // Non-square: the arrow keeps its proportions, centred in the bounds inset by 2.5 % of H.
    item.setSize (40, 20);
    const auto box = item.getIcon().getBounds();
    // With H = 20 the inset is 0.5 on each side, which leaves 19. The arrow is as wide as it is
    // high, so in the 40 wide item it is 19 wide and centred at 20.
    EXPECT_NEAR (box.getHeight(), 20.0f - 2.0f * 0.5f, 1.0e-3f);
    EXPECT_NEAR (box.getWidth(), box.getHeight(), 1.0e-3f);
    EXPECT_NEAR (box.getCentreX(), 20.0f, 1.0e-3f);
    EXPECT_NEAR (box.getY(), 0.5f, 1.0e-3f);
}

TEST (DraggableItem, ADragStartsInTheContainerAboveWithTheLabelAndAFadedImage)
{
    DragHost host;
    juce::Component middle;
    // The extra level shows that the container is found further up and need not be the direct
    // parent.
    host.addAndMakeVisible (middle);
    RecordingItem item ("Macro3", 0xff20c040);
    middle.addAndMakeVisible (item);
    middle.setBounds (0, 0, 50, 50);
    item.setBounds (5, 5, 14, 23);

    item.mouseDrag (dragEvent (item));
    ASSERT_EQ (item.started, juce::StringArray ("Macro3"));

    // The same item drawn without fading, as the reference for each pixel of the drag image.
    const auto expected = item.createComponentSnapshot (item.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    ASSERT_EQ (item.image.getBounds(), expected.getBounds());
    EXPECT_EQ (item.image.getFormat(), juce::Image::ARGB);

    // The icon's pixels keep 75 % of their alpha.
    bool sawIcon = false;

    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
        {
            const auto a = expected.getPixelAt (x, y).getAlpha();
            // The tolerance of 1 allows for rounding to whole alpha values: 201 * 0.75 is 150.75.
            EXPECT_NEAR (item.image.getPixelAt (x, y).getAlpha(), a * 0.75f, 1.0f);
            // Guards against an empty snapshot, where every comparison of 0 with 0 would pass.
            sawIcon = sawIcon || a > 200;
        }

    EXPECT_TRUE (sawIcon);

    // Without a container above there is no drag; the item's own container is never used.
    RecordingItem loose ("Mod2", 0xff336699);
    loose.setSize (14, 23);
    loose.mouseDrag (dragEvent (loose));
    EXPECT_TRUE (loose.started.isEmpty());
}

TEST_F (ModPanelFixture, ADroppedSourceIsAssignedToTheSlot)
{
    FxModKnob slot;
    slot.attachModSlot (state, "hexa_pitch1_modsrc1", "hexa_pitch1_moddep1");

    // Macro1 gives 5 and Macro8 gives 12, the macro's number plus 4. Neighbouring cases differ, so
    // each drop has to replace the source set before it.
    const std::pair<const char*, float> cases[] = { { "Mod1", 1.0f }, { "Macro8", 12.0f }, { "Macro1", 5.0f } };

    for (const auto& [label, source] : cases)
    {
        DraggableItemBase item (label, 0xffffffff);
        ASSERT_TRUE (slot.isInterestedInDragSource ({ item.getLabel(), &item, {} }));
        slot.itemDropped ({ item.getLabel(), &item, {} });
        // Lets queued messages run before the parameter is read.
        dispatchPendingMessages();
        EXPECT_EQ (param ("hexa_pitch1_modsrc1"), source) << label;
    }

    // Leaves the slot at 0 and not at the 5 of the last drop.
    setParam ("hexa_pitch1_modsrc1", 0.0f);
}

//==============================================================================
namespace
{
    // A level to set and the number of pixels it should fill in a bar 40 wide.
    struct LevelBarCase
    {
        float level;
        int filledWidth;
    };
}

TEST (ModSignalBar, FillsTheLevelsFractionOfItsWidth)
{
    ModSigDispCom bar;
    bar.barColour = juce::Colour (0xff4080c0);
    bar.backgroundColour = juce::Colour (0xff101010);
    bar.setSize (40, 10);

    // Nothing is rendered until a level other than the stored 0 arrives.
    bar.setLevel (0.0f);
    EXPECT_FALSE (bar.getRenderedImage().isValid());

    // Levels are limited to the range 0 to 1 first: 1.5 fills all 40 pixels, 0.5 fills 20 and -0.2
    // fills none.
    const LevelBarCase cases[] = { { 1.5f, 40 }, { 0.5f, 20 }, { -0.2f, 0 } };

    for (const auto& c : cases)
    {
        bar.setLevel (c.level);
        const auto image = bar.getRenderedImage();
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getFormat(), juce::Image::RGB);
        EXPECT_EQ (bar.getLevel(), juce::jlimit (0.0f, 1.0f, c.level));

        // Takes the pixels on both sides of the edge, 19 and 20 for a width of 20. The limits keep
        // x within 0 to 39 when the bar is full or empty, and the checks below then skip the side
        // that does not exist.
        const auto inside = image.getPixelAt (juce::jmax (0, c.filledWidth - 1), 5);
        const auto outside = image.getPixelAt (juce::jmin (39, c.filledWidth), 5);

        if (c.filledWidth > 0)
        {
            EXPECT_GT (inside.getBrightness(), 0.5f) << c.level;
        }

        if (c.filledWidth < 40)
        {
            EXPECT_LT (outside.getBrightness(), 0.2f) << c.level;
        }
    }

    // The same level again renders nothing new; a level above 1 renders every time.
    const auto before = bar.getRenderedImage();
    // The last case, -0.2, was stored as 0, so this level counts as unchanged.
    bar.setLevel (0.0f);
    EXPECT_TRUE (before == bar.getRenderedImage());
    bar.setLevel (1.5f);
    const auto full = bar.getRenderedImage();
    bar.setLevel (1.5f);
    // Comparing images compares their shared pixel data, not the colours, so a newly rendered
    // image differs even if it looks the same. The stored level is 1, which 1.5 never equals,
    // hence the new rendering.
    EXPECT_FALSE (full == bar.getRenderedImage());

    // A bar without size renders one pixel.
    bar.setSize (0, 0);
    bar.setLevel (0.3f);
    EXPECT_EQ (bar.getRenderedImage().getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}
