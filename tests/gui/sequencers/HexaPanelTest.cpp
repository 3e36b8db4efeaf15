/*
 * Tests the hexagonal sequencer panel from pixel layout to parameter traffic. The fixture sizes
 * the panel and attaches it, after which tests either write parameters and read the controls, or
 * send mouse events and read the parameters back. Note names depend on where the panel sits:
 * inside a main panel they pass through its display scale, which the DisplayScale test also
 * exercises by itself. The random button likewise needs an editor around it, so those tests place
 * the panel in one first. Parameter ids count from one, while cells, bars and slots count from
 * zero.
 */
#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "gui/sequencers/KovaQuilt2_HexaPanel.h"

namespace
{
    // Compares edge by edge with a tolerance of 0.01, since these float rectangles come from
    // divisions such as 400 / 3 that have no exact value. The text tells which rectangle failed.
    void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), 0.01f) << what;
        EXPECT_NEAR (actual.getY(), expected.getY(), 0.01f) << what;
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 0.01f) << what;
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 0.01f) << what;
    }
}

struct HexaPanelFixture : public KitFixture
{
    // Must stay above the panel, which takes it in its constructor: members are built in the order
    // they are declared.
    juce::Value position { juce::var (-1) };
    KovaQuilt2_HexaPanel panel { position };

    HexaPanelFixture()
    {
        panel.setSize (1000, 400);
        panel.attachParameters (state);
    }

    // Reads the note name from the knob's "Pitch" property, not from a label. A knob without that
    // property would give an empty text.
    juce::String pitchText (int cell) { return panel.hexagon.getKnob (cell).getMainKnob().getProperties()["Pitch"].toString(); }
};

TEST_F (HexaPanelFixture, PanelLayoutOfAThousandByFourHundred)
{
    // The display is a square as high as the panel, set against the right edge: 1000 - 400 = 600.
    // The other controls share the 600 pixels on its left.
    EXPECT_EQ (panel.hexagon.getBounds(), juce::Rectangle<int> (600, 0, 400, 400));
    // The three sliders stand 12 pixels apart: 8 + 165 + 12 = 185 and 185 + 228 + 12 = 425.
    EXPECT_EQ (panel.stepAction.getBounds(), juce::Rectangle<int> (8, 19, 165, 282));
    EXPECT_EQ (panel.centerStepAction.getBounds(), juce::Rectangle<int> (185, 19, 228, 282));
    EXPECT_EQ (panel.stepOctave.getBounds(), juce::Rectangle<int> (425, 19, 165, 282));
    EXPECT_EQ (panel.trigProbBox.getBounds(), juce::Rectangle<int> (109, 332, 95, 63));
    EXPECT_EQ (panel.slurProbBox.getBounds(), juce::Rectangle<int> (251, 332, 95, 63));
    EXPECT_EQ (panel.accProbBox.getBounds(), juce::Rectangle<int> (393, 332, 95, 63));
    expectNear (panel.getDividers().getBounds(), { 0.0f, 0.0f, 600.25f, 400.0f }, "dividers");

    // A panel narrower than tall: the display takes the whole width, the left side collapses.
    panel.setSize (300, 400);
    // The display's width is capped at the panel's 300 while its height stays 400, so it is no
    // longer square and nothing remains for the left side.
    EXPECT_EQ (panel.hexagon.getBounds(), juce::Rectangle<int> (0, 0, 300, 400));
    EXPECT_EQ (panel.stepAction.getWidth(), 0);
    EXPECT_GT (panel.trigProbBox.getHeight(), 0);
}

