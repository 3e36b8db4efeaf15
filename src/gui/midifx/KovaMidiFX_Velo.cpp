/*
 * Runs the velocity panel: a drawn curve over a grid, a random amount and a velocity range.
 * Samples from the point editor go to receiveCurveSamples, wait in curveSamples for a short timer,
 * and then reach the model through sendCurveToEngine. The points themselves live in the editor's
 * tree, which is what unit states and presets store. A curve coming back from a stored state
 * passes sanitisedCurve before it replaces the points. VeloShapePanel renders its grid into an
 * image at layout, so painting only has to draw that image.
 */
#include "gui/midifx/KovaMidiFX_Velo.h"

#include <cmath>

#include "core/StateBounds.h"
#include "gui/midifx/MidiFxColours.h"
#include "gui/midifx/MidiFxUnitControls.h"
#include "midifx/MidiFxVeloData.h"

namespace Controls = MidiFxUnitControls;

namespace
{
    constexpr int handOverTimer = 0;
    constexpr int maxCurvePoints = 1024;
    const juce::Identifier curveType { "velocurve" };
}

VeloShapePanel::VeloShapePanel (juce::ValueTree curveTree, juce::UndoManager* undoManager)
    : pointEditor (curveTree, undoManager)
{
    addAndMakeVisible (pointEditor);
    setOpaque (true);
}

void VeloShapePanel::resized()
{
    // Must come first, as it computes the innerArea that the editor is placed in.
    layoutChildren();
    pointEditor.setBounds (innerArea);
}

void VeloShapePanel::layoutChildren()
{
    const auto w = (double) getWidth(), h = (double) getHeight();
    const auto fx = (double) 0.035f, fy = (double) 0.03f;
    gridLineThickness = 0.5f;
    innerArea = { juce::roundToIntAccurate (fx * w), juce::roundToIntAccurate (fy * h),
                  juce::roundToIntAccurate (juce::jmax (0.0, w - 2.0 * fx * w)),
                  juce::roundToIntAccurate (juce::jmax (0.0, h - 2.0 * fy * h)) };

    // Quarters are truncated to whole pixels: a panel of 200 by 200 has an innerArea at x 7 of
    // width 186, so qx is 46 and the inner lines fall at 53, 99 and 145. The outer rectangle uses
    // the true area and so ends at 193.
    const auto qx = juce::jmax (0, (int) (0.25f * (float) innerArea.getWidth()));
    const auto qy = juce::jmax (0, (int) (0.25f * (float) innerArea.getHeight()));

    for (int k = 0; k < 5; ++k)
    {
        gridX[(size_t) k] = (float) (innerArea.getX() + k * qx);
        gridY[(size_t) k] = (float) (innerArea.getY() + k * qy);
    }

    const auto area = innerArea.toFloat();
    majorGridPath.clear();
    majorGridPath.addRectangle (area);

    for (int k = 1; k <= 3; ++k)
    {
        majorGridPath.addLineSegment ({ gridX[(size_t) k], area.getY(), gridX[(size_t) k], area.getBottom() }, 0.5f);
        majorGridPath.addLineSegment ({ area.getX(), gridY[(size_t) k], area.getRight(), gridY[(size_t) k] }, 0.5f);
    }

    minorGridPath.clear();
    minorGridPath.addRectangle ((float) (fx * w), (float) (fy * h), (float) juce::jmax (0.0, w - 2.0 * fx * w),
                                (float) juce::jmax (0.0, h - 2.0 * fy * h));

    // Three lines inside each quarter; the fourth step would land on a major line. With qx 46 the
    // step is 11.5, so the first quarter from 7 has lines at 18.5, 30 and 41.5.
    for (int k = 0; k < 4; ++k)
        for (int j = 1; j <= 3; ++j)
        {
            const auto x = gridX[(size_t) k] + (float) j * juce::jmax (0.0f, 0.25f * (float) qx);
            const auto y = gridY[(size_t) k] + (float) j * juce::jmax (0.0f, 0.25f * (float) qy);
            minorGridPath.addLineSegment ({ x, area.getY(), x, area.getBottom() }, 0.5f);
            minorGridPath.addLineSegment ({ area.getX(), y, area.getRight(), y }, 0.5f);
        }

    const auto& p = *themePalette;
    // An image needs at least one pixel each way, while a component may still have size zero at
    // its first layout.
    juce::Image image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    {
        juce::Graphics g (image);
        g.fillAll (p[111]);
        g.setColour (MidiFxColours::darkened (p[111], 0.5555556f));
        g.fillRect (innerArea);
        const juce::PathStrokeType stroke (gridLineThickness, juce::PathStrokeType::beveled, juce::PathStrokeType::butt);
        const auto line = MidiFxColours::lightened (p[111], 0.22222222f);
        g.setColour (line.withAlpha ((juce::uint8) 0x19));
        g.strokePath (minorGridPath, stroke);
        g.setColour (line.withAlpha ((juce::uint8) 0x33));
        g.strokePath (majorGridPath, stroke);
    }

    // The drawing above is done on a local image without the lock. Only the swap is locked, and it
    // shares the pixels rather than copying them, so paint hardly has to wait.
    const juce::ScopedLock sl (imageLock);
    gridImage = image;
}

void VeloShapePanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (imageLock);
    // Fills the area even when there is no image yet, as an opaque component must cover all of its
    // bounds.
    g.fillAll ((*themePalette)[111]);

    if (gridImage.isValid())
        g.drawImage (gridImage, getLocalBounds().toFloat());
}

// Hides only the editor, so a unit that is switched off still shows the bare grid.
void VeloShapePanel::enablementChanged()
{
    pointEditor.setVisible (isEnabled());
}

//==============================================================================
KovaMidiFX_Velo::KovaMidiFX_Velo (const juce::ValueTree& curveTree, juce::UndoManager* um, MidiFxVeloData& data)
    : shapePanel (curveTree, um), veloModel (data), undoManager (um)
{
    curveSamples.insertMultiple (0, 0.0f, MidiFxVeloData::curveSize);
    setUnitIdentity (MidiFxUnitType::Velocity, "Velocity", 0.345, &data);
    shapePanel.getPointEditor().onCurveSampled = [this] (const juce::Array<float>& samples) { receiveCurveSamples (samples); };
    const auto& p = *themePalette;

    addAndMakeVisible (shapePanel);
    addAndMakeVisible (rndLabel);
    Controls::styleLabel (rndLabel, *labelLaf, "Rnd", juce::Justification::centred, p[112],
                          MidiFxColours::lightened (p[111], 0.43478262f));

    addAndMakeVisible (rndBox);
    Controls::styleNumbBox (rndBox, p);
    addAndMakeVisible (rangeLabel);
    Controls::styleLabel (rangeLabel, *labelLaf, "Target Velo Range:", juce::Justification::centredLeft, p[112],
                          MidiFxColours::darkened (p[90], 0.7407407f));

    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (rangeLabels[(size_t) i]);
        Controls::styleLabel (rangeLabels[(size_t) i], *labelLaf, i == 0 ? "Hi" : "Lo", juce::Justification::centred,
                              p[112], p[90]);
        addAndMakeVisible (rangeBoxes[(size_t) i]);
        Controls::styleNumbBox (rangeBoxes[(size_t) i], p);
    }

    Controls::setFreeRange (rndBox.getNumberBox(), 0.0, 1.0, 0.0, 0.0);
    Controls::setFreeRange (rangeBoxes[0].getNumberBox(), 0.0, 1.0, 0.0, 1.0);
    Controls::setFreeRange (rangeBoxes[1].getNumberBox(), 0.0, 1.0, 0.0, 0.0);
    rangeBoxes[0].getNumberBox().setValue (1.0, juce::dontSendNotification);
    installTexts();
    setOpaque (true);
}

// A running timer means that samples have arrived but have not been handed over, because
// sendCurveToEngine stops it each time.
KovaMidiFX_Velo::~KovaMidiFX_Velo()
{
    // The state already holds the last edit; the engine must not keep the curve before it.
    if (isTimerRunning (handOverTimer))
        sendCurveToEngine();

    for (auto* label : { &rndLabel, &rangeLabel, &rangeLabels[0], &rangeLabels[1] })
        label->setLookAndFeel (nullptr);
}

void KovaMidiFX_Velo::installTexts()
{
    rndBox.getNumberBox().textFromValueFunction = [] (double x) { return juce::String ((int) std::floor (x * 100.0)) + "%"; };

    for (auto& box : rangeBoxes)
        box.getNumberBox().textFromValueFunction = [] (double x) { return juce::String ((int) std::floor (x * 127.9)); };
}

