/*
 * Edits a curve through draggable points and turns it into a table of levels. The value tree holds
 * the points as factors of the field's size, and a list of child components mirrors it by index,
 * so the two must keep the same order. Mouse events on a point are forwarded to the field, which
 * drags, adds, converts or removes points and writes the result to the tree through the undo
 * manager. Painting sorts the points, builds the path and starts a timer; when it fires, the path
 * is sampled and the table goes to onCurveSampled.
 */
#include "KovaEnvPointsControlField.h"

#include "gui/kit/resources/KitHover.h"

namespace
{
    constexpr int sampleTimer = 0;
    // The length of the curve table, fixed in the constructor; sampleCurve overwrites entries in
    // place and never resizes it.
    constexpr int numLevels = 1024;

    float factorOf (const juce::ValueTree& child, const juce::Identifier& name)
    {
        // Going through text accepts a number or a string alike, and a missing property reads as
        // 0.
        return child[name].toString().getFloatValue();
    }

    bool breakFlagOf (const juce::ValueTree& child)
    {
        // A bool in a juce::var prints as "1" or "0", so flags stored as bools, numbers or digits
        // all work; a missing flag means a curve point.
        return child["breakflag"].toString().getIntValue() != 0;
    }

    juce::Colour withAlphaCC (juce::Colour c)
    {
        return c.withAlpha ((juce::uint8) 0xcc);
    }
}

//==============================================================================
void ControlPoint::setBreak (bool shouldBeBreak)
{
    // Changes the flag and the tooltip without repainting, which is left to the caller.
    isBreak = shouldBeBreak;
    setTooltip (shouldBeBreak ? "Break point, right-click > becomes a curve point" : "Curve point, right-click > delete");
}

void ControlPoint::resized()
{
    // Leaves a margin of one pixel on each side: a width of 12 gives 10. Below 3 the box collapses
    // to 0 instead of turning negative.
    const auto w = getWidth() >= 3 ? (float) (getWidth() - 2) : 0.0f;
    const auto h = getHeight() >= 3 ? (float) (getHeight() - 2) : 0.0f;
    innerBox = { 1.0f, 1.0f, w, h };
    crossPath.clear();
    // The two segments have no thickness of their own; paint strokes them with a width that
    // depends on hovering.
    crossPath.addLineSegment ({ 1.0f, 1.0f + h / 2.0f, 1.0f + w, 1.0f + h / 2.0f }, 0.0f);
    crossPath.addLineSegment ({ 1.0f + w / 2.0f, 1.0f, 1.0f + w / 2.0f, 1.0f + h }, 0.0f);
}

void ControlPoint::paint (juce::Graphics& g)
{
    const bool active = kit::isHovered (*this);
    const auto w = innerBox.getWidth();
    const auto ring = withAlphaCC (pointColour.brighter (0.7f));

    if (isBreak)
    {
        if (active)
        {
            // An inset of a quarter on each side leaves a dot half as wide: a box of 10 gives an
            // inset of 2.5 and a dot of 5.
            const auto a = 0.25f * w;
            g.setColour (juce::Colours::white);
            g.fillEllipse (innerBox.getX() + a, innerBox.getY() + a, juce::jmax (0.0f, innerBox.getWidth() - 2.0f * a),
                           juce::jmax (0.0f, innerBox.getHeight() - 2.0f * a));
            g.setColour (ring);
            g.drawEllipse (innerBox, juce::jmax (1.0f, 0.12f * w));
        }
        else
        {
            g.setColour (pointColour);
            g.fillEllipse (innerBox);
            g.setColour ((*palette)[5]);
            g.drawEllipse (innerBox, juce::jmax (1.0f, 0.11f * w));
        }

        return;
    }

    // A curve point is drawn as a cross, which gets thinner under the mouse while a ring appears:
    // at a width of 20 the strokes are 2 pixels instead of 4.
    g.setColour (withAlphaCC (pointColour.brighter (4.0f)));
    g.strokePath (crossPath, juce::PathStrokeType (juce::jmax (1.0f, (active ? 0.1f : 0.2f) * w)));

    if (active)
    {
        g.setColour (ring);
        g.drawEllipse (innerBox, juce::jmax (1.0f, 0.1f * w));
    }
}

