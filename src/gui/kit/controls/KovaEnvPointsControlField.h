#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"

/** A point's role in the curve: the two ends are pinned to their edges. */
enum class PointKind
{
    leftEnd = 0,
    rightEnd = 1,
    interior = 2
};

/** One draggable point of the curve editor. Its mouse events go to the field, in the field's
    coordinates. [message thread] */
class ControlPoint : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    ControlPoint() = default;

    /** Break point (the curve passes through it) or curve point (it bends the curve). */
    void setBreak (bool shouldBeBreak);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    SpinLockedShared<ThemePalette> palette;
    bool isBreak = true;
    PointKind kind = PointKind::interior;
    float xFactor = 0.0f;
    float yFactor = 1.0f;
    juce::Rectangle<float> innerBox;
    juce::Path crossPath;
    juce::Colour pointColour { 0xffbcbdbe };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPoint)
};

/** Keeps a dragged point's centre inside the field; the end points stay on their edges. */
class MyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    PointKind draggedKind = PointKind::interior;
};

/** The velocity effect's transfer-curve editor: break and curve points drawn with the mouse,
    kept in a value tree (children "point…" with "xfactor", "yfactor", "breakflag") through the
    owner's undo manager, and sampled into a 1024-level table 300 ms after the last paint, which
    goes to onCurveSampled. [message thread] */
class KovaEnvPointsControlField : public KovaStrata2_GuiBase,
                                  public juce::ComponentListener,
                                  public juce::SettableTooltipClient
{
public:
    /** The tree is shared with the owner, who also owns the undo manager (never null). */
    KovaEnvPointsControlField (juce::ValueTree tree, juce::UndoManager* undoManager);
    ~KovaEnvPointsControlField() override;

    /** Rebuilds the points from the tree, after the owner replaced its content. */
    void loadControlPoints();

    /** Resets to the default curve (one undo transaction). */
    void updatePointsFromTree();

    void refreshColours() override;
    void layoutChildren() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void timerCallback (int timerID) override;

    int getNumPoints() const noexcept { return points.size(); }
    ControlPoint* getPoint (int index) const noexcept { return points[index]; }
    const juce::Array<float>& getCurveTable() const noexcept { return curveTable; }

    /** Receives each new sampling of the curve; the owner (the velocity unit) sets it. */
    std::function<void (const juce::Array<float>&)> onCurveSampled;

    juce::ValueTree pointsTree;

private:
    struct PointCentre
    {
        float y, x;
        bool isBreak;
    };

    ControlPoint& createPoint (float x, float y);
    void loadControlPointsFromShape();
    void placePoint (ControlPoint&);
    void sortControlPointsByX();
    void buildCurvePath();
    void sampleCurve();
    ControlPoint* findPointAt (juce::Point<int> position) const;
    void cyclePointKind (juce::Point<int> position);
    void addControlPoint (const juce::MouseEvent&);
    void storeControlPoints();
    void forgetDrag();

    juce::OwnedArray<ControlPoint> points;
    juce::Component::SafePointer<ControlPoint> draggedPoint;
    juce::Rectangle<double> curveArea;
    juce::Rectangle<int> pointBounds;
    juce::Path curvePath;
    float lineWidth = 1.0f;
    std::vector<PointCentre> pointCentres;
    juce::UndoManager* undoManager = nullptr;
    int dragIndex = -1;
    juce::CriticalSection treeLock;
    juce::ComponentDragger dragger;
    MyConstrainer constrainer;
    juce::Array<float> curveTable;
    juce::Path sampledPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaEnvPointsControlField)
};
