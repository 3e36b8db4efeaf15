#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/KovaStrata2_GuiBase.h"

#include <array>
#include <vector>

class MpeEnvParams;

/** One point of the envelope: a break point (corner) or a curve point (the control point of a
    quadratic segment). Dragged with the left button; the right button goes to the field.
    [message thread] */
class EnvControlPoint : public juce::Component
{
public:
    EnvControlPoint();

    bool breakflag = true;
    float xfactor = 0.0f;
    float yfactor = 1.0f;
    juce::Colour colour { 0xffb3e7ff };

    /** The pointer is over the point or drags it. */
    bool isHovered() const noexcept { return hovered || isMouseButtonDown(); }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Component* field() const { return getParentComponent(); }

    SpinLockedShared<ThemePalette> palette;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    juce::Rectangle<float> area;
    juce::Path cross;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvControlPoint)
};

/** The envelope's point editor. The user adds points with the right button, turns a break point
    into a curve point and deletes it with further right clicks, and drags points with the left
    button. The drawn curve is sampled into the 1024-level table that the envelope engine plays
    (timer 0, 100 ms after a change) and the points are stored into the unit record's points tree
    (timer 1, 200 ms later, through the enclosing MPE panel). [message thread] */
class KovaMPE_EnvPointsControlField : public KovaStrata2_GuiBase,
                                      public juce::ComponentListener
{
public:
    static constexpr int tableSize = 1024;
    /** Loading stops here: a larger list would freeze the editor. */
    static constexpr int maxPoints = 1000;
    /** Factors read from a state or preset are limited to this range. */
    static constexpr float minFactor = -1.0f, maxFactor = 2.0f;

    using Table = std::array<float, tableSize>;

    explicit KovaMPE_EnvPointsControlField (MpeEnvParams* record);
    ~KovaMPE_EnvPointsControlField() override;

    /** Replaces all points by those of the XML, read by position; null changes nothing. */
    void loadPointsFromXml (const juce::XmlElement* xml);
    /** Reloads the points from the record's points tree, read under the record's lock. Unlike a
        load of other points, it leaves the record's table alone until the curve is drawn. */
    void reloadFromRecord();
    /** The single initial point; the preset name becomes "init*". */
    void resetToInitEnvelope();
    /** 2 to 11 break points and 1 to that many curve points, from a freshly seeded random source. */
    void randomizePoints();
    /** Moves every point by 0.01 in x, wrapping at the edges. */
    void shiftPoints (bool left);
    /** Writes the points (and the extra properties) into the record's points tree, under its lock;
        skipped when a state restore has replaced the tree since these points were loaded or written. */
    void writePointsToTree (const juce::NamedValueSet& extraProperties = {});
    /** True after the points changed (an edit, a load, a reset) until they are written: a repaint
        or a layout alone changes nothing to store. */
    bool hasUnstoredEdits() const noexcept { return unstoredEdits; }
    /** The shown points as a points tree's XML with "presetname"; the record's tree is left alone. */
    std::unique_ptr<juce::XmlElement> createPresetXml (const juce::String& presetName);
    /** The same element as XML text. */
    juce::String presetXmlText (const juce::String& presetName);

    /** The preset name the field sets on reset; the MPE panel points it at its handler's name. */
    juce::Value& getPresetNameValue() noexcept { return presetName; }

    int getNumPoints() const noexcept { return points.size(); }
    EnvControlPoint* getPoint (int index) const noexcept { return points[index]; }
    const Table& getTable() const noexcept { return table; }
    int getPointSize() const noexcept { return pointSize; }

    //==============================================================================
    /** A point as the curve sees it: its pixel bounds and kind. */
    struct PointBox
    {
        juce::Rectangle<int> bounds;
        bool breakflag = true;
    };

    /** The curve through the points (sorted by centre x) on a field of w x h. */
    static juce::Path buildCurve (const std::vector<PointBox>& sortedPoints, int w, int h);
    /** Samples the closed curve at x = (i + 2) w / 1029 into levels 0..1. */
    static void sampleCurve (const juce::Path& closedCurve, int w, int h, Table& out);
    /** Where a point of these factors lies on a field of w x h with points of size s. */
    static juce::Rectangle<int> boundsFor (float xfactor, float yfactor, int w, int h, int s);

    //==============================================================================
    void timerCallback (int timerId) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;
    void refreshColours() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

private:
    struct PointData
    {
        float x = 0.0f, y = 1.0f;
        bool breakflag = true;
    };

    static std::vector<PointData> readPoints (const juce::XmlElement& xml);
    /** A new tree of the record's type (or "mpe1") holding the shown points, and nothing else. */
    juce::ValueTree createPointsTree() const;
    /** Replaces the points and the tree by the XML's, without sampling the table. */
    void loadPoints (const juce::XmlElement& xml);
    /** Writes the shown initial point into the record's tree while that tree holds no point,
        keeping the tree's own properties. */
    void storeInitialPoint();
    void replacePoints (const std::vector<PointData>&);
    EnvControlPoint& appendPoint (const PointData&);
    void addPointAt (juce::Point<int> p);
    void pointsChanged();
    void sortPointsByCentre();
    std::vector<PointBox> currentPointBoxes (int& w, int& h) const;
    void sampleAndHandOver();
    void storeThroughPanel();
    void renderGrid();
    void notePointsOfRecord();
    bool recordStillOurs() const;

    juce::OwnedArray<EnvControlPoint> points;
    MpeEnvParams* const record;
    juce::ValueTree tree;
    Table table {};
    juce::Value presetName;
    juce::Random random;
    juce::CriticalSection listLock;
    /** The first point of the record's tree as this field last loaded or wrote it. A restore of
        the plug-in state replaces the tree's children, so a different first child (or none) means
        that the record holds restored points that this field has not loaded yet. */
    juce::ValueTree pointsOfRecord;

    bool placingPoints = false;
    bool unstoredEdits = false;
    int pointSize = 0;
    float strokeThickness = 1.0f;
    juce::Path curvePath, samplingPath, majorGrid, minorGrid;
    juce::Image gridImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMPE_EnvPointsControlField)
};