// Each handler forwards and then leaves this point alone: the field may delete it in response.
void ControlPoint::mouseDown (const juce::MouseEvent& e)
{
    // The event is converted to the field's coordinates, since the field finds the point again by
    // position and does not know which child was pressed.
    if (auto* parent = getParentComponent())
        parent->mouseDown (e.getEventRelativeTo (parent));
}

void ControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDrag (e.getEventRelativeTo (parent));
}

void ControlPoint::mouseUp (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (e.getEventRelativeTo (parent));
}

void ControlPoint::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e.getEventRelativeTo (parent));
}

void ControlPoint::mouseExit (const juce::MouseEvent&)
{
    if (! isMouseOverOrDragging())
        repaint();
}

//==============================================================================
void MyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>& limits,
                                 bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    // Half the point's size is taken off the limits, so it is the centre and not the edge that
    // stays inside. In a field 200 wide a point of 10 may have its left side from -5 to 195, which
    // puts its centre at 0 to 200.
    const auto half = (int) (0.5 * bounds.getHeight());

    switch (draggedKind)
    {
        // The end points are pinned horizontally whatever the mouse does, and move just up and
        // down.
        case PointKind::leftEnd:  bounds.setX (limits.getX() - half); break;
        case PointKind::rightEnd: bounds.setX (juce::jmax (limits.getRight() - half, limits.getX())); break;
        case PointKind::interior:
            bounds.setX (juce::jlimit (limits.getX() - half, limits.getX() - half + limits.getWidth(), bounds.getX()));
            break;
    }

    bounds.setY (juce::jlimit (limits.getY() - half, limits.getY() - half + limits.getHeight(), bounds.getY()));
}

//==============================================================================
KovaEnvPointsControlField::KovaEnvPointsControlField (juce::ValueTree tree, juce::UndoManager* um)
    : pointsTree (tree), undoManager (um)
{
    jassert (undoManager != nullptr);
    curvePath.preallocateSpace (2000);
    // Filled once so that the table has its full length before the first sampling.
    curveTable.insertMultiple (0, 0.0f, numLevels);

    // A valid but empty tree is first given the default shape, then read back below like any
    // other. With an invalid tree the two points made here are all there is.
    if (! pointsTree.isValid() || pointsTree.getNumChildren() == 0)
        loadControlPointsFromShape();

    if (pointsTree.isValid())
        loadControlPoints();

    setTooltip ("Right-click a blank space, adding a control point.  Right-click a control point, break > curve > delete");
}

KovaEnvPointsControlField::~KovaEnvPointsControlField()
{
    stopTimer (sampleTimer);
    forgetDrag();
    points.clear();
}

void KovaEnvPointsControlField::forgetDrag()
{
    // A reload deletes the points; a drag in progress must not keep one.
    draggedPoint = nullptr;
    // No tree child has index -1, so a store with this index would find an invalid child and write
    // nothing.
    dragIndex = -1;
}

ControlPoint& KovaEnvPointsControlField::createPoint (float x, float y)
{
    // The list owns the point, so the returned reference holds until the point is removed or the
    // list is cleared.
    auto* point = points.add (std::make_unique<ControlPoint>());
    addAndMakeVisible (point);
    point->xFactor = x;
    point->yFactor = y;
    point->setMouseCursor (juce::MouseCursor::NoCursor);
    // Through this listener a dragged point makes the field repaint, and with it the curve.
    point->addComponentListener (this);
    return *point;
}

