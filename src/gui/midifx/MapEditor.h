#pragma once

#include <array>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/OneShotTimer.h"

class MidiFxScaleData;

/** The scale map on a grid of 12 columns (input steps above the root) by 13 rows (output steps,
    counted from the bottom): a click marks the output step of a column, a second click on the mark
    removes the step. The map lives here, in the state's "scale_map" and in the scale model, kept in
    step by the operations below. [message thread] */
class MapEditor : public KovaStrata2_GuiBase
{
public:
    MapEditor (juce::ValueTree scaleTree, MidiFxScaleData& data);
    ~MapEditor() override;

    /** Reads a scale text (an empty one changes nothing), hands it unchanged to the model and to
        "scale_map", then publishes. */
    void applyScaleMapText (const juce::String& text);
    /** Writes the map as text into "scale_map", then publishes. */
    void storeScaleMapText();
    void resetScaleMap();
    void setRootKey (int key);
    /** Gives the editor's main panel the scale the sequencer's note names follow. */
    void publishScaleToMainPanel();

    /** "SCALE:" and the twelve entries, each limited to -1..12. */
    static juce::String makeScaleText (const std::array<int, 12>& map);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    const std::array<int, 12>& getScaleMap() const noexcept { return scaleMap; }
    int getRootKey() const noexcept { return rootKey; }
    /** Cell 13 c + v: column c, row v from the bottom. */
    juce::Rectangle<double> getCell (int column, int row) const { return cells[column * 13 + row]; }
    const juce::Path& getShadePath() const noexcept { return shadePath; }
    const juce::Path& getSelectionPath() const noexcept { return selectionPath; }

private:
    void rebuildShadePath();
    void rebuildSelectionPath();
    void rebuildGridPath();

    std::array<int, 12> scaleMap { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    int rootKey = 0;
    juce::Array<juce::Rectangle<double>> cells;
    std::array<double, 12> columnRight {};
    juce::Path gridPath, shadePath, selectionPath;
    juce::ValueTree stateTree;
    MidiFxScaleData& scaleData;
    OneShotTimer delayedPublish;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapEditor)
};
