/*
 * Compares the wave icon outlines and the look-and-feels that use them with known numbers and
 * pictures. Geometry is read straight from WaveIconSet and from static layout helpers, without
 * painting. Drawing is checked by rendering a button or label off screen, then comparing whole
 * images, single pixels or the stroke width. The looks store that width while they paint, so a
 * render has to come before the width is read.
 */
#include "ButtonRender.h"
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_WaveformLooks.h"
#include "gui/kit/resources/WaveIconSet.h"

namespace
{
    juce::Image renderButton (juce::LookAndFeel& look, const juce::String& text, std::function<void (juce::TextButton&)> configure = {},
                              int w = 90, int h = 30)
    {
        return renderButtonIn (look, text, configure, w, h);
    }
}

TEST (WaveIconSet, OutlinesFollowTheirDesignBox)
{
    WaveIconSet set;

    // The mirrored triangle sits 3.5 units higher than the plain one.
    EXPECT_FLOAT_EQ (set.stepIcons[3].getBounds().getY(), 16.5f);
    EXPECT_FLOAT_EQ (set.stepIcons[3].getBounds().getBottom(), 89.5f);
    EXPECT_FLOAT_EQ (set.stepIcons[2].getBounds().getY(), 20.0f);

    // The arch starts 11 units left of the box and its 100th point stops at x = -11 + 1.22 * 99.
    const auto archBounds = set.lfoIcons[0].getBounds();
    EXPECT_FLOAT_EQ (archBounds.getX(), -11.0f);
    // A hundred points have 99 gaps between them, so the right edge lies at -11 + 120.78 = 109.78.
    EXPECT_NEAR (archBounds.getRight(), -11.0f + 1.22f * 99.0f, 1.0e-4);
    EXPECT_NEAR (archBounds.getY(), 0.0f, 1.0e-3);

    // The bias segment is a 30 x 1 closed outline round y = 50.
    EXPECT_EQ (set.stepIcons[12].getBounds(), juce::Rectangle<float> (35.0f, 49.5f, 30.0f, 1.0f));

    EXPECT_DOUBLE_EQ (WaveIconSet::ease (0.5), 0.5);
    EXPECT_DOUBLE_EQ (WaveIconSet::ease (0.0), 0.0);
    EXPECT_DOUBLE_EQ (WaveIconSet::ease (1.0), 1.0);

    for (const auto& icon : set.lfoIcons)
        EXPECT_FALSE (icon.isEmpty());

    for (const auto& icon : set.stepIcons)
        EXPECT_FALSE (icon.isEmpty());
}

TEST (WaveIconSet, StepShapesFollowTheAmplitude)
{
    WaveIconSet set;
    const juce::Rectangle<float> area (0.0f, 0.0f, 40.0f, 20.0f);

    // Bias: flat along the bottom at 0, the whole area plus a unit either side at 1.
    EXPECT_EQ (set.makeStepShape (12, 0.0f, area).getBounds(), juce::Rectangle<float> (-1.0f, 20.0f, 42.0f, 0.0f));
    EXPECT_EQ (set.makeStepShape (12, 1.0f, area).getBounds(), juce::Rectangle<float> (-1.0f, 0.0f, 42.0f, 20.0f));

    // Sin at 0.5: control point at y = 0, so the arch reaches y = H / 2.
    const auto sin = set.makeStepShape (0, 0.5f, area);
    // Half the path's length is the top of the arch because its two sides mirror each other. The
    // tolerance allows for JUCE measuring a curve as short straight pieces.
    EXPECT_NEAR (sin.getPointAlongPath (sin.getLength() / 2.0f).getY(), 10.0f, 0.1f);

    // Outside 0..12: nothing.
    EXPECT_TRUE (set.makeStepShape (13, 1.0f, area).isEmpty());
    EXPECT_TRUE (set.makeStepShape (-1, 1.0f, area).isEmpty());

    for (int i = 0; i < WaveIconSet::numStepIcons; ++i)
        EXPECT_FALSE (set.makeStepShape (i, 0.5f, area).isEmpty()) << i;
}

