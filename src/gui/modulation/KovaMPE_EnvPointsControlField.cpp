/*
 * Edits an envelope as draggable points, draws the curve through them and samples it into a table
 * for the record. Points keep their place as fractions of the field's size; resized() turns these
 * into pixel bounds, and the curve is built from the bounds in order of their centres. An edit
 * ends in pointsChanged(), which starts the sampling timer; sampling hands the table over and
 * starts the storing timer, which asks the enclosing panel to store the state. The table is handed
 * over only while the first child of the record's tree is the one this field last noted.
 */
#include "gui/modulation/KovaMPE_EnvPointsControlField.h"

#include "gui/modulation/KovaMod2_MpePanel.h"
#include "modulation/MpeEnvParams.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
    /** The field's size in the default window: the table of a field that has not been laid out
        yet (its window never opened) is sampled at this size. */
    constexpr int referenceWidth = 492, referenceHeight = 137;
    constexpr int minimumSampledSize = 16;

    constexpr int samplingTimer = 0, storingTimer = 1;
    constexpr int samplingDelayMs = 100, storingDelayMs = 200;

    // Truncates: the reference height 137 gives 15 px, from 15.755.
    int pointSizeFor (int h) { return (int) (0.115f * (float) h); }

    /** A factor read from text: a number that is not finite reads 0, and the rest is limited so
        that the pixel arithmetic cannot overflow. */
    float readFactor (const juce::XmlElement& e, const char* name)
    {
        // The finite test has to come before the limits: NaN compares false with both of them, so
        // jlimit would let it through.
        const auto v = e.getStringAttribute (name).getDoubleValue();
        const auto f = std::isfinite (v) ? v : 0.0;
        return (float) juce::jlimit ((double) KovaMPE_EnvPointsControlField::minFactor,
                                     (double) KovaMPE_EnvPointsControlField::maxFactor, f);
    }

    // Whole pixels only: x 10 and width 15 give 17, not 17.5. Sorting and the end of the curve
    // both use this value.
    int integerCentreX (const juce::Rectangle<int>& r) { return r.getX() + r.getWidth() / 2; }

    /** Where the segment crosses the vertical line at x (end points included), if it does. */
    std::optional<float> heightAt (const juce::Line<float>& s, float x)
    {
        const auto x1 = (double) s.getStartX(), x2 = (double) s.getEndX();
        const auto y1 = (double) s.getStartY(), y2 = (double) s.getEndY();

        if ((double) x < juce::jmin (x1, x2) || (double) x > juce::jmax (x1, x2))
            return {};

        // A vertical segment would divide by zero below, so its start height stands for it.
        if (x1 == x2)
            return (float) y1;

        // Linear interpolation: from (0, 100) to (50, 0), x 20 gives 100 + 20 * -100 / 50 = 60.
        return (float) (y1 + ((double) x - x1) * (y2 - y1) / (x2 - x1));
    }
}

//==============================================================================
EnvControlPoint::EnvControlPoint()
{
    setMouseCursor (juce::MouseCursor::NoCursor);
}

void EnvControlPoint::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void EnvControlPoint::mouseExit (const juce::MouseEvent&)
{
    hovered = isMouseOver();

    if (! isMouseOverOrDragging())
        repaint();
}

void EnvControlPoint::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // The field looks for the point under the mouse and may remove this very one, so nothing
        // here may touch the point after the call.
        if (auto* f = field())
            f->mouseDown (e.getEventRelativeTo (f));

        return;
    }

    dragger.startDraggingComponent (this, e);
}

void EnvControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    // A right press never started the dragger, so its drag must not move the point.
    if (! e.mods.isRightButtonDown())
        dragger.dragComponent (this, e, &constrainer);
}

void EnvControlPoint::mouseUp (const juce::MouseEvent& e)
{
    // A drag has moved only the bounds so far; the field's mouseUp() turns them into the factors
    // that are stored.
    if (auto* f = field())
        f->mouseUp (e.getEventRelativeTo (f));
}

void EnvControlPoint::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* f = field())
        f->mouseDoubleClick (e.getEventRelativeTo (f));
}

