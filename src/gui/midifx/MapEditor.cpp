/*
 * Shows and edits a table that gives each of twelve input steps an output step from 0 to 12, or -1
 * for none. The size determines the cells, and the grid, shading and marks are paths built from
 * them ahead of painting, so a change to the map or root must rebuild its path before the repaint.
 * Clicks and resets change the map, store it as text in the state tree and publish it; a text from
 * outside also goes to the scale model. Publishing climbs the parent components, so it has no
 * effect until the editor sits in a window that has a scale host.
 */
#include "gui/midifx/MapEditor.h"

#include "gui/kit/DisplayScale.h"
#include "gui/midifx/KovaMidiFX_RackContentPanel.h"
#include "gui/midifx/KovaMidiFX_Scaler.h"
#include "gui/midifx/MidiFxColours.h"
#include "midifx/MidiFxScaleData.h"

namespace
{
    constexpr int numColumns = 12;
    constexpr int numRows = 13;
    constexpr std::array<bool, 12> blackKeys { false, true, false, true, false, false, true, false, true, false, true, false };
    constexpr std::array<int, 12> identityMap { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

    juce::Rectangle<float> toFloat (juce::Rectangle<double> r) { return r.toFloat(); }
}

MapEditor::MapEditor (juce::ValueTree scaleTree, MidiFxScaleData& data)
    : stateTree (std::move (scaleTree)),
      scaleData (data)
{
    // A missing property takes the default text, while one that is present but empty leaves the
    // identity map the member starts with. The publish inside this call returns at once, as there
    // is no parent yet, and the path rebuilds find no cells.
    applyScaleMapText (stateTree.hasProperty ("scale_map") ? stateTree.getProperty ("scale_map").toString()
                                                           : juce::String (MidiFxScaleData::defaultScaleText));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setOpaque (true);

    // Once the editor has settled into the window; skipped when it is gone by then.
    delayedPublish.start (1000, [this] { publishScaleToMainPanel(); });
}

// Every edit stores the map at once: closing the window leaves the state as it is (an empty
// map stays empty rather than becoming the identity map that the editor shows for it).
MapEditor::~MapEditor() = default;

// The identity map gives "SCALE:0 1 2 3 4 5 6 7 8 9 10 11"; a step without an output is written as
// -1.
juce::String MapEditor::makeScaleText (const std::array<int, 12>& map)
{
    juce::String text ("SCALE:");

    for (size_t i = 0; i < map.size(); ++i)
        text << (i == 0 ? "" : " ") << juce::jlimit (-1, 12, map[i]);

    return text;
}

void MapEditor::applyScaleMapText (const juce::String& text)
{
    if (text.isNotEmpty())
    {
        scaleMap = MidiFxScaleData::parseScaleText (text);
        scaleData.setScaleText (text);
        rebuildShadePath();
        rebuildSelectionPath();

        // The null undo manager keeps map changes out of any undo history.
        if (stateTree.isValid())
            stateTree.setProperty ("scale_map", text, nullptr);
    }

    repaint();
    publishScaleToMainPanel();
}

void MapEditor::storeScaleMapText()
{
    if (stateTree.isValid())
        stateTree.setProperty ("scale_map", makeScaleText (scaleMap), nullptr);

    publishScaleToMainPanel();
}

void MapEditor::resetScaleMap()
{
    scaleMap = identityMap;
    // Only the marks depend on the map; the shading follows the root key and stays valid.
    rebuildSelectionPath();
    storeScaleMapText();
    repaint();
}

// Moves the shading only: the map, the stored text and the published scale stay as they are.
void MapEditor::setRootKey (int key)
{
    rootKey = juce::jlimit (0, 11, key);
    rebuildShadePath();
    repaint();
}

void MapEditor::publishScaleToMainPanel()
{
    if (getParentComponent() == nullptr)
        return;

    auto* scaleHost = findParentComponentOfClass<DisplayScaleHost>();

    if (scaleHost == nullptr)
        return;

    auto* rack = findParentComponentOfClass<KovaMidiFX_RackContentPanel>();

    if (rack != nullptr && rack->isScaleUnitActive())
    {
        auto* unit = findParentComponentOfClass<KovaMidiFX_Scaler>();
        // The published root is read from the unit's knob, cut to a whole number, and not from
        // rootKey, which serves the drawing.
        const auto root = unit != nullptr ? (int) unit->getRootKnob().getMainKnob().getValue() : 0;
        const auto shift = unit != nullptr && unit->getShiftButton().getToggleState();
        scaleHost->setDisplayScale (shift, root, scaleMap);
        return;
    }

    // Without an active scale unit, the host gets the identity map with root 0, which cancels a
    // scale published earlier.
    scaleHost->setDisplayScale (false, 0, identityMap);
}

//==============================================================================
void MapEditor::paint (juce::Graphics& g)
{
    const auto w111 = (*themePalette)[111];
    g.fillAll (w111);

    // Painted from back to front: grid, shading, then marks, so a mark stays visible on a shaded
    // cell.
    if (! gridPath.isEmpty())
    {
        g.setColour (MidiFxColours::lightened (w111, 0.7692308f));
        g.strokePath (gridPath, juce::PathStrokeType (0.7f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (! shadePath.isEmpty())
    {
        g.setColour (MidiFxColours::darkened (w111, 0.5555556f));
        g.fillPath (shadePath);
    }

    if (! selectionPath.isEmpty())
    {
        auto mark = MidiFxColours::lightened (w111, 0.2857143f);

        if (! isEnabled())
            mark = MidiFxColours::darkened (mark, 1.0f / 1.43f);

        g.setColour (mark);
        g.fillPath (selectionPath);
    }
}

void MapEditor::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto cw = juce::jmax (w - 2, 0) / (double) numColumns;
    const auto ch = juce::jmax (h - 2, 0) / (double) numRows;

    cells.clearQuick();

    for (int c = 0; c < numColumns; ++c)
    {
        // Cells are stored column by column from the bottom row up, the order getCell relies on:
        // column 2, row 3 is cell 29. At 242 by 262 each cell is 20 by 20, row 0 starts at y = 241
        // and row 12 at y = 1.
        for (int v = 0; v < numRows; ++v)
            cells.add ({ 1.0 + c * cw, 1.0 + (numRows - 1 - v) * ch, cw, ch });

        columnRight[(size_t) c] = cells[c * numRows].getRight();
    }

    // The paths are small: they are built here, on the message thread, before the next paint.
    if (w > 0 && h > 0)
    {
        rebuildGridPath();
        rebuildShadePath();
        rebuildSelectionPath();
    }
}

void MapEditor::rebuildGridPath()
{
    gridPath.clear();

    if (cells.size() != numColumns * numRows)
        return;

    gridPath.addRectangle (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0));
    const auto left = (float) getCell (0, 0).getX(), right = (float) columnRight[11];

    // Twelve lines part the thirteen rows, each on the top edge of a row. addLineSegment adds a
    // thin closed outline, which paint then strokes.
    for (int v = 0; v < 12; ++v)
    {
        const auto y = (float) getCell (0, v).getY();
        gridPath.addLineSegment ({ left, y, right, y }, 0.5f);
    }

    const auto bottom = (float) getCell (0, 0).getY(), top = (float) getCell (0, 12).getBottom();

    for (int c = 0; c < 11; ++c)
        gridPath.addLineSegment ({ (float) columnRight[(size_t) c], bottom, (float) columnRight[(size_t) c], top }, 0.5f);
}

void MapEditor::rebuildShadePath()
{
    shadePath.clear();

    if (cells.size() != numColumns * numRows)
        return;

    // A cell is shaded when both its input and its output note are black keys, counted from the
    // root. With root 1, column 0 is shaded in row 0 and again in row 12, the octave, where the
    // index wraps.
    for (int c = 0; c < numColumns; ++c)
        if (blackKeys[(size_t) ((c + rootKey) % 12)])
            for (int v = 0; v < numRows; ++v)
                if (blackKeys[(size_t) ((rootKey + v) % 12)])
                    shadePath.addRectangle (toFloat (getCell (c, v)));
}

void MapEditor::rebuildSelectionPath()
{
    selectionPath.clear();

    if (cells.size() != numColumns * numRows)
        return;

    for (int c = 0; c < numColumns; ++c)
    {
        if (scaleMap[(size_t) c] < 0)
            continue;

        // Entries above 12 are drawn in the top row, as makeScaleText also limits them. The mark
        // leaves one pixel free on each side, and its size stops at 0 in tiny cells.
        const auto cell = getCell (c, juce::jmin (scaleMap[(size_t) c], 12));
        selectionPath.addRectangle (cell.getX() + 1.0, cell.getY() + 1.0, juce::jmax (0.0, cell.getWidth() - 2.0),
                                    juce::jmax (0.0, cell.getHeight() - 2.0));
    }
}

void MapEditor::mouseDown (const juce::MouseEvent& e)
{
    const auto x = (double) e.x, y = (double) e.y;

    if (cells.size() == numColumns * numRows)
    {
        auto column = -1;
        // One comparison with the right edge of column 5 halves the search; the first column whose
        // right edge is not left of x is then taken.
        const auto first = x > columnRight[5] ? 6 : 0;

        for (int c = first; c < first + 6 && column < 0; ++c)
            if (x <= columnRight[(size_t) c])
                column = c;

        for (int v = numRows - 1; column >= 0 && v >= 0; --v)
        {
            const auto cell = getCell (column, v);

            if (x >= cell.getX() && y >= cell.getY() && x < cell.getRight() && y < cell.getBottom())
            {
                auto& entry = scaleMap[(size_t) column];
                // A second click on the mark clears the column. At 242 by 262, a click at (50,
                // 100) falls in column 2, row 8: the entry becomes 8, and the same click again
                // makes it -1.
                entry = entry == v ? -1 : v;
                rebuildSelectionPath();
                repaint();
                break;
            }
        }
    }

    // Also runs when no cell was hit, storing and publishing the unchanged map.
    storeScaleMapText();
}