TEST (WaveformLooks, PaletteButtonLayouts)
{
    using Look = KovaMod2_CLAF_SLfoButton2;
    EXPECT_EQ (Look::iconAreaFor ("Up", 90, 30), juce::Rectangle<int> (3, 7, 55, 16));
    EXPECT_EQ (Look::iconAreaFor ("Bias", 90, 30), juce::Rectangle<int> (12, 12, 37, 6));
    const auto glyph = Look::moveGlyphBoxFor (90, 30);
    // The "Up" wave ends at x = 3 + 55 = 58, so the glyph starts 3 pixels to its right and ends at
    // 84.2, inside the 90 pixel button.
    EXPECT_FLOAT_EQ (glyph.getX(), 61.0f);
    EXPECT_FLOAT_EQ (glyph.getWidth(), 23.2f);
    EXPECT_FLOAT_EQ (glyph.getHeight(), 30.0f);
}

TEST_F (KitFixture, WaveformButtonStrokesByItsHeight)
{
    SpinLockedShared<KovaCLAF_WaveformButton> look;
    renderButton (look.get(), "Sin", {}, 60, 30);
    // 1.74 is 0.058 of the height 30. The same share of height 10 would be 0.58, but 1.0 is
    // expected there, so a low button keeps a full pixel of stroke.
    EXPECT_FLOAT_EQ (look->strokeWidth, 1.74f);
    renderButton (look.get(), "Sin", {}, 60, 10);
    EXPECT_FLOAT_EQ (look->strokeWidth, 1.0f);
}

TEST_F (KitFixture, WaveformButtonFallsBackToTheArch)
{
    SpinLockedShared<KovaCLAF_WaveformButton> look;
    EXPECT_TRUE (sameImage (renderButton (look.get(), "Saw"), renderButton (look.get(), "Sin")));
    // This second comparison shows that the look does tell names apart; without it, a look that
    // drew one picture for every text would pass.
    EXPECT_FALSE (sameImage (renderButton (look.get(), "ExpLog"), renderButton (look.get(), "Sin")));
}

TEST_F (KitFixture, PaletteButtonDrawsLockWithoutAWave)
{
    SpinLockedShared<KovaMod2_CLAF_SLfoButton2> look;
    const auto lock = renderButton (look.get(), "Lock");
    EXPECT_TRUE (sameImage (lock, renderButton (look.get(), "Unknown")));
    EXPECT_FALSE (sameImage (lock, renderButton (look.get(), "Up")));

    // Filled whatever the toggle.
    EXPECT_EQ (argb (lock.getPixelAt (30, 3)), "0xff3a93bc");
}

TEST_F (KitFixture, WaveformLabelIsFramedAt0xcc)
{
    SpinLockedShared<KovaMod2_CLAF_WaveformLabel> look;
    juce::Label label ({}, "Tri");
    label.setSize (40, 20);
    label.setLookAndFeel (&look.get());
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    const auto image = label.createComponentSnapshot (label.getLocalBounds());
    // JUCE wants no component to refer to a look-and-feel any more when that is destroyed, so the
    // label lets go of it first.
    label.setLookAndFeel (nullptr);
    // The expected grey is blended by the same renderer instead of being written as a constant, so
    // rounding cannot make the two differ. 0xcc is 204 of 255, or 80% white over black.
    juce::Image reference (juce::Image::ARGB, 1, 1, true);
    {
        juce::Graphics g (reference);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
        g.fillRect (0, 0, 1, 1);
    }
    EXPECT_EQ (argb (image.getPixelAt (0, 10)), argb (reference.getPixelAt (0, 0)));
    EXPECT_FLOAT_EQ (look->strokeWidth, 1.44f);
}