void EnvControlPoint::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    area = { 1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f) };

    cross.clear();
    cross.startNewSubPath (area.getX(), area.getCentreY());
    cross.lineTo (area.getRight(), area.getCentreY());
    cross.startNewSubPath (area.getCentreX(), area.getY());
    cross.lineTo (area.getCentreX(), area.getBottom());

    // At least 60 % of the point stays inside the field: of 15 px, 9 remain and 6 may hang over
    // the edge. As this is more than half, the centre, from which the factors are derived, stays
    // inside too.
    const auto vertical = juce::roundToInt (0.6f * h), horizontal = juce::roundToInt (0.6f * w);
    constrainer.setMinimumOnscreenAmounts (vertical, horizontal, vertical, horizontal);
}

void EnvControlPoint::paint (juce::Graphics& g)
{
    const auto thin = juce::jmax (0.12f * area.getWidth(), 1.0f);

    if (breakflag)
    {
        if (! isHovered())
        {
            g.setColour (colour);
            g.fillEllipse (area);
            g.setColour ((*palette)[5]);
            g.drawEllipse (area, juce::jmax (0.15f * area.getWidth(), 1.0f));
            return;
        }

        g.setColour (colour);
        // Reducing by a quarter on every side halves the disc under the mouse: 13 px become 6.5,
        // inside a ring of the full size.
        g.fillEllipse (area.reduced (area.getWidth() * 0.25f));
        g.setColour (colour.brighter (0.7f).withAlpha ((juce::uint8) 0xcc));
        g.drawEllipse (area, thin);
        return;
    }

    g.setColour (colour);
    g.strokePath (cross, juce::PathStrokeType (thin, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (isHovered())
    {
        g.setColour (colour.brighter (0.3f).withAlpha ((juce::uint8) 0xcc));
        g.drawEllipse (area, thin);
    }
}

//==============================================================================
KovaMPE_EnvPointsControlField::KovaMPE_EnvPointsControlField (MpeEnvParams* unitRecord)
    : record (unitRecord)
{
    // A ValueTree is a handle to shared data, so writing through this copy changes the record's
    // own tree.
    if (record != nullptr)
        tree = record->pointsTree;

    std::unique_ptr<juce::XmlElement> xml;

    if (record != nullptr)
    {
        const juce::ScopedLock sl (record->lock);

        if (tree.getNumChildren() > 0)
            xml = tree.createXml();
    }

    if (xml != nullptr)
    {
        loadPoints (*xml);
    }
    else
    {
        appendPoint ({});
        storeInitialPoint();
    }

    setOpaque (true);
    setBufferedToImage (true);
}

KovaMPE_EnvPointsControlField::~KovaMPE_EnvPointsControlField()
{
    // Timers stop before anything else goes, so no callback reaches a field that is being
    // destroyed; the points then drop their listener for the same reason.
    stopTimer (samplingTimer);
    stopTimer (storingTimer);

    for (auto* p : points)
        p->removeComponentListener (this);
}

//==============================================================================
std::vector<KovaMPE_EnvPointsControlField::PointData> KovaMPE_EnvPointsControlField::readPoints (const juce::XmlElement& xml)
{
    std::vector<PointData> read;

    // Children are taken in document order whatever their tag is, and those after the first
    // maxPoints are left unread.
    for (auto* child : xml.getChildIterator())
    {
        if ((int) read.size() >= maxPoints)
            break;

        // "true" is no integer: it reads 0, a curve point.
        read.push_back ({ readFactor (*child, "xfactor"), readFactor (*child, "yfactor"),
                          child->getStringAttribute ("breakflag").getIntValue() != 0 });
    }

    // Drawing needs a first point: an envelope without points gets the initial one.
    if (read.empty())
        read.push_back ({});

    return read;
}

void KovaMPE_EnvPointsControlField::loadPointsFromXml (const juce::XmlElement* xml)
{
    if (xml == nullptr)
        return;

    loadPoints (*xml);

    // Keep the stored tree to what the editor shows (a capped or emptied list).
    if (getNumPoints() != xml->getNumChildElements())
        writePointsToTree();

    pointsChanged();
}

void KovaMPE_EnvPointsControlField::loadPoints (const juce::XmlElement& xml)
{
    const auto read = readPoints (xml);

    {
        // Lock order: listLock outside, the record's lock inside, as in resetToInitEnvelope(). The
        // constructor and reloadFromRecord() therefore release the record's lock after copying its
        // tree to XML and before they call this.
        const juce::ScopedLock sl (listLock);
        const auto loaded = juce::ValueTree::fromXml (xml);

        if (record != nullptr)
        {
            const juce::ScopedLock recordLock (record->lock);
            tree.copyPropertiesAndChildrenFrom (loaded, nullptr);
            // Copying replaces the children with new nodes, and ValueTree compares nodes by
            // identity, not content. Without noting the new first child, recordStillOurs() would
            // refuse the next table.
            pointsOfRecord = tree.getChild (0);
        }

        replacePoints (read);
        unstoredEdits = false;
    }

    // The new points have empty bounds until a layout places them from their factors.
    resized();
}

void KovaMPE_EnvPointsControlField::reloadFromRecord()
{
    if (record == nullptr)
        return;

    std::unique_ptr<juce::XmlElement> xml;

    {
        const juce::ScopedLock sl (record->lock);

        if (record->pointsTree.isValid())
            xml = record->pointsTree.createXml();
    }

    // The record's table came with its points (a restored state keeps the table it saved), so
    // only drawing the curve samples it again, as after any other repaint.
    if (xml != nullptr)
    {
        loadPoints (*xml);
        repaint();
    }
}

void KovaMPE_EnvPointsControlField::resetToInitEnvelope()
{
    {
        const juce::ScopedLock sl (listLock);
        replacePoints ({ PointData {} });
        // Adopts whatever first child the tree has now, so the table of the reset envelope is
        // accepted even if the record's points were replaced since the last load.
        notePointsOfRecord();
    }

    resized();
    presetName = "init*";
    pointsChanged();
}

void KovaMPE_EnvPointsControlField::randomizePoints()
{
    {
        const juce::ScopedLock sl (listLock);
        random.setSeedRandomly();

        // Gives 2 to 11 break points and 1 to as many curve points. Draws of 5 and 8 make 5 + 5
        // points; draws of 0 and 0 make 2 + 1. The order in which they are made does not matter,
        // as the curve sorts them by position.
        const auto b = juce::jmax (2, random.nextInt (12));
        const auto c = random.nextInt (12);
        const auto curves = c == 0 ? 1 : juce::jmin (b, c);

        std::vector<PointData> made;

        for (int i = 0; i < b + curves; ++i)
        {
            PointData p;
            p.breakflag = i < b;
            p.x = random.nextFloat();
            p.y = random.nextFloat();
            made.push_back (p);
        }

        replacePoints (made);
    }

    resized();
    pointsChanged();
}

void KovaMPE_EnvPointsControlField::shiftPoints (bool left)
{
    {
        const juce::ScopedLock sl (listLock);

        for (auto* p : points)
        {
            // Points pushed over one side come back at the other: going left, x 0.005 becomes
            // -0.005 and then 0.995. A point that lands exactly on 0 or 1 stays there. The height
            // is kept just off both edges.
            const auto y = juce::jlimit (0.00001f, 0.9999f, p->yfactor);
            auto x = p->xfactor + (left ? -0.01f : 0.01f);

            if (left && x < 0.0f)
                x += 1.0f;

            if (! left && x > 1.0f)
                x -= 1.0f;

            p->xfactor = juce::jlimit (0.0f, 1.0f, x);
            p->yfactor = y;
        }
    }

    // A laid-out field is drawn and sampled from the points' bounds, not their factors, so the
    // points have to be placed before the change is announced.
    resized();
    pointsChanged();
}

// The callers hold listLock and call resized() afterwards. Listeners go first, so that deleting
// the old points does not call back into the field.
void KovaMPE_EnvPointsControlField::replacePoints (const std::vector<PointData>& data)
{
    for (auto* p : points)
        p->removeComponentListener (this);

    points.clear();

    for (const auto& d : data)
        appendPoint (d);
}

EnvControlPoint& KovaMPE_EnvPointsControlField::appendPoint (const PointData& d)
{
    auto* p = points.add (new EnvControlPoint());
    p->xfactor = d.x;
    p->yfactor = d.y;
    p->breakflag = d.breakflag;
    p->colour = getBaseColour();
    addAndMakeVisible (p);
    p->setMouseCursor (juce::MouseCursor::NoCursor);
    // The point has no bounds yet: addPointAt() sets them itself, the other callers leave it to
    // resized().
    p->addComponentListener (this);
    p->repaint();
    return *p;
}

//==============================================================================
juce::ValueTree KovaMPE_EnvPointsControlField::createPointsTree() const
{
    juce::ValueTree written (tree.isValid() ? tree.getType() : juce::Identifier ("mpe1"));
    int k = 1;

    // Children are numbered from 1 in the array's present order. They carry the factors, so a drag
    // still under way is not in them before its mouseUp().
    for (auto* p : points)
    {
        juce::ValueTree child (MpeEnvParams::pointType (k++));
        child.setProperty (MpeEnvParams::xFactorKey, (double) p->xfactor, nullptr);
        child.setProperty (MpeEnvParams::yFactorKey, (double) p->yfactor, nullptr);
        child.setProperty (MpeEnvParams::breakFlagKey, p->breakflag, nullptr);
        written.appendChild (child, nullptr);
    }

    return written;
}

void KovaMPE_EnvPointsControlField::writePointsToTree (const juce::NamedValueSet& extraProperties)
{
    auto written = createPointsTree();

    // The copy below replaces the properties of the target as well as its children, so whatever is
    // to survive has to be passed in here.
    for (const auto& property : extraProperties)
        written.setProperty (property.name, property.value, nullptr);

    if (record == nullptr)
    {
        tree.copyPropertiesAndChildrenFrom (written, nullptr);
        unstoredEdits = false;
        return;
    }

    const juce::ScopedLock sl (record->lock);

    // If the record's points were replaced since they were last noted, they win: nothing is
    // written and unstoredEdits stays set.
    if (recordStillOurs())
    {
        tree.copyPropertiesAndChildrenFrom (written, nullptr);
        pointsOfRecord = tree.getChild (0);
        unstoredEdits = false;
    }
}

std::unique_ptr<juce::XmlElement> KovaMPE_EnvPointsControlField::createPresetXml (const juce::String& name)
{
    // Made from the points shown, never through the record's tree: rewriting that tree would drop
    // the preset name and path the panel stores beside the points, and a save, a copy or a name
    // set made from a document must leave the state as it is.
    auto xml = createPointsTree().createXml();
    xml->setAttribute (MpeEnvParams::presetNameKey, name);
    return xml;
}

juce::String KovaMPE_EnvPointsControlField::presetXmlText (const juce::String& name)
{
    return createPresetXml (name)->toString();
}

void KovaMPE_EnvPointsControlField::storeInitialPoint()
{
    if (record == nullptr || ! tree.isValid())
        return;

    // The field shows and samples this point already, so storing it changes nothing heard; it
    // goes in beside what the tree names (a preset name, a path), which stays as it is, and only
    // while the tree is still empty: points a restore brought in meanwhile are kept.
    const juce::ScopedLock sl (record->lock);

    if (tree.getNumChildren() > 0)
        return;

    juce::NamedValueSet kept;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        kept.set (tree.getPropertyName (i), tree.getProperty (tree.getPropertyName (i)));

    // This takes the record's lock a second time, which a juce::CriticalSection allows on the same
    // thread. getChild (0) of the empty tree is an invalid tree, which matches a pointsOfRecord
    // not yet set, so the write goes through.
    writePointsToTree (kept);
}

void KovaMPE_EnvPointsControlField::notePointsOfRecord()
{
    if (record != nullptr)
    {
        const juce::ScopedLock sl (record->lock);
        pointsOfRecord = tree.getChild (0);
    }
}

//==============================================================================
juce::Rectangle<int> KovaMPE_EnvPointsControlField::boundsFor (float xfactor, float yfactor, int w, int h, int s)
{
    // Both products are truncated. Factors 0.25 and 0.5 in 492 x 137 with s 15 give 123 - 7 = 116
    // and 68 - 7 = 61.
    return { (int) ((float) w * xfactor) - s / 2, (int) ((float) h * yfactor) - s / 2, s, s };
}

juce::Path KovaMPE_EnvPointsControlField::buildCurve (const std::vector<PointBox>& sorted, int w, int h)
{
    juce::Path path;

    if (sorted.empty())
        return path;

    const auto W = (float) w, H = (float) h;
    const auto& first = sorted.front().bounds;
    const auto c = first.getX();
    // The curve starts and ends at the same height ys. If the first point's left edge is at least
    // 2 px into the field, that is the bottom; otherwise the point sits at the left border and its
    // own centre height is used, starting from its left edge.
    const auto ys = c >= 2 ? H : (float) (first.getY() + first.getHeight() / 2);
    const auto x0 = c >= 2 ? 0.0f : (float) c;

    // Start and end lie outside the field at the bottom, so closing the path adds a line along the
    // bottom edge and the upright ends stay out of view.
    path.startNewSubPath (-10.0f, H);
    path.lineTo (x0, ys);

    const auto centreOf = [] (const juce::Rectangle<int>& r) { return r.toFloat().getCentre(); };

    for (size_t i = 0; i < sorted.size(); ++i)
    {
        const auto centre = centreOf (sorted[i].bounds);

        if (sorted[i].breakflag)
        {
            path.lineTo (centre);
            continue;
        }

        // A curve point is the control point of a quadratic and is not itself touched. The arc
        // ends on a following break point, or halfway to a following curve point, where the next
        // arc takes over without a kink: centres (100, 20) and (200, 60) join at (150, 40). After
        // the last point it runs to the right edge.
        juce::Point<float> end (W, ys);

        if (i + 1 < sorted.size())
        {
            const auto next = centreOf (sorted[i + 1].bounds);
            end = sorted[i + 1].breakflag ? next : (centre + next) * 0.5f;
        }

        path.quadraticTo (centre, end);
    }

    // A last point within 2 px of the right edge ends the envelope itself; otherwise the curve
    // goes on to height ys at the edge.
    if (integerCentreX (sorted.back().bounds) < w - 2)
        path.lineTo (W, ys);

    path.lineTo (W + 20.0f, H);
    return path;
}

void KovaMPE_EnvPointsControlField::sampleCurve (const juce::Path& closedCurve, int w, int h, Table& out)
{
    std::vector<juce::Line<float>> segments;

    for (juce::PathFlatteningIterator it (closedCurve, {}, 1.0f); it.next();)
        segments.emplace_back (it.x1, it.y1, it.x2, it.y2);

    // Samples are w / 1029 apart and start two steps in: at width 492 the step is about 0.478 px
    // and the first x about 0.956.
    const auto e = (float) w / 1029.0f;
    const auto scale = 1.0f / (float) juce::jmax (h, 1);
    auto x = 2.0f * e;

    for (auto& level : out)
    {
        // The first segment in path order that spans x gives the crossing height. Heights beyond
        // the field's edges clamp to the same level 1 or 0 that the edges give.
        auto y = 0.0f;

        for (const auto& s : segments)
        {
            if (const auto crossing = heightAt (s, x))
            {
                y = *crossing;
                break;
            }
        }

        // Pixel heights grow downwards, so they are turned over: in a field 137 px high, y 34.25
        // gives level 0.75 and the bottom edge gives 0.
        const auto v = juce::jlimit (0.0f, 1.0f, 1.0f - y * scale);
        level = std::isfinite (v) ? v : 0.0f;
        x += e;
    }
}

//==============================================================================
void KovaMPE_EnvPointsControlField::layoutChildren()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    pointSize = pointSizeFor (getHeight());
    strokeThickness = juce::jlimit (1.0f, 2.0f, 0.012f * H);

    majorGrid.clear();
    majorGrid.addRectangle (1.1f, 1.1f, juce::jmax (W - 2.2f, 0.0f), juce::jmax (H - 2.2f, 0.0f));

    for (int q = 1; q < 4; ++q)
    {
        majorGrid.addLineSegment ({ W * (float) q / 4.0f, 0.0f, W * (float) q / 4.0f, H }, 0.5f);
        majorGrid.addLineSegment ({ 0.0f, H * (float) q / 4.0f, W, H * (float) q / 4.0f }, 0.5f);
    }

    minorGrid.clear();

    for (int q = 0; q < 4; ++q)
    {
        // k starts at 1 because the quarter lines belong to the major grid. At width 480, q 1 and
        // k 2 give 120 + 60 = 180.
        for (int k = 1; k < 4; ++k)
        {
            const auto x = (float) q * W / 4.0f + (float) k * W / 16.0f;
            const auto y = (float) q * H / 4.0f + (float) k * H / 16.0f;
            minorGrid.addLineSegment ({ x, 0.0f, x, H }, 0.5f);
            minorGrid.addLineSegment ({ 0.0f, y, W, y }, 0.5f);
        }
    }
}

void KovaMPE_EnvPointsControlField::resized()
{
    // Has to come first: it sets the pointSize used for the bounds below.
    layoutChildren();

    {
        // Laying points out moves them but changes no point: the table stays as it is.
        const juce::ScopedValueSetter<bool> placing (placingPoints, true);

        for (auto* p : points)
            p->setBounds (boundsFor (p->xfactor, p->yfactor, getWidth(), getHeight(), pointSize));
    }

    // Drawn again at the next paint: a layout resizes the field several times, and the field
    // is often not on screen (the floating window is closed).
    gridImage = {};
}

void KovaMPE_EnvPointsControlField::renderGrid()
{
    // At least 1 px each way, since an image without size would be invalid.
    gridImage = juce::Image (juce::Image::RGB, juce::jmax (getWidth(), 1), juce::jmax (getHeight(), 1), true);
    juce::Graphics g (gridImage);
    g.fillAll (getBackgroundColour());

    const juce::PathStrokeType stroke (0.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::butt);
    g.setColour (getBaseColour().withAlpha ((juce::uint8) 25));
    g.strokePath (minorGrid, stroke);
    g.setColour (getBaseColour().withAlpha ((juce::uint8) 76));
    g.strokePath (majorGrid, stroke);
}

void KovaMPE_EnvPointsControlField::refreshColours()
{
    for (auto* p : points)
    {
        p->colour = getBaseColour();
        p->repaint();
    }

    // The grid image has the old colours drawn into it, so it must be rendered anew.
    gridImage = {};
    repaint();
}

void KovaMPE_EnvPointsControlField::sortPointsByCentre()
{
    // Only the pointers change places, so an index into points does not outlive a paint. Points
    // with the same centre column compare equal, and std::sort leaves their order open.
    if (points.size() > 1)
        std::sort (points.begin(), points.end(), [] (const EnvControlPoint* a, const EnvControlPoint* b)
                   { return integerCentreX (a->getBounds()) < integerCentreX (b->getBounds()); });
}

void KovaMPE_EnvPointsControlField::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[schemeIndex + 5]);
    g.fillAll (getBackgroundColour());

    if (! gridImage.isValid())
        renderGrid();

    g.drawImage (gridImage, getLocalBounds().toFloat());

    // currentPointBoxes() sorts its own copy. Sorting the array too decides the order in which
    // points are stored and in which the mouse methods look for a hit.
    sortPointsByCentre();
    int w = 0, h = 0;
    curvePath = buildCurve (currentPointBoxes (w, h), getWidth(), getHeight());

    const auto colour = getBaseColour().brighter (0.1f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xf3));
    g.strokePath (curvePath, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (colour.withAlpha ((juce::uint8) 0x33));
    g.fillPath (curvePath);

    samplingPath = curvePath;
    samplingPath.closeSubPath();
    // Restarting the timer puts sampling off by another 100 ms, so a field repainted steadily
    // during a drag is sampled once it pauses.
    startTimer (samplingTimer, samplingDelayMs);
}