void KovaEnvPointsControlField::loadControlPoints()
{
    const juce::ScopedLock sl (treeLock);
    // Comes before the list is cleared, which deletes the point a drag may still refer to.
    forgetDrag();
    // The loop reads a deep copy, so its count and its children belong to one state of the tree.
    const auto copy = pointsTree.createCopy();
    const auto n = copy.getNumChildren();
    points.clear();

    for (int i = 0; i < n; ++i)
    {
        const auto child = copy.getChild (i);
        auto& point = createPoint (factorOf (child, "xfactor"), factorOf (child, "yfactor"));
        point.setBreak (breakFlagOf (child));
        point.pointColour = getBaseColour();
        point.repaint();

        // The first and last children become the ends and are break points whatever their stored
        // flag says. A single child counts as the left end, since that case is tested first.
        if (i == 0)
        {
            point.kind = PointKind::leftEnd;
            point.setBreak (true);
        }
        else if (i == n - 1)
        {
            point.kind = PointKind::rightEnd;
            point.setBreak (true);
        }
    }

    // The points have factors but no bounds until this call places them.
    layoutChildren();
    repaint();
}

void KovaEnvPointsControlField::updatePointsFromTree()
{
    const juce::ScopedLock sl (treeLock);
    forgetDrag();
    points.clear();
    // Puts the default shape into both the list and the tree, replacing the children the tree
    // held.
    loadControlPointsFromShape();
    layoutChildren();
}

void KovaEnvPointsControlField::loadControlPointsFromShape()
{
    // The y factor counts down from the top, so the default from (0, 1) to (1, 0) rises from level
    // 0 at the left to level 1 at the right.
    createPoint (0.0f, 1.0f).kind = PointKind::leftEnd;
    createPoint (1.0f, 0.0f).kind = PointKind::rightEnd;

    juce::ValueTree shape ("wsshape");
    // Opens one transaction for the removal and the copy below, so a single undo brings the former
    // points back.
    undoManager->beginNewTransaction();

    if (! pointsTree.isValid())
        return;

    pointsTree.removeAllChildren (undoManager);

    for (int i = 0; i < 2; ++i)
    {
        juce::ValueTree child ("point" + juce::String (i + 1));
        // The new shape is not yet part of the tree, so its properties are set without undo; the
        // copy at the end is what gets recorded.
        child.setProperty ("xfactor", i ? 1.0 : 0.0, nullptr);
        child.setProperty ("yfactor", i ? 0.0 : 1.0, nullptr);
        child.setProperty ("breakflag", true, nullptr);
        shape.addChild (child, i, nullptr);
    }

    // The tree keeps its type and identity, so other references to it see the new children.
    // Properties of its own are dropped, as the shape has none.
    pointsTree.copyPropertiesAndChildrenFrom (shape, undoManager);
}

void KovaEnvPointsControlField::refreshColours()
{
    for (auto* point : points)
    {
        point->pointColour = getBaseColour();
        point->repaint();
    }

    repaint();
}

void KovaEnvPointsControlField::resized()
{
    layoutChildren();
}

void KovaEnvPointsControlField::layoutChildren()
{
    const auto w = getWidth(), h = getHeight();
    curveArea = { 0.0, 0.0, (double) w, (double) h };
    // The sizes follow the height alone: a height of 100 gives a line of 1.7 pixels and points of
    // 10, and the line never gets thinner than 1.
    lineWidth = juce::jmax (1.0f, 0.017f * (float) h);
    const auto side = (int) (0.105 * h);
    pointBounds.setSize (side, side);

    for (auto* point : points)
        placePoint (*point);
}

void KovaEnvPointsControlField::placePoint (ControlPoint& point)
{
    const auto side = pointBounds.getWidth();
    // Centres the point on its factors: in a width of 300 a factor of 0.5 and a side of 10 give a
    // left edge of 145. Points at 0 or 1 therefore stick out of the field by about half their
    // size.
    pointBounds.setPosition ((int) ((float) getWidth() * point.xFactor) - side / 2,
                             (int) ((float) getHeight() * point.yFactor) - side / 2);
    point.setBounds (pointBounds);
}

void KovaEnvPointsControlField::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    if (wasMoved)
        repaint();
}