void KovaMidiFX_Velo::attachVeloUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_vel_onoff");
    rndBox.attachModulatableNumbBox (state, "fx_vel_rnd");
    rangeBoxes[0].attachModulatableNumbBox (state, "fx_vel_rnghi");
    rangeBoxes[1].attachModulatableNumbBox (state, "fx_vel_rnglo");
    installTexts();
}

void KovaMidiFX_Velo::receiveCurveSamples (const juce::Array<float>& samples)
{
    if (&samples != &curveSamples)
        curveSamples = samples;

    // Starting a running timer begins its wait again, so a burst of edits ends in one hand-over:
    // samples at 0, 6 and 12 ms are sent once, at about 22 ms.
    startTimer (handOverTimer, 10);
}

void KovaMidiFX_Velo::sendCurveToEngine()
{
    // JUCE timers repeat until stopped; without this the same curve would be sent every 10 ms.
    stopTimer (handOverTimer);
    veloModel.handOverCurve (curveSamples);
}

void KovaMidiFX_Velo::timerCallback (int timerID)
{
    if (timerID == handOverTimer)
        sendCurveToEngine();
}

void KovaMidiFX_Velo::resetUnit()
{
    resetHeader();
    rndBox.resetModulation (0.0);
    rangeBoxes[0].resetModulation (1.0);
    rangeBoxes[1].resetModulation (0.0);
    shapePanel.getPointEditor().updatePointsFromTree();
}

// Returns a fresh copy or an invalid tree, never part of a curve. A wrong type, fewer than 2 or
// more than 1024 points, or one point with a bad name or an unreadable coordinate rejects the
// whole. Coordinates out of range are limited instead, 1.2 to 1.0. Only three properties are
// copied, so other content is dropped; the order of the points is kept.
juce::ValueTree KovaMidiFX_Velo::sanitisedCurve (const juce::ValueTree& curve)
{
    const auto n = curve.getNumChildren();

    if (! curve.hasType (curveType) || n < 2 || n > maxCurvePoints)
        return {};

    juce::ValueTree copy (curveType);

    for (int i = 0; i < n; ++i)
    {
        const auto child = curve.getChild (i);
        double x = 0.0, y = 0.0;

        if (! child.getType().toString().startsWith ("point") || ! Controls::readFinite (child, "xfactor", x)
            || ! Controls::readFinite (child, "yfactor", y))
            return {};

        juce::ValueTree point (child.getType());
        point.setProperty ("xfactor", juce::jlimit (0.0, 1.0, x), nullptr);
        point.setProperty ("yfactor", juce::jlimit (0.0, 1.0, y), nullptr);
        // A missing flag counts as set, since the default true turns into the text "1". The text
        // "true" has the integer value 0 and needs the second test; "0" and "false" both give
        // false.
        point.setProperty ("breakflag", child.getProperty ("breakflag", true).toString().getIntValue() != 0
                                            || child.getProperty ("breakflag").toString() == "true", nullptr);
        copy.appendChild (point, nullptr);
    }

    return copy;
}

void KovaMidiFX_Velo::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);
    Controls::readNumbBox (rndBox, unitTree, "fx_vel_rnd");
    Controls::readNumbBox (rangeBoxes[0], unitTree, "fx_vel_rnghi");
    Controls::readNumbBox (rangeBoxes[1], unitTree, "fx_vel_rnglo");

    // Without a usable curve the editor keeps its present points, though the header and the boxes
    // have already been read.
    const auto curve = sanitisedCurve (unitTree.getChildWithName (curveType));

    if (! curve.isValid())
        return;

    auto& editor = shapePanel.getPointEditor();

    // Opens a new undo step, so undoing the load does not also take back the edit before it.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    // Replaces the content but keeps the tree object, so whoever else holds or listens to
    // pointsTree stays connected. The editor loads its points only after that, from the new
    // content.
    editor.pointsTree.copyPropertiesAndChildrenFrom (curve, undoManager);
    editor.loadControlPoints();
}

void KovaMidiFX_Velo::writeUnitState (juce::ValueTree& parent)
{
    auto tree = makeUnitTree (veloModel);
    // A ValueTree node can have only one parent, so a copy goes into the state and the live tree
    // stays where it is.
    tree.appendChild (shapePanel.getPointEditor().pointsTree.createCopy(), nullptr);
    parent.appendChild (tree, nullptr);
}