//==============================================================================
std::vector<KovaMPE_EnvPointsControlField::PointBox> KovaMPE_EnvPointsControlField::currentPointBoxes (int& w, int& h) const
{
    std::vector<PointBox> boxes;
    // A field under 16 px either way is computed from the factors at the reference size. Otherwise
    // the real bounds count, including those of a point being dragged. The w and h returned are
    // the ones the boxes belong to, and the curve has to be built with them.
    const auto laidOut = getWidth() >= minimumSampledSize && getHeight() >= minimumSampledSize;
    w = laidOut ? getWidth() : referenceWidth;
    h = laidOut ? getHeight() : referenceHeight;
    const auto s = pointSizeFor (h);

    for (auto* p : points)
        boxes.push_back ({ laidOut ? p->getBounds() : boundsFor (p->xfactor, p->yfactor, w, h, s), p->breakflag });

    std::sort (boxes.begin(), boxes.end(), [] (const PointBox& a, const PointBox& b)
               { return integerCentreX (a.bounds) < integerCentreX (b.bounds); });
    return boxes;
}

void KovaMPE_EnvPointsControlField::pointsChanged()
{
    // Stays set until the points are written to the tree or loaded anew.
    unstoredEdits = true;
    repaint();
    // The table follows the points whether or not the field is painted (a closed window).
    startTimer (samplingTimer, samplingDelayMs);
}