//==============================================================================
void KovaEnvPointsControlField::sortControlPointsByX()
{
    struct ByCentreX
    {
        static int compareElements (const ControlPoint* a, const ControlPoint* b)
        {
            // Compares the centres on screen rather than the factors, because during a drag the
            // bounds move while xFactor keeps its old value until the mouse is released.
            return a->getBounds().getCentreX() - b->getBounds().getCentreX();
        }
    };

    ByCentreX byCentreX;
    // The stable sort keeps points with the same centre in their order, so they do not swap from
    // one paint to the next.
    points.sort (byCentreX, true);

    const auto moveFirstOfKind = [this] (PointKind kind, int target)
    {
        // On an empty list the target for the right end is -1, so emptiness has to be tested
        // before the element is read.
        if (points.isEmpty() || points[target]->kind == kind)
            return;

        for (int i = 0; i < points.size(); ++i)
        {
            if (points[i]->kind == kind)
            {
                points.move (i, target);
                return;
            }
        }
    };

    // An interior point dragged to the edge can share its centre with an end point; these moves
    // put the ends back in first and last place.
    moveFirstOfKind (PointKind::leftEnd, 0);
    moveFirstOfKind (PointKind::rightEnd, points.size() - 1);
}

void KovaEnvPointsControlField::buildCurvePath()
{
    pointCentres.clear();

    for (auto* point : points)
    {
        const auto b = point->getBounds().toFloat();
        // The initialiser takes y before x.
        pointCentres.push_back ({ b.getY() + 0.5f * b.getHeight(), b.getX() + 0.5f * b.getWidth(), point->isBreak });
    }

    curvePath.clear();

    if (pointCentres.empty())
        return;

    const auto& first = pointCentres.front();
    // The path starts on the first point itself, so if that is a break point its lineTo below adds
    // no length.
    curvePath.startNewSubPath (first.x, first.y);

    for (size_t i = 0; i < pointCentres.size(); ++i)
    {
        const auto& p = pointCentres[i];

        if (p.isBreak)
        {
            curvePath.lineTo (p.x, p.y);
            continue;
        }

        // A curve point pulls the line without lying on it. Between two curve points the segment
        // ends halfway, so (100, 40) followed by (200, 80) ends at (150, 60) and the next segment
        // continues smoothly from there.
        juce::Point<float> end;

        if (i + 1 < pointCentres.size())
        {
            const auto& next = pointCentres[i + 1];
            end = next.isBreak ? juce::Point<float> (next.x, next.y)
                               : juce::Point<float> ((p.x + next.x) * 0.5f, (p.y + next.y) * 0.5f);
        }
        else
        {
            // A curve point in last place has no successor, so the segment runs to the right edge:
            // to the bottom if the first point's left side is at 2 or more, otherwise to the
            // height of the first point.
            end = { (float) getWidth(), points.getFirst()->getX() >= 2 ? (float) getHeight() : first.y };
        }

        curvePath.quadraticTo (p.x, p.y, end.x, end.y);
    }
}

void KovaEnvPointsControlField::paint (juce::Graphics& g)
{
    // Sorting has to precede building, as the path connects the points in list order and a drag
    // may have carried one past its neighbour.
    sortControlPointsByX();
    buildCurvePath();

    if (pointCentres.empty())
        return;

    g.setColour ((*themePalette)[111].darker (0.8f));
    // The corners are rounded before the path is copied, so the table is sampled from the same
    // curve that is drawn.
    curvePath = curvePath.createPathWithRoundedCorners (4.0f);
    g.strokePath (curvePath, juce::PathStrokeType (lineWidth));
    sampledPath = curvePath;
    // Restarting a running timer begins its 300 ms anew, so steady repainting during a drag
    // postpones the sampling until the field has been quiet that long.
    startTimer (sampleTimer, 300);
}

void KovaEnvPointsControlField::timerCallback (int timerID)
{
    if (timerID != sampleTimer)
        return;

    // Makes the timer fire once per pause; the next paint starts it again.
    stopTimer (sampleTimer);
    sampleCurve();

    if (onCurveSampled != nullptr)
        onCurveSampled (curveTable);
}

