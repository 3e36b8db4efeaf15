#pragma once

/** The nine rack effects. The rack engine, the effect panels and the stored rack order use these numbers. */
enum class MidiFxUnitType : int
{
    Octave = 0,
    Transpose = 1,
    Harmonizer = 2,
    Scale = 3,
    Velocity = 4,
    Chance = 5,
    NoteEcho = 6,
    MidiCtrl = 7,
    MidiCC = 8
};

/** Per-type facts shared by the data models, the rack and the panels. */
struct MidiFxUnitInfo
{
    static constexpr int numTypes = 9;

    /** The state-tree type of the effect's data model. */
    static constexpr const char* treeType (MidiFxUnitType t) noexcept
    {
        constexpr const char* types[numTypes] = { "MidiFX_Octave", "MidiFX_Transpose", "MidiFX_Harmonizer",
                                                  "MidiFX_Scale", "MidiFX_Velocity", "MidiFX_Chance",
                                                  "MidiFX_NoteEcho", "MidiFX_MidiCtrl", "MidiFX_MidiCC" };
        return types[index (t)];
    }

    /** The prefix of the effect's parameter ids; the power switch is prefix + "_onoff". */
    static constexpr const char* idPrefix (MidiFxUnitType t) noexcept
    {
        constexpr const char* prefixes[numTypes] = { "fx_oct", "fx_tp", "fx_harm", "fx_scale", "fx_vel",
                                                     "fx_chance", "fx_necho", "fx_midictrl", "fx_ccctrl" };
        return prefixes[index (t)];
    }

    /** The number that names the effect in the rack order text: 10, 20, ... 90. */
    static constexpr int orderToken (MidiFxUnitType t) noexcept { return (index (t) + 1) * 10; }

private:
    static constexpr int index (MidiFxUnitType t) noexcept
    {
        const auto i = (int) t;
        return i < 0 ? 0 : (i >= numTypes ? numTypes - 1 : i);
    }
};