bool KovaMPE_EnvPointsControlField::recordStillOurs() const
{
    // Called under the record's lock.
    return record != nullptr && tree.getChild (0) == pointsOfRecord;
}

void KovaMPE_EnvPointsControlField::sampleAndHandOver()
{
    int w = 0, h = 0;
    const auto boxes = currentPointBoxes (w, h);
    auto closed = buildCurve (boxes, w, h);
    closed.closeSubPath();
    sampleCurve (closed, w, h, table);

    if (record == nullptr)
        return;

    // Sampling is finished before the lock is taken, so the record is held just for the hand-over.
    // If its points were replaced meanwhile, the table describes the old ones and is dropped.
    const juce::ScopedLock sl (record->lock);

    if (recordStillOurs())
        record->handOverTable (table.data(), tableSize);
}

void KovaMPE_EnvPointsControlField::storeThroughPanel()
{
    // A field outside such a panel stores nothing here.
    if (auto* panel = findParentComponentOfClass<KovaMod2_MpePanel>())
        panel->storeEnvelopeState();
}

void KovaMPE_EnvPointsControlField::timerCallback (int timerId)
{
    // Both timers are stopped as they fire, so they act once per start. An edit is sampled after
    // about 100 ms and stored about 200 ms later; another edit in between restarts sampling but
    // leaves a pending store running.
    if (timerId == samplingTimer)
    {
        stopTimer (samplingTimer);
        sampleAndHandOver();
        startTimer (storingTimer, storingDelayMs);
    }
    else if (timerId == storingTimer)
    {
        stopTimer (storingTimer);
        storeThroughPanel();
    }
}