void KovaEnvPointsControlField::sampleCurve()
{
    const auto n = curveTable.size();
    // The 5 extra steps keep the samples off both edges: in a field 1029 wide with 1024 entries a
    // step is 1 pixel, and x runs from 2 to 1025.
    const auto step = (float) (curveArea.getX() + curveArea.getWidth()) / (float) (n + 5);
    const auto height = (float) curveArea.getHeight();
    const auto inverseHeight = (float) (1.0 / curveArea.getHeight());

    for (int i = 0; i < n; ++i)
    {
        const auto x = (float) (i + 2) * step;
        // The end points' centres sit half a pixel outside the field, so a probe of the field's
        // height alone misses the curve at the outermost samples and reads full level there.
        const juce::Line<float> probe (x, -height, x, 2.0f * height);
        // Stays 0 when no segment is crossed, which the conversion below turns into level 1.
        float y = 0.0f;

        for (juce::PathFlatteningIterator it (sampledPath, {}, 1.0f); it.next();)
        {
            juce::Point<float> crossing;

            if (juce::Line<float> (it.x1, it.y1, it.x2, it.y2).intersects (probe, crossing))
            {
                // The first crossing along the path decides the sample, and the rest of the path
                // is skipped.
                y = crossing.y;
                break;
            }
        }

        // Pixels count down and levels count up: at a height of 100 a crossing at y 25 gives 0.75.
        auto v = juce::jlimit (0.0f, 1.0f, 1.0f - y * inverseHeight);
        // With a height of 0 the inverse is infinite and the product can be NaN, which passes
        // through jlimit; such an entry is stored as 0.
        curveTable.set (i, std::isfinite (v) ? v : 0.0f);
    }
}

//==============================================================================
ControlPoint* KovaEnvPointsControlField::findPointAt (juce::Point<int> position) const
{
    // Where points overlap the first in the list wins. The test uses the square bounds, not the
    // drawn circle or cross.
    for (auto* point : points)
        if (point->getBounds().contains (position))
            return point;

    return nullptr;
}

void KovaEnvPointsControlField::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    auto* hit = findPointAt (position);

    if (e.mods.isRightButtonDown())
    {
        if (hit == nullptr)
            addControlPoint (e);
        else if (points.size() >= 2)
            cyclePointKind (position);

        return;
    }

    // Also set when nothing was hit: a null here is what makes the following drag and release do
    // nothing.
    draggedPoint = hit;

    if (hit == nullptr)
        return;

    dragIndex = -1;

    // The index is taken at the press because painting re-sorts the list during the drag, while
    // the tree keeps its old order until the release.
    for (int i = 0; i < points.size(); ++i)
    {
        if (points[i]->xFactor == hit->xFactor)
        {
            dragIndex = i;
            break;
        }
    }

    // The constrainer has to know the kind before the first drag step, since it decides whether
    // the point may move sideways.
    constrainer.draggedKind = hit->kind;
    dragger.startDraggingComponent (hit, e);
}

void KovaEnvPointsControlField::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedPoint != nullptr)
        dragger.dragComponent (draggedPoint.getComponent(), e, &constrainer);
}

void KovaEnvPointsControlField::mouseUp (const juce::MouseEvent&)
{
    // Storing reads draggedPoint, so it has to come before the pointer is cleared.
    storeControlPoints();
    draggedPoint = nullptr;
}