juce::XmlElement KovaMidiFX_Velo::createUnitPresetXml (const juce::String& presetName)
{
    auto xml = KovaMidiFxPanelBase::createUnitPresetXml (presetName);

    // The parent element takes ownership of the raw pointer, hence release. If no XML comes back,
    // the preset is written without a curve.
    if (auto curve = shapePanel.getPointEditor().pointsTree.createXml())
        xml.addChildElement (curve.release());

    return xml;
}

KovaXmlNames KovaMidiFX_Velo::unitPresetNames()
{
    // The curve holds as many points as were drawn, "point" + their number from 1.
    auto names = KovaMidiFxPanelBase::unitPresetNames();
    names.addNumbered ("point", 1, StateBounds::maxEnvelopePoints);
    return names;
}

void KovaMidiFX_Velo::setUnitEnabled (bool on)
{
    shapePanel.setEnabled (on);
    shapePanel.repaint();

    for (auto* box : { &rangeBoxes[0], &rangeBoxes[1], &rndBox })
        box->setEnabled (on);
}

void KovaMidiFX_Velo::paint (juce::Graphics& g)
{
    paintWithPlate (g, framePath);
}

void KovaMidiFX_Velo::resized()
{
    layoutHeader();
    framePath.clear();

    if (isMinimised())
        return;

    const auto R = bodyArea;
    const auto W = getWidth();
    const auto H = (float) getHeight();
    auto trunc = [] (float x) { return (int) x; };

    // The width comes from the shorter side of the body, so in a wide body the panel is about
    // square and leaves the rest to the controls.
    const auto d = juce::jmin (R.getWidth(), R.getHeight());
    const auto m = juce::jmax (2, trunc (0.03f * (float) R.getHeight()));
    shapePanel.setBounds (R.getX() + 1, R.getY() + m, juce::jmax (0, d - 2 * m), juce::jmax (0, R.getHeight() - 2 * m));
    const auto S = shapePanel.getRight();

    // Divides what is right of the shape panel. With W 400 and S 150, A is 4, the labels start at
    // 154 with width 58, and after a gap of 18 the boxes cover 230 to 394.
    const auto A = juce::jmax (2, trunc (0.012f * (float) W));
    const auto E = S + A;
    const auto x1 = juce::jmin (W - A - 2, E);
    const auto w1 = juce::jmax (0, W - A - 2 - E);
    const auto h1 = juce::jmax (0, trunc (0.125f * H));
    // Each share is truncated by itself: H 205 gives 30 + 8 + 14 = 52, while a single factor of
    // 0.26 would give 53. Merging the terms would move the rows.
    const auto y1 = trunc (0.15f * H) + trunc (0.04f * H) + trunc (0.07f * H);
    const auto lw = juce::jmin (w1, trunc (0.245f * (float) w1));
    const auto g = trunc (0.1f * (float) (w1 - lw));
    const auto x2 = x1 + lw + g;
    const auto bw = juce::jmax (0, w1 - lw - g);
    const auto L = y1 + h1 + trunc (0.1f * H);
    const auto N = juce::jmax (0, trunc (0.105f * H));
    const auto y2 = L + N + trunc (0.065f * H);
    const auto y3 = y2 + h1 + trunc (0.05f * H);

    const auto labelX = juce::jmin (W - A, E);
    rndLabel.setBounds (x1, y1, lw, h1);
    rndBox.setBounds (x2, y1, bw, h1);
    // The label takes the rest of its row at every layout, so a relayout never moves it.
    rangeLabel.setBounds (labelX, L, juce::jmax (0, W - A - labelX), N);
    rangeLabels[0].setBounds (x1, y2, lw, h1);
    rangeBoxes[0].setBounds (x2, y2, bw, h1);
    rangeLabels[1].setBounds (x1, y3, lw, h1);
    rangeBoxes[1].setBounds (x2, y3, bw, h1);

    const auto B = x2 + bw;
    const auto left = (float) juce::jmin (B, S), width = (float) juce::jmax (0, B - S);
    auto frame = [&] (int top, int bottom)
    {
        framePath.addRoundedRectangle (left, (float) juce::jmin (top, bottom), width, (float) juce::jmax (0, bottom - top), 2.0f);
    };

    // At H 205 this frame runs from 90 to 203 around the range rows, and the one below from 46 to
    // 83 around the random row, which leaves 7 pixels between them.
    frame (L - trunc (0.35f * (float) N), y3 + h1 + trunc (0.5f * (float) h1));
    const auto k = trunc (0.27f * (float) h1);
    frame (y1 - k, y1 + h1 + k);
}