//==============================================================================
void KovaMPE_EnvPointsControlField::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return;

    const auto p = e.getPosition();

    for (auto* point : points)
    {
        if (! point->getBounds().contains (p))
            continue;

        // The last point can be neither converted nor deleted, as the curve needs one.
        if (points.size() == 1)
            return;

        // A right click takes a point one step on: break point, curve point, gone.
        if (point->breakflag)
        {
            point->breakflag = false;
            point->repaint();
        }
        else
        {
            // The listener goes before the point is deleted. The loop has to be left after the
            // removal, as its iterators are no longer valid.
            point->removeComponentListener (this);
            points.removeObject (point);
        }

        pointsChanged();
        return;
    }

    addPointAt (p);
}

void KovaMPE_EnvPointsControlField::addPointAt (juce::Point<int> p)
{
    const auto W = getWidth(), H = getHeight();
    PointData d;
    d.x = juce::jlimit (0.0f, 1.0f, (float) p.x / (float) juce::jmax (W, 1));
    d.y = juce::jlimit (0.0f, 1.0f, (float) p.y / (float) juce::jmax (H, 1));

    auto& point = appendPoint (d);
    const auto s = pointSize;
    // Rounding gives back the clicked pixel even when the product comes out slightly below it,
    // such as 122.99999 for 123.
    point.setBounds (juce::roundToInt ((float) W * d.x) - s / 2, juce::roundToInt ((float) H * d.y) - s / 2, s, s);
    // Needed besides setBounds(), which reports no move when the point's corner lands on 0, 0,
    // where a new component already is.
    pointsChanged();
}