void KovaEnvPointsControlField::storeControlPoints()
{
    auto* point = draggedPoint.getComponent();

    if (point == nullptr)
        return;

    const auto b = point->getBounds().toFloat();
    const auto cx = b.getX() + 0.5f * b.getWidth();
    const auto cy = b.getY() + 0.5f * b.getHeight();
    // Turns the centre into a fraction of the field: 100 in a width of 400 gives 0.25. A curve
    // point stays at 0.005 or more, while a break point may reach 0.
    const auto x = juce::jlimit (point->isBreak ? 0.0f : 0.005f, 1.0f, cx / (float) getWidth());
    const auto y = juce::jlimit (0.0f, 1.0f, cy / (float) getHeight());
    point->xFactor = x;
    point->yFactor = y;

    auto child = pointsTree.getChild (dragIndex);

    if (! child.isValid())
        return;

    // The three properties and the move below form one undo step, so undoing a drag restores both
    // place and order.
    undoManager->beginNewTransaction();
    child.getPropertyAsValue ("xfactor", undoManager) = (double) x;
    child.getPropertyAsValue ("yfactor", undoManager) = (double) y;
    child.getPropertyAsValue ("breakflag", undoManager) = point->isBreak;

    const auto n = points.size();
    int j = n - 1;

    // Finds the point's new rank as the first factor not below x. Take factors 0, 0.3, 0.5 and 1
    // with 0.3 dragged to 0.7: once painting has sorted the list to 0, 0.5, 0.7, 1, the search
    // gives 2 and child 1 moves there.
    for (int i = 0; i < n; ++i)
    {
        if (points[i]->xFactor >= x)
        {
            j = i;
            break;
        }
    }

    // An interior point at x 0 would match the left end and get rank 0; it is moved to 1 so the
    // end stays first. The next test does the same for the right end.
    if (j == 0 && point->kind != PointKind::leftEnd)
        j = 1;

    if (j == n - 1 && point->kind != PointKind::rightEnd)
        j = n - 2;

    if (j >= 0 && j < pointsTree.getNumChildren())
        pointsTree.moveChild (dragIndex, j, undoManager);
}

void KovaEnvPointsControlField::addControlPoint (const juce::MouseEvent& e)
{
    // Counted before createPoint appends the new point, so the search below looks at the existing
    // ones and not at the new one.
    const auto heldBefore = points.size();
    const auto x = juce::jlimit (0.0f, 1.0f, (float) e.x / (float) getWidth());
    const auto y = juce::jlimit (0.0f, 1.0f, (float) e.y / (float) getHeight());

    int insertAt = -1;

    for (int i = 0; i < heldBefore; ++i)
    {
        if (points[i]->xFactor > x)
        {
            // The child goes in front of the first point further right: with factors 0, 0.5 and 1
            // an x of 0.7 gives index 2. The lower bound of 1 keeps the left end first.
            insertAt = juce::jmax (i, 1);
            break;
        }
    }

    auto& point = createPoint (x, y);
    point.setBreak (true);
    point.pointColour = getBaseColour();
    point.repaint();

    if (insertAt >= 0 && heldBefore >= 2 && pointsTree.isValid())
    {
        // Loading goes by a child's position and properties, not its type, so the same type can
        // serve for any added point.
        juce::ValueTree child ("point1");
        child.setProperty ("xfactor", (double) x, nullptr);
        child.setProperty ("yfactor", (double) y, nullptr);
        child.setProperty ("breakflag", true, nullptr);
        pointsTree.addChild (child, insertAt, undoManager);
    }

    const auto side = pointBounds.getWidth();
    point.setBounds (juce::roundToInt ((float) getWidth() * x) - side / 2, juce::roundToInt ((float) getHeight() * y) - side / 2,
                     side, side);
    // Keep the list in the tree's order now, not at the next paint: the next right-click
    // addresses the tree child by the point's index in the list.
    sortControlPointsByX();
    repaint();
}

void KovaEnvPointsControlField::cyclePointKind (juce::Point<int> position)
{
    auto* point = findPointAt (position);

    // End points are left alone, so neither can be turned into a curve point or removed here.
    if (point != nullptr && point->kind == PointKind::interior)
    {
        // Read before anything is removed, because this index also addresses the matching child in
        // the tree.
        const auto index = points.indexOf (point);

        if (point->isBreak)
        {
            point->setBreak (false);
            undoManager->beginNewTransaction();

            if (auto child = pointsTree.getChild (index); child.isValid())
                child.getPropertyAsValue ("breakflag", undoManager) = false;
        }
        else
        {
            // Removing the point deletes it, so a drag that holds it is dropped first.
            if (draggedPoint == point)
                forgetDrag();

            points.removeObject (point);
            // A transaction of its own, so one undo brings back this child without touching
            // earlier edits.
            undoManager->beginNewTransaction();
            pointsTree.removeChild (index, undoManager);
        }
    }

    repaint();
}