TEST_F (HexaPanelFixture, HexagonOfFourHundred)
{
    auto& hexagon = panel.hexagon;
    // Top left corners, centre cell first and then clockwise from the top. A cell is a quarter of
    // the display, so the centre one starts at (400 - 100) / 2 = 150. The upper and lower cells
    // lie 125.44 away; the side cells lie 133.333 across and half of 125.44, or 62.72, up or down:
    // 150 - 62.72 = 87.28.
    const juce::Point<float> corners[] = { { 150.0f, 150.0f },     { 150.0f, 24.56f },    { 283.333f, 87.28f }, { 283.333f, 212.72f },
                                           { 150.0f, 275.44f },    { 16.667f, 212.72f },  { 16.667f, 87.28f } };

    for (int i = 0; i < HexaSeq_HexaPanel::numCells; ++i)
        expectNear (hexagon.getCellRects()[i], { corners[i].x, corners[i].y, 100.0f, 100.0f }, "cell");

    // The knob is inset by 5 on each side of its 100 pixel cell.
    EXPECT_EQ (hexagon.getKnob (0).getBounds(), juce::Rectangle<int> (155, 155, 90, 90));
    // The badge is centred on the lower edge of its cell: 188.5 + 11.5 = 200 and 238.5 + 11.5 =
    // 250.
    expectNear (hexagon.getBadgeRects()[0], { 188.5f, 238.5f, 23.0f, 23.0f }, "badge 0");
    EXPECT_EQ (hexagon.getRandomButton().getBounds(), juce::Rectangle<int> (364, 8, 30, 30));
    EXPECT_EQ (hexagon.getCachedImage().getBounds(), juce::Rectangle<int> (0, 0, 400, 400));

    // A zero-sized display still renders an image, of 1 x 1.
    hexagon.setSize (0, 0);
    EXPECT_EQ (hexagon.getCachedImage().getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

TEST_F (HexaPanelFixture, KnobOfNinetyFour)
{
    auto& knob = panel.hexagon.getKnob (0);
    knob.setSize (94, 94);
    EXPECT_EQ (knob.getMainKnob().getBounds(), juce::Rectangle<int> (1, 1, 92, 58));
    // The two 25 pixel slots with 10 between them are centred in 94: (94 - 60) / 2 = 17, and the
    // second starts at 17 + 35 = 52.
    EXPECT_EQ (knob.getModSlot (0).getBounds(), juce::Rectangle<int> (17, 63, 25, 25));
    EXPECT_EQ (knob.getModSlot (1).getBounds(), juce::Rectangle<int> (52, 63, 25, 25));
    EXPECT_EQ (knob.getMainKnob().getName(), "Pitch");
    EXPECT_EQ (knob.getMainKnob().getTooltip(), "Set the pitch value");
    // JUCE paints what lies behind a component only if it is not opaque, so an opaque knob would
    // hide the display under it.
    EXPECT_FALSE (knob.isOpaque());
}

TEST_F (HexaPanelFixture, MultiSliderAndBoxOfTheWorkedSizes)
{
    auto& slider = panel.stepAction;
    EXPECT_EQ (slider.getTitle().getBounds(), juce::Rectangle<int> (8, 0, 149, 23));
    EXPECT_EQ (slider.getTitle().getText(), "Step Action");

    for (int i = 0; i < 5; ++i)
    {
        // Five columns of 31 make 155, which leaves a margin of 5 on either side of the slider's
        // 165. Labels and slots are inset within the same columns.
        EXPECT_EQ (slider.getBar (i).getBounds(), juce::Rectangle<int> (5 + 31 * i, 29, 31, 176)) << i;
        EXPECT_EQ (slider.getColumnLabel (i).getBounds(), juce::Rectangle<int> (6 + 31 * i, 218, 29, 31)) << i;
        EXPECT_EQ (slider.getSlot (i).getBounds(), juce::Rectangle<int> (8 + 31 * i, 257, 24, 24)) << i;
    }

    const auto row = slider.getRow();
    // midY is half the slider's height of 282, not the middle of the bars. The left and right
    // limits lie one pixel inside the bars' outer edges at 5 and 160. Packing the four numbers
    // into arrays compares them in one go.
    EXPECT_EQ (juce::Array<int> ({ row.midY, row.rowTop, row.rowLeft, row.rowRight }), juce::Array<int> ({ 141, 29, 6, 159 }));

    // Columns 6 and 7 exist but are never shown.
    EXPECT_EQ (slider.getBar (5).getParentComponent(), nullptr);

    EXPECT_EQ (panel.trigProbBox.getCaption().getBounds(), juce::Rectangle<int> (4, 0, 87, 25));
    EXPECT_EQ (panel.trigProbBox.box.getBounds(), juce::Rectangle<int> (0, 32, 95, 28));
    EXPECT_EQ (panel.slurProbBox.getCaption().getText(), "Slur/Tie Prob");
    EXPECT_EQ (panel.accProbBox.box.getNumberBox().getTooltip(), "Set the accent probability value, 0~100%");
}

TEST_F (HexaPanelFixture, ColumnLabelsAndIconsByKind)
{
    // Joins the column labels of a slider into one text and marks with a star those that carry an
    // "SVG" property. It stops at getCount, so columns that exist but are not in use stay out of
    // the result.
    const auto texts = [] (HexaSeq_MSlider& s)
    {
        juce::StringArray result;

        for (int i = 0; i < s.getCount(); ++i)
            result.add (s.getColumnLabel (i).getText() + (s.getColumnLabel (i).getProperties().contains ("SVG") ? "*" : ""));

        return result.joinIntoString (" ");
    };

    EXPECT_EQ (texts (panel.stepAction), ">* <* =* ?* C*");
    EXPECT_EQ (texts (panel.centerStepAction), "=* 1 2 3 4 5 6");
    EXPECT_EQ (texts (panel.stepOctave), "-2 -1 0 +1 +2");
    EXPECT_EQ (panel.centerStepAction.getTitle().getText(), "Center Step Action");
}

TEST_F (HexaPanelFixture, ControlsFollowTheirParameters)
{
    // Each value differs from its control's neighbours, so a control bound to the wrong parameter
    // shows up. Cell 7 of the ids is index 6 here.
    setParam ("hexa_trigprob", 0.25f);
    setParam ("hexa_accprob_moddep2", -0.5f);
    setParam ("hexa_pitch7", 9.0f);
    setParam ("hexa_pitch7_modsrc1", 5.0f);
    setParam ("hexa_centerstepact7", 0.3f);
    setParam ("hexa_stepoct5_modsrc1", 2.0f);

    EXPECT_FLOAT_EQ ((float) panel.trigProbBox.box.getNumberBox().getValue(), 0.25f);
    EXPECT_FLOAT_EQ ((float) panel.accProbBox.box.getModSlot (1).getDepth(), -0.5f);
    EXPECT_EQ (panel.hexagon.getKnob (6).getMainKnob().getValue(), 9.0);
    EXPECT_EQ (panel.hexagon.getKnob (6).getModSlot (0).getSource(), 5.0);
    // Compared with a tolerance because 0.3f widened to double is not the double 0.3.
    EXPECT_NEAR (panel.centerStepAction.getBar (6).getValue(), 0.3, 1e-6);
    EXPECT_EQ (panel.stepOctave.getSlot (4).getSource(), 2.0);
}

TEST_F (HexaPanelFixture, PitchKnobsNameTheirNotes)
{
    setParam ("hexa_pitch1", 4.0f);
    EXPECT_EQ (pitchText (0), "E"); // outside a main panel: the raw value
    setParam ("hexa_pitch2", 12.0f);
    // Twelve is an octave above C and wraps to the same name; the untouched third knob shows that
    // 0 gives it too.
    EXPECT_EQ (pitchText (1), "C");
    EXPECT_EQ (pitchText (2), "C");

    KovaStrata2_MainPanel mainPanel { Kovastrata2_freeAudioProcessorEditor::panelSourcesFor (processor), processor.getMidiFxTree() };
    mainPanel.addAndMakeVisible (panel);
    // Shifting is on with root 2 and the map sends every degree to itself, so names move up by two
    // semitones.
    mainPanel.setDisplayScale (true, 2, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    // Setting the scale does not relabel knobs by itself; updatePitchNames has to be called after
    // it, and then 4 + 2 = 6 reads F#.
    EXPECT_EQ (pitchText (0), "E"); // until the names are refreshed
    panel.hexagon.updatePitchNames();
    EXPECT_EQ (pitchText (0), "F#");

    // Automation names the note at once.
    setParam ("hexa_pitch1", 9.0f);
    // No refresh call is needed here, since a pitch change looks the name up again through the
    // current scale: 9 + 2 = 11 is B.
    EXPECT_EQ (pitchText (0), "B");
}

TEST (DisplayScale, NoteNamesThroughTheScale)
{
    DisplayScale identity;
    const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C" };

    for (int v = 0; v <= 12; ++v)
        EXPECT_EQ (DisplayScale::pitchClassName (identity.pitchClass (v)), names[v]) << v;

    struct Case { bool shift; int root; int mutedDegree; double value; const char* name; };
    // With shift on, the root is added after the lookup: 9 + 3 = 12 wraps to C, and 4.9 is cut to
    // 4, so 4 + 2 = 6 is F#. With shift off the name keeps its place, but the degree looked up is
    // counted from the root: 9 - 5 = 4 is the muted one and gives "--".
    const Case cases[] = { { true, 3, -1, 0.0, "D#" }, { true, 3, -1, 9.0, "C" },   { false, 3, -1, 0.0, "C" },
                           { false, 5, 4, 9.0, "--" }, { false, 0, 4, 4.0, "--" },  { true, 0, 4, 4.0, "--" },
                           { true, 2, 4, 4.0, "C#" },  { true, 2, -1, 4.9, "F#" } };

    for (const auto& c : cases)
    {
        DisplayScale scale;
        scale.shift = c.shift;
        scale.root = c.root;

        // An entry of -1 mutes a degree; a mutedDegree of -1 in the table leaves the map whole.
        if (c.mutedDegree >= 0)
            scale.map[(size_t) c.mutedDegree] = -1;

        EXPECT_EQ (DisplayScale::pitchClassName (scale.pitchClass (c.value)), c.name) << c.shift << " " << c.root << " " << c.value;
    }

    DisplayScale shifted;
    // With root 2, note 60 is degree (60 - 2) % 12 = 10. The default map keeps it at 60, and
    // muting entry 10 turns the result into -1. Note 1, below the root, comes out as 2.
    shifted.root = 2;
    EXPECT_EQ (shifted.mapNote (1), 2);
    EXPECT_EQ (shifted.mapNote (60), 60);
    shifted.map[10] = -1;
    EXPECT_EQ (shifted.mapNote (60), -1);
    // A null scale is allowed and gives the plain note name.
    EXPECT_EQ (noteNameThroughScale (7.0, nullptr), "G");
}

TEST_F (HexaPanelFixture, ASweepAcrossTheStepActionBarsWritesEachWeight)
{
    // Starting in the middle makes a move to either end visible, and the centre slider's weight
    // below serves as a control that must stay put.
    for (int n = 1; n <= 5; ++n)
        setParam ("hexa_stepact" + juce::String (n), 0.5f);

    setParam ("hexa_centerstepact1", 0.5f);

    auto& slider = panel.stepAction;
    const auto row = slider.getRow();
    // Five pixels beyond the bars on either side, so the weights must clamp to exactly 1 and 0.
    const auto top = (float) row.rowTop - 5.0f, bottom = (float) slider.getBar (0).getBottom() + 5.0f;
    // Pressed beside the bars (on a label): nothing yet; the sweep picks up the bar under the pointer.
    const juce::Point<float> start (2.0f, 230.0f);
    slider.mouseDown (kitMouseEvent (slider, start));
    EXPECT_FLOAT_EQ (param ("hexa_stepact1"), 0.5f);

    // One height per bar. The fourth is 88 of the bar's 176 pixels down, hence about 0.5. The last
    // leaves bar 5 at 0, so that the later drag beyond it has something to change.
    const float heights[] = { top, bottom, top, (float) row.rowTop + 88.0f, bottom };

    for (int i = 0; i < 5; ++i)
    {
        const auto x = (float) slider.getBar (i).getBounds().getCentreX();
        // Each drag carries the original press position, so the whole sweep is one gesture; the
        // bar is found from the current x.
        slider.mouseDrag (kitMouseEvent (slider, { x, heights[i] }, juce::ModifierKeys::leftButtonModifier, start));
    }

    // Beyond the last bar the last bar keeps following.
    slider.mouseDrag (kitMouseEvent (slider, { 300.0f, top }, juce::ModifierKeys::leftButtonModifier, start));
    slider.mouseUp (kitMouseEvent (slider, { 300.0f, top }, {}, start));

    EXPECT_FLOAT_EQ (param ("hexa_stepact1"), 1.0f);
    EXPECT_FLOAT_EQ (param ("hexa_stepact2"), 0.0f);
    EXPECT_FLOAT_EQ (param ("hexa_stepact3"), 1.0f);
    EXPECT_NEAR (param ("hexa_stepact4"), 0.5f, 0.02f);
    // The sweep had set this bar to 0; the 1 comes from the drag at x = 300, well outside the
    // slider's 165 pixels.
    EXPECT_FLOAT_EQ (param ("hexa_stepact5"), 1.0f);

    // Nothing else moved.
    EXPECT_FLOAT_EQ (param ("hexa_centerstepact1"), 0.5f);
}

TEST_F (HexaPanelFixture, RandomButtonRandomisesOrClearsThroughTheHost)
{
    auto editor = openEditor();
    editor->addAndMakeVisible (panel);

    for (int n = 1; n <= 7; ++n)
    {
        // Twelve lies outside the 0 to 11 that randomising may produce, so a pitch left untouched
        // would fail the check.
        setParam ("hexa_pitch" + juce::String (n), 12.0f);
        setParam ("hexa_pitch" + juce::String (n) + "_modsrc1", 4.0f);
        setParam ("hexa_pitch" + juce::String (n) + "_moddep2", 0.5f);
    }

    auto& button = panel.hexagon.getRandomButton();
    EXPECT_EQ (button.getTooltip(), "Left-click = randomize pitch values.  Right-click = initialize pitch values");
    // Sets the global modifier state as well as the event's own, so the button sees the same click
    // whichever it asks, and restores it afterwards so that later tests are not affected.
    const auto press = [&button] (juce::ModifierKeys mods)
    {
        const auto saved = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = mods;
        button.mouseDown (kitMouseEvent (button, { 5.0f, 5.0f }, mods));
        juce::ModifierKeys::currentModifiers = saved;
    };

    press (juce::ModifierKeys::leftButtonModifier);

    for (int n = 1; n <= 7; ++n)
    {
        const auto id = "hexa_pitch" + juce::String (n);
        EXPECT_GE (param (id), 0.0f);
        EXPECT_LE (param (id), 11.0f);
        // Randomising touches the pitch alone; source and depth keep the values set above.
        EXPECT_EQ (param (id + "_modsrc1"), 4.0f);
        EXPECT_EQ (param (id + "_moddep2"), 0.5f);
        EXPECT_EQ ((float) panel.hexagon.getKnob (n - 1).getMainKnob().getValue(), param (id));
    }

    // A right click goes further than a left one: it resets the modulation sources and depths
    // along with the pitches.
    press (rightClick);

    for (int n = 1; n <= 7; ++n)
        for (const auto* suffix : { "", "_modsrc1", "_moddep1", "_modsrc2", "_moddep2" })
            EXPECT_EQ (param ("hexa_pitch" + juce::String (n) + suffix), 0.0f) << n << suffix;

    EXPECT_EQ (pitchText (0), "C");
    // Takes the fixture's panel out before the local editor is destroyed.
    editor->removeChildComponent (&panel);
}

TEST_F (HexaPanelFixture, RandomButtonOutsideAnEditorDoesNothing)
{
    setParam ("hexa_pitch3", 7.0f);
    const auto saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = rightClick;
    // A right click is used because its result would be a certain 0, whereas a random pitch could
    // happen to be 7 again.
    panel.hexagon.getRandomButton().mouseDown (kitMouseEvent (panel.hexagon.getRandomButton(), { 5.0f, 5.0f }, rightClick));
    juce::ModifierKeys::currentModifiers = saved;
    EXPECT_EQ (param ("hexa_pitch3"), 7.0f);
}

TEST_F (HexaPanelFixture, ColoursComeFromTheScheme)
{
    const SpinLockedShared<ThemePalette> palette;
    panel.schemeIndex = 0;
    // The scheme index takes effect with this call, so it is set first.
    panel.applyColourScheme();
    // The expected colour is read from the palette itself, so the test holds when a theme's
    // colours change.
    const auto background = (*palette)[9];
    EXPECT_EQ (panel.getBackgroundColour(), background);
    EXPECT_EQ (panel.stepAction.getBackgroundColour(), background);
    EXPECT_EQ (panel.hexagon.getRandomButton().findColour (juce::TextButton::buttonColourId), background);
    EXPECT_EQ (panel.hexagon.getKnob (3).getMainKnob().findColour (juce::Slider::backgroundColourId), juce::Colours::transparentBlack);

    // Left of the boxes the panel's own background shows.
    EXPECT_EQ (pixelOf (panel, 2, 380), background);
}