void KovaMPE_EnvPointsControlField::mouseUp (const juce::MouseEvent& e)
{
    const auto W = getWidth(), H = getHeight();
    // A release outside the field is moved to its edge, so a point dragged against the border is
    // still found.
    const juce::Point<int> p (juce::jlimit (0, W, e.x), juce::jlimit (0, H, e.y));

    for (auto* point : points)
    {
        if (! point->getBounds().contains (p))
            continue;

        const auto centre = point->getBounds().toFloat().getCentre();
        // A curve point stays at 0.005 or more. At width 492 this is column 2 after the next
        // layout, so it sorts behind a break point at 0.
        const auto lo = point->breakflag ? 0.0f : 0.005f;
        point->xfactor = juce::jlimit (lo, 1.0f, centre.x / (float) juce::jmax (W, 1));
        point->yfactor = juce::jlimit (0.0f, 1.0f, centre.y / (float) juce::jmax (H, 1));
        pointsChanged();
        return;
    }
}

// Runs inside setBounds(), for a drag as well as for a layout; placingPoints, set by resized(),
// tells them apart. During a drag each move thus redraws the curve before the factors change. A
// change of size alone is ignored.
void KovaMPE_EnvPointsControlField::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    // Points placed by a layout (after a resize or a load) only need drawing.
    if (wasMoved)
        placingPoints ? repaint() : pointsChanged();
}
