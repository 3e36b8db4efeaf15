#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/midifx/KovaMidiFX_CC.h"
#include "gui/midifx/KovaMidiFX_Harmonizer.h"
#include "gui/midifx/KovaMidiFX_MidiCtrl.h"
#include "gui/midifx/KovaMidiFX_NoteEcho.h"
#include "gui/midifx/KovaMidiFX_Oct.h"
#include "gui/midifx/KovaMidiFX_Scaler.h"
#include "gui/midifx/KovaMidiFX_Transp.h"
#include "gui/midifx/KovaMidiFX_TrigChance.h"
#include "gui/midifx/KovaMidiFX_Velo.h"

class Kovastrata2_freeAudioProcessor;
class MidiFxOctData;
class MidiFxTranspData;
class MidiFxScaleData;
class MidiFxVeloData;
class MidiFxHarmonizerData;
class MidiFxNoteChanceData;
class MidiFxNoteEchoData;
class MidiFxMidiCtrlData;
class MidiFxCcData;

/** What the rack's units work on: the parameters, the state's "midifx", "scale", "velocurve" and
    MIDI-map trees, the undo manager the curve edits go through, and the processor's effect models. */
struct MidiFxRackSources
{
    juce::AudioProcessorValueTreeState& state;
    juce::ValueTree midiFxTree;
    juce::ValueTree scaleTree;
    juce::ValueTree midiMapTree;
    MidiFxOctData& oct;
    MidiFxTranspData& transp;
    MidiFxScaleData& scale;
    MidiFxVeloData& velo;
    MidiFxHarmonizerData& harmonizer;
    MidiFxNoteChanceData& chance;
    MidiFxNoteEchoData& noteEcho;
    MidiFxMidiCtrlData& midiCtrl;
    MidiFxCcData& cc;
    juce::ValueTree veloCurveTree;
    juce::UndoManager* undoManager = nullptr;

    static MidiFxRackSources fromProcessor (Kovastrata2_freeAudioProcessor& processor);
};

/** An insert slot between two units: a plus sign whose menu inserts a unit at its position.
    [message thread] */
class AddComp : public KovaStrata2_GuiBase,
                public juce::SettableTooltipClient
{
public:
    explicit AddComp (int slotIndex);

    /** "Octave" (1000), "Transposer" (1001), "Scaler" (1003), each enabled when not in the rack. */
    juce::PopupMenu buildInsertMenu();
    /** Inserts type result - 1000 at this slot's position, through the rack this slot is in. */
    static void applyInsertResult (juce::Component::SafePointer<juce::Component> rack, int slotIndex, int result);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int getSlotIndex() const noexcept { return slotIndex; }
    bool isHovered() const noexcept { return hovered; }

private:
    juce::Path icon;
    bool hovered = false;
    int slotIndex = 0;
    std::array<bool, MidiFxUnitInfo::numTypes> presentTypes {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddComp)
};

/** The strip of effect units in rack order, with an insert slot before, between and after them.
    It owns one panel of each of the nine types and shows those the order text names; the order
    text ("MIDIFX:20 10 40", a token per unit: type + 1, then 1 when minimised) lives in the state's
    "midifx" tree, where the processor takes it for the effect engine. [message thread] */
class KovaMidiFX_RackContentPanel : public KovaStrata2_GuiBase,
                                    public juce::DragAndDropContainer
{
public:
    explicit KovaMidiFX_RackContentPanel (const MidiFxRackSources& sources);
    ~KovaMidiFX_RackContentPanel() override;

    void writeOrderText();
    void readOrderText();
    void insertUnit (int type, int index);
    void removeUnit (int type);
    void moveUnit (int draggedType, int targetType);
    int layoutUnits (juce::Rectangle<int> area);
    void setAllUnitsMinimised (bool minimised);
    void resetRack();
    void loadRackState (const juce::ValueTree& rack);
    void refreshFromState();
    bool isScaleUnitActive() const;
    void handleOverwriteChoice (int choice) override;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}
    /** Wheel turns over the rack end here: the units' own knobs take them, the rack does not scroll. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    /** The order text of a list of (type, minimised) pairs. */
    static juce::String makeOrderText (const juce::Array<std::pair<int, bool>>& units);
    /** The placeable units an order text names, in order, each type once. */
    static juce::Array<std::pair<int, bool>> parseOrderText (const juce::String& text, bool* hadDuplicates = nullptr);
    static bool isPlaceable (int type) noexcept { return type == 0 || type == 1 || type == 3; }

    const juce::Array<KovaMidiFxPanelBase*>& getUnits() const noexcept { return units; }
    int getNumSlots() const noexcept { return slots.size(); }
    AddComp* getSlot (int index) const noexcept { return slots[index]; }
    KovaMidiFxPanelBase* getUnitOfType (int type);
    juce::ValueTree& getStateTree() noexcept { return stateTree; }
    const juce::ValueTree& getDefaultRackTree() const noexcept { return defaultRackTree; }

    KovaMidiFX_Oct& getOctUnit() noexcept { return octUnit; }
    KovaMidiFX_Transp& getTranspUnit() noexcept { return transpUnit; }
    KovaMidiFX_Scaler& getScaleUnit() noexcept { return scaleUnit; }
    KovaMidiFX_TrigChance& getChanceUnit() noexcept { return chanceUnit; }
    KovaMidiFX_Velo& getVeloUnit() noexcept { return veloUnit; }

    /** Units of this edition's rack that are never placed: each is built, bound and reset on its
        first request and kept from then on. */
    KovaMidiFX_Harmonizer& getHarmonizerUnit();
    KovaMidiFX_CC& getCcUnit();
    KovaMidiFX_MidiCtrl& getMidiCtrlUnit();
    KovaMidiFX_NoteEcho& getNoteEchoUnit();

private:
    void rebuildSlots();
    void relayout();
    void takeAllUnitsOut (bool reset);

    juce::Array<juce::Rectangle<int>> slotBounds;
    juce::Array<KovaMidiFxPanelBase*> units;
    juce::OwnedArray<AddComp> slots;
    juce::Rectangle<int> layoutArea;

    // What the units built on request are built on.
    juce::AudioProcessorValueTreeState& parameterState;
    MidiFxHarmonizerData& harmonizerData;
    MidiFxCcData& ccData;
    MidiFxMidiCtrlData& midiCtrlData;
    MidiFxNoteEchoData& noteEchoData;

    KovaMidiFX_Oct octUnit;
    KovaMidiFX_Transp transpUnit;
    std::unique_ptr<KovaMidiFX_Harmonizer> harmonizerUnit;
    KovaMidiFX_TrigChance chanceUnit;
    KovaMidiFX_Scaler scaleUnit;
    KovaMidiFX_Velo veloUnit;
    std::unique_ptr<KovaMidiFX_CC> ccUnit;
    std::unique_ptr<KovaMidiFX_MidiCtrl> midiCtrlUnit;
    std::unique_ptr<KovaMidiFX_NoteEcho> noteEchoUnit;

    juce::ValueTree stateTree;
    juce::ValueTree scaleTree;
    juce::ValueTree defaultRackTree { "midifx" };
    const juce::Identifier orderId { "midifx_order" };
    float minimisedWidthFactor = 0.028f;
    juce::CriticalSection rackLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_RackContentPanel)
};
