/*
 * Checks the snapshot chainer in the lower page: the layout of its boxes, the texts they show, how
 * the chain size enables step boxes, and the strip that marks the step being played. Most tests
 * drive the real page through parameters and a simulated host, then dispatch messages or wait,
 * because the panel follows such changes on the message thread. The last test gives a strip of its
 * own a plain value, so it can send positions that lie outside the chain.
 */
#include "gui/editor/KovaQuilt2_SnapMainPanel.h"
#include "LowerPageFixture.h"

namespace
{
    struct ChainerFixture : public LowerPageFixture
    {
        // These references are initialised in the order they are declared: the page has to exist
        // before its chainer, and the chainer before its strip.
        KovaQuilt2_SnapMainPanel& page = makePage();
        KovaQuilt2_SnapChainerMainPanel& chainer = page.getChainerPanel();
        KovaQuilt2_ChainerPlayPosBar& strip = chainer.getPositionStrip();

        KovaQuilt2_SnapMainPanel& makePage()
        {
            auto p = std::make_unique<KovaQuilt2_SnapMainPanel> (processor.chainerPositionValue, midiMap);
            p->attachParameters (state);
            // Ownership moves to place(), and the reference it returns stays in use for the whole
            // test.
            return place (std::move (p));
        }

        int enabledSteps()
        {
            int n = 0;

            for (int i = 0; i < KovaQuilt2_ChainerStepPanel::numSteps; ++i)
                n += chainer.getStepPanel().getStepBox (i).isEnabled() ? 1 : 0;

            return n;
        }

        /** The strip's rendered pixel in the middle of cell i, on its lower row. */
        juce::Colour cellPixel (int i)
        {
            const auto image = strip.getRenderedImage();
            // Cells are 27 pixels apart, like the step boxes: cell 0 is read at x = 19, cell 1 at
            // 46 and cell 15 at 424, still inside the 439 pixel strip.
            return image.getPixelAt (6 + 27 * i + 13, image.getHeight() - 1);
        }
    };
}

TEST_F (ChainerFixture, LaysOutItsBoxesStepsAndStrip)
{
    EXPECT_EQ (inWindow (chainer.getSizeBox()), juce::Rectangle<int> (897, 381, 45, 18));
    EXPECT_EQ (inWindow (chainer.getIncrementBox()), juce::Rectangle<int> (1050, 381, 65, 18));
    EXPECT_EQ (inWindow (strip), juce::Rectangle<int> (688, 401, 439, 2));

    for (int i = 0; i < KovaQuilt2_ChainerStepPanel::numSteps; ++i)
        EXPECT_EQ (inWindow (chainer.getStepPanel().getStepBox (i)), juce::Rectangle<int> (691 + 27 * i, 405, 27, 22)) << i;
}

TEST_F (ChainerFixture, BoxesReadAsLengthsAndSteps)
{
    auto& size = chainer.getSizeBox();
    auto& increment = chainer.getIncrementBox();
    EXPECT_EQ (size.getTextFromValue (size.getValue()), "4");
    // Both boxes hold an index, not the number shown. Size shows its value plus one, so 15 reads
    // as 16; increment picks a length, from 4 steps at 0 to 64 at 4.
    EXPECT_EQ (increment.getTextFromValue (increment.getValue()), "16 step");
    EXPECT_EQ (size.getTextFromValue (15.0), "16");
    EXPECT_EQ (increment.getTextFromValue (0.0), "4 step");
    EXPECT_EQ (increment.getTextFromValue (4.0), "64 step");
}

TEST_F (ChainerFixture, TheSizeEnablesTheChainsSteps)
{
    EXPECT_EQ (enabledSteps(), 4);

    // The parameter counts from zero, so a value of 3 enables four boxes, and even 0 leaves the
    // first one enabled.
    for (const auto& [value, steps] : { std::pair { 0, 1 }, std::pair { 3, 4 }, std::pair { 15, 16 } })
    {
        setParam ("snapshot_chainer_size", (float) value);
        dispatchPendingMessages();
        EXPECT_EQ (enabledSteps(), steps) << value;
        EXPECT_TRUE (chainer.getStepPanel().getStepBox (0).isEnabled());
    }

    // The step boxes keep the whole range of their parameter.
    EXPECT_EQ (chainer.getStepPanel().getStepBox (0).getMaximum(), 15.0);
}

TEST_F (ChainerFixture, TheStripLightsThePlayedChainStepOnlyWhilePlaying)
{
    // Stopped, the processor publishes -1 first.
    host.transport.playing = false;
    host.run (512, 512);
    // Waiting for -1 gives a known dark start, so a cell lit later can only come from the playback
    // below.
    ASSERT_TRUE (waitFor ([this] { return processor.chainerPositionValue.getValue().toString() == "-1"; }));

    setParam ("snapshot_chainer_onoff", 1.0f);
    host.transport.playing = true;
    host.run (host.samplesFor (0.5), 512);
    ASSERT_TRUE (waitFor ([this] { return cellPixel (0) == juce::Colour (0xffbbbbbb); }));
    EXPECT_NE (cellPixel (1), juce::Colour (0xffbbbbbb));

    host.transport.playing = false;
    host.run (512, 512);
    // The strip goes dark some time after the transport stops, so wait for cell 0 before checking
    // that no cell is still lit.
    EXPECT_TRUE (waitFor ([this] { return cellPixel (0) != juce::Colour (0xffbbbbbb); }));

    for (int i = 0; i < KovaQuilt2_ChainerStepPanel::numSteps; ++i)
        EXPECT_NE (cellPixel (i), juce::Colour (0xffbbbbbb)) << i;
}

TEST_F (ChainerFixture, TheStripClampsPositionsAndRendersOnTheMessageThread)
{
    juce::Value position;
    KovaQuilt2_ChainerPlayPosBar bar (juce::Colours::black, juce::Colours::white, position);
    bar.setSize (160, 4);
    EXPECT_FALSE (bar.getRenderedImage().isValid()) << "no image before the first cells";

    juce::Array<juce::Rectangle<int>> cells;

    for (int i = 0; i < 16; ++i)
        cells.add ({ i * 10, 0, 10, 4 });

    bar.setCellRects (cells);
    // A position past the end lights the last cell: 99 becomes 15, which spans x = 150 to 159. A
    // juce::Value tells its listeners asynchronously, so messages must be dispatched before the
    // image is read.
    position = 99;
    dispatchPendingMessages();
    EXPECT_EQ (bar.getRenderedImage().getPixelAt (155, 2), juce::Colours::white);
    EXPECT_EQ (bar.getRenderedImage().getPixelAt (5, 2), juce::Colours::black);

    position = 0;
    dispatchPendingMessages();
    EXPECT_EQ (bar.getRenderedImage().getPixelAt (5, 2), juce::Colours::white);

    // A negative position is not clamped up to cell 0; it lights neither end of the strip, which
    // is how a stopped chain is shown.
    position = -5;
    dispatchPendingMessages();
    EXPECT_EQ (bar.getRenderedImage().getPixelAt (5, 2), juce::Colours::black);
    EXPECT_EQ (bar.getRenderedImage().getPixelAt (155, 2), juce::Colours::black);
}
