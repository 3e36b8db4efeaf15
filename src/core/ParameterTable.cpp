/*
 * Expands a compact list of rows into the flat, index-ordered catalogue of host parameters. The
 * constructor walks the rows through addRow, which turns each into one entry or a numbered family
 * and hands the modulation companions to addCompanions; both end in addEntry, which appends to the
 * parallel id, name, range and default arrays. Once these are filled, the constructor derives two
 * look-ups from the ids: id to index, then depth to source, where the second relies on the first.
 * After that the getters only read, so a table's content is fixed when its constructor returns.
 */
#include "core/ParameterTable.h"

/** One line of the catalogue: a single entry or a numbered family, with its modulation companions. */
struct ParameterTable::Row
{
    // The factories below fill these fields by position, so the order of the fields has to match
    // their initialiser lists.
    const char* id;              // the id, or the id base of a family
    const char* name;            // the display name, or its base
    float start, end, step, def;
    int companions;              // 0, 2 (one modulation slot) or 4 (two slots)
    const char* companionBase;   // base name of the companions when it differs from the entry's name
    int first, last;             // a family has one member per N = first..last; 0, 0 marks a single entry
    int nameOffset;              // a family member's display number is N + nameOffset
    int oneAt;                   // the family member whose default is 1 instead of def (0: none)

    // The four trailing zeros stand for first, last, nameOffset and oneAt; first = 0 is what makes
    // isFamily() answer false.
    static constexpr Row single (const char* paramId, const char* displayName, float lo, float hi, float interval, float fallback)
    {
        return { paramId, displayName, lo, hi, interval, fallback, 0, nullptr, 0, 0, 0, 0 };
    }

    /** A parameter followed immediately by its four companions. */
    static constexpr Row modulated (const char* paramId, const char* displayName, float lo, float hi, float interval, float fallback,
                                    const char* companionName = nullptr)
    {
        // Leaving companionName null makes addRow build the companion names from displayName, so
        // it is passed only where the two spellings differ.
        return { paramId, displayName, lo, hi, interval, fallback, 4, companionName, 0, 0, 0, 0 };
    }

    // firstN must be at least 1, because a row with first = 0 is taken for a single entry. The
    // range is inclusive: 1, 7 gives seven members. Ids are idBase plus N, so two families may
    // share a base when their numbers do not overlap, as the two mod_macro rows do with 1 to 4 and
    // 5 to 8.
    static constexpr Row family (const char* idBase, const char* nameBase, int firstN, int lastN,
                                 float lo, float hi, float interval, float fallback)
    {
        return { idBase, nameBase, lo, hi, interval, fallback, 0, nullptr, firstN, lastN, 0, 0 };
    }

    /** Members first, then the companions of every member as one block, member by member. */
    constexpr Row withCompanions (int count) const  { auto r = *this; r.companions = count; return r; }
    // Shifts the number in the display names only; ids keep N. With an offset of -1, hexa_pitch1
    // is shown as "Hexa Pitch0" and its first companion as "Hexa Pitch0 ModS1".
    constexpr Row withNameOffset (int offset) const { auto r = *this; r.nameOffset = offset; return r; }
    // Gives one member a default of 1 while the others keep def: hexa_stepact with n = 1 starts
    // with member 1 at 1 and members 2 to 5 at 0. The unset value 0 matches no member, as families
    // count from 1.
    constexpr Row withDefaultOneAt (int n) const    { auto r = *this; r.oneAt = n; return r; }

    bool isFamily() const noexcept { return first > 0; }
};

ParameterTable::ParameterTable()
{
    using R = Row;
    // These are the interval of the range: 1 snaps values to whole steps counted from the start, 0
    // means no snapping.
    static constexpr float stepped = 1.0f, continuous = 0.0f;

    // Row order decides every index. The five single rows take 0 to 4, seq_dir takes 5 and its
    // companions 6 to 9, so seq_clkmul lands on 10. Inserting, removing or moving a row, or
    // changing its companion count or family size, shifts all entries behind it and so changes the
    // host's parameter indices.
    static constexpr Row rows[] = {
        R::single ("seq_mode", "SEQ Mode", 0, 1, stepped, 0),
        R::single ("seq_clock", "SEQ Clock", 0, 9, stepped, 7),
        R::single ("seq_clktype", "SEQ Clock Type", 0, 2, stepped, 0),
        R::single ("seq_clkstrthostsync", "SEQ Start Pos Host Sync", 0, 1, stepped, 0),
        R::single ("seq_midich", "Midi CH", 0, 15, stepped, 0),
        R::modulated ("seq_dir", "SEQ Dir", 0, 5, stepped, 0),
        R::modulated ("seq_clkmul", "SEQ Clock Mul", 0, 1, continuous, 0.5f),
        R::modulated ("seq_shuffle", "SEQ Shuffle", 0, 1, continuous, 0.5f),
        R::modulated ("seq_strt", "SEQ Start", 0, 15, stepped, 0),
        R::modulated ("seq_size", "SEQ Size", 0, 15, stepped, 15),
        R::modulated ("seq_velo", "SEQ Velo", 0, 1, continuous, 0.5f),
        R::modulated ("seq_gate", "SEQ Gate", 0, 1, continuous, 0.5f),
        R::modulated ("seq_acc", "SEQ Acc", 0, 1, continuous, 0.5f),
        R::modulated ("seq_reset", "SEQ Reset", 0, 1024, stepped, 0),
        // The Dark companions are named on "DarkSeq", their parameters on "DarkSEQ"; knob range keeps "DarkSEQ".
        R::modulated ("darkseq_dir1", "DarkSEQ Dir1", 0, 2, stepped, 0, "DarkSeq Dir1"),
        R::modulated ("darkseq_dir2", "DarkSEQ Dir2", 0, 2, stepped, 0, "DarkSeq Dir2"),
        R::modulated ("darkseq_oct1", "DarkSEQ Oct1", 0, 2, stepped, 1, "DarkSeq Oct1"),
        R::modulated ("darkseq_oct2", "DarkSEQ Oct2", 0, 2, stepped, 1, "DarkSeq Oct2"),
        R::modulated ("darkseq_knobrng", "DarkSEQ Knob RNG", 0, 4, stepped, 0),
        R::single ("seqctrl_velo_globalstep", "Velo Global/Step", 0, 1, stepped, 0),
        R::single ("seqctrl_gate_globalstep", "Gate Global/Step", 0, 1, stepped, 0),
        R::modulated ("seq_pshift", "Pitch Shift", -24, 24, stepped, 0),

        // Hexa pitch names count the cells from 0 while their ids count from 1.
        R::family ("hexa_pitch", "Hexa Pitch", 1, 7, 0, 12, stepped, 0).withNameOffset (-1).withCompanions (4),
        R::family ("hexa_stepact", "Hexa Step Act", 1, 5, 0, 1, continuous, 0).withDefaultOneAt (1).withCompanions (2),
        R::family ("hexa_centerstepact", "Hexa Center Step Act", 1, 7, 0, 1, continuous, 0).withDefaultOneAt (2).withCompanions (2),
        R::family ("hexa_stepoct", "Hexa Step Oct", 1, 5, 0, 1, continuous, 0).withDefaultOneAt (3).withCompanions (2),
        R::modulated ("hexa_trigprob", "Hexa Trig Prob", 0, 1, continuous, 1),
        R::modulated ("hexa_slurprob", "Hexa Slur Prob", 0, 1, continuous, 0),
        R::modulated ("hexa_accprob", "Hexa Acc Prob", 0, 1, continuous, 0),

        R::single ("mod_unit1_onoff", "Mod Unit1 OnOff", 0, 1, stepped, 1),
        R::single ("mod_unit1_type", "Mod Unit1 Type", 0, 4, stepped, 0),
        R::single ("mod1_lfo_wave", "Mod1 LFO Wave", 0, 7, stepped, 0),
        R::single ("mod1_lfo_rate", "Mod1 LFO Rate", 0, 1, continuous, 0.5f),
        R::single ("mod1_lfo_ph", "Mod1 LFO Phase", 0, 1, continuous, 0),
        R::single ("mod1_lfo_offst", "Mod1 LFO Offset", 0, 1, continuous, 0.5f),
        R::single ("mod1_lfo_jit", "Mod1 LFO Jitter", 0, 1, continuous, 0),
        R::single ("mod1_lfo_sync", "Mod1 LFO Sync", 0, 1, stepped, 0),
        R::single ("mod1_lfo_inv", "Mod1 LFO Inv", 0, 1, stepped, 0),
        R::single ("mod1_lfo_squ", "Mod1 LFO Square", 0, 1, stepped, 0),
        R::single ("mod1_lfo_sat", "Mod1 LFO Saturate", 0, 1, stepped, 0),
        R::single ("mod1_lfo_wid", "Mod1 LFO Width", 0, 1, continuous, 1),
        R::single ("mod1_lfo_smth", "Mod1 LFO Smth", 0, 1, continuous, 0),

        R::family ("mod1_plfo_wp", "Mod1 PLFO Prob", 1, 8, 0, 1, continuous, 0.5f),
        R::single ("mod1_plfo_raterngonoff", "Mod1 PLFO RRng", 0, 1, stepped, 0),
        R::single ("mod1_plfo_raterngmin", "Mod1 PLFO RRngMin", 0, 1, continuous, 0),
        R::single ("mod1_plfo_raterngmax", "Mod1 PLFO RRngMax", 0, 1, continuous, 1),
        R::single ("mod1_plfo_phrngonoff", "Mod1 PLFO PRng", 0, 1, stepped, 0),
        R::single ("mod1_plfo_phrngmin", "Mod1 PLFO PRngMin", 0, 1, continuous, 0),
        R::single ("mod1_plfo_phrngmax", "Mod1 PLFO PRngMax", 0, 1, continuous, 1),
        R::single ("mod1_plfo_rate", "Mod1 PLFO Rate", 0, 1, continuous, 0.5f),
        R::single ("mod1_plfo_sync", "Mod1 PLFO Sync", 0, 1, stepped, 0),
        R::single ("mod1_plfo_ph", "Mod1 PLFO Phase", 0, 1, continuous, 0),
        R::single ("mod1_plfo_phinv", "Mod1 PLFO PhaseInv", 0, 1, stepped, 0),
        R::single ("mod1_plfo_sat", "Mod1 PLFO Saturetion", 0, 1, stepped, 0),
        R::single ("mod1_plfo_squ", "Mod1 PLFO Square", 0, 1, stepped, 0),

        R::single ("mod1_slfo_wave", "Mod1 SLFO Wave", 0, 13, stepped, 13),
        R::single ("mod1_slfo_spd", "Mod1 SLFO Spd", 0, 24, stepped, 9),
        R::single ("mod1_slfo_start", "Mod1 SLFO Start", 0, 15, stepped, 0),
        R::single ("mod1_slfo_size", "Mod1 SLFO Size", 0, 15, stepped, 15),
        R::single ("mod1_slfo_swg", "Mod1 SLFO Swg", 0, 1, continuous, 0.5f),
        R::single ("mod1_slfo_stepratemode", "Mod1 SLFO StepRate Mode", 0, 1, stepped, 0),
        R::family ("mod1_slfo_w", "Mod1 SLFO Wave", 1, 16, 0, 12, stepped, 12),
        R::family ("mod1_slfo_vl", "Mod1 SLFO Val", 1, 16, 0, 1, continuous, 0),
        R::family ("mod1_slfo_lk", "Mod1 SLFO Lock", 1, 16, 0, 1, stepped, 0),
        R::family ("mod1_slfo_on", "Mod1 SLFO OnOff", 1, 16, 0, 1, stepped, 1),
        R::family ("mod1_slfo_m1_r", "Mod1 SLFO Mode1 Rate", 1, 16, 0, 25, stepped, 0),
        R::family ("mod1_slfo_m2_r", "Mod1 SLFO Mode2 Rate", 1, 16, 0, 1, continuous, 0.5f),

        R::single ("mod1_mpenv_frate", "Mod1 MPEnv Rate", 0, 1, continuous, 0.5f),
        R::single ("mod1_mpenv_srate", "Mod1 MPEnv SyncRate", 0, 27, stepped, 12),
        R::single ("mod1_mpenv_sync", "Mod1 MPEnv Sync", 0, 1, stepped, 0),

        R::single ("mod1_sah_srcwave", "Mod1 S&H Wave", 0, 4, stepped, 4),
        R::single ("mod1_sah_srcrate", "Mod1 S&H Src Rate", 0, 1, continuous, 0.5f),
        R::single ("mod1_sah_srcsync", "Mod1 S&H Src Sync", 0, 1, stepped, 0),
        R::single ("mod1_sah_srcph", "Mod1 S&H Src Ph", 0, 1, continuous, 0),
        R::single ("mod1_sah_dstrate", "Mod1 S&H SmplRate", 0, 1, continuous, 0.5f),
        R::single ("mod1_sah_dstsync", "Mod1 S&H Smpl Sync", 0, 1, stepped, 0),
        R::single ("mod1_sah_smth", "Mod1 S&H Smooth", 0, 1, continuous, 0),

        // Macros 1 to 4 are continuous, macros 5 to 8 are switches.
        R::family ("mod_macro", "Macro", 1, 4, 0, 1, continuous, 0),
        R::family ("mod_macro", "Macro", 5, 8, 0, 1, stepped, 0),

        R::single ("snapshot_snap", "Snapshot", 0, 11, stepped, 0),
        R::single ("snapshot_snapmidi", "Snapshot MidiCtrl", 0, 1, stepped, 0),
        R::single ("snapshot_chainer_onoff", "Snapshot Chainer On/Off", 0, 1, stepped, 0),
        R::single ("snapshot_chainer_size", "Snapshot Chainer Size", 0, 15, stepped, 3),
        R::single ("snapshot_chainer_stepinc", "Snapshot Chainer StepInc", 0, 4, stepped, 2),
        R::family ("snapshot_chainer_step", "Snapshot Chainer Step", 1, 16, 0, 15, stepped, 0),

        R::single ("miditrig_onoff", "Midi Trigger On/Off", 0, 1, stepped, 0),
        R::single ("miditrig_mode", "Midi Trigger Mode", 0, 2, stepped, 0),

        R::single ("fx_oct_onoff", "FX Oct OnOff", 0, 1, stepped, 1),
        R::modulated ("fx_oct", "FX Oct", -2, 2, stepped, 0),
        R::single ("fx_tp_onoff", "FX TP OnOff", 0, 1, stepped, 1),
        R::single ("fx_tp_midictrl", "FX TP Midi Ctrl", 0, 1, stepped, 0),
        R::modulated ("fx_tp", "FX TP", -12, 12, stepped, 0),
        R::single ("fx_scale_onoff", "FX Scale OnOff", 0, 1, stepped, 1),
        R::modulated ("fx_scale_root", "FX Scale Root", 0, 11, stepped, 0),
        R::single ("fx_scale_rootshft", "FX Scale Root Shift", 0, 1, stepped, 0),

        // Nothing reads the randomize buttons; they keep their places so record_leng stays at index 389.
        R::family ("rnd_button", "Randomize Button", 1, 10, 0, 1, stepped, 0),
        R::single ("record_leng", "Record Leng", 0, 128, stepped, 0),
    };

    // The final size is known, so the storage is reserved once instead of growing during the
    // appends.
    ids.ensureStorageAllocated (numParameters);
    names.ensureStorageAllocated (numParameters);
    ranges.reserve ((size_t) numParameters);
    defaults.reserve ((size_t) numParameters);
    nonAutomatableIndices.clear();

    for (const auto& row : rows)
        addRow (row);

    // Rows and numParameters have to be changed together: sourceOfDepth is sized by the constant,
    // while the loops below run over the ids actually added.
    jassert (ids.size() == numParameters);

    // Ids must be unique, since setting an id a second time would replace the index stored for the
    // first.
    for (int i = 0; i < ids.size(); ++i)
        indexOfId.set (ids[i], i + 1);

    // -1 marks an entry that is not a depth; the loop below overwrites it for depths only.
    sourceOfDepth.assign ((size_t) numParameters, -1);

    // Must run after indexOfId is filled, because indexOf reads it. The source is found by id
    // rather than by a fixed distance, as that distance varies: with two slots seq_dir_moddep1
    // (index 8) lies two behind seq_dir_modsrc1 (index 6), with one slot the depth directly
    // follows its source. The slot number at the end of the id survives the replacement, so slot 2
    // maps to slot 2.
    for (int i = 0; i < ids.size(); ++i)
        if (ids[i].contains ("_moddep"))
            sourceOfDepth[(size_t) i] = indexOf (ids[i].replace ("_moddep", "_modsrc"));
}

const ParameterTable& ParameterTable::shared()
{
    // A function-local static is constructed on the first call, and the language makes threads
    // that arrive meanwhile wait until it is complete. That first call therefore carries the cost
    // of building and allocating the whole table.
    static const ParameterTable table;
    return table;
}

void ParameterTable::addRow (const Row& row)
{
    const juce::NormalisableRange<float> range { row.start, row.end, row.step };

    if (! row.isFamily())
    {
        // The parameter goes in before its companions, which gives them the indices right after
        // it. A row without companions passes a count of 0, and addCompanions then adds nothing.
        addEntry (row.id, row.name, range, row.def);
        addCompanions (row.id, row.companionBase != nullptr ? row.companionBase : row.name, row.companions);
        return;
    }

    const juce::String idBase (row.id), nameBase (row.name);
    const juce::String companionBase (row.companionBase != nullptr ? row.companionBase : row.name);

    // All members are added before any companion, so a family's members sit on consecutive
    // indices.
    for (int n = row.first; n <= row.last; ++n)
        addEntry (idBase + juce::String (n), nameBase + juce::String (n + row.nameOffset), range,
                  n == row.oneAt ? 1.0f : row.def);

    // A second pass over the same numbers appends the companions. For hexa_stepact the members
    // take 117 to 121, then hexa_stepact1_modsrc1 is 122, hexa_stepact1_moddep1 is 123 and
    // hexa_stepact2_modsrc1 is 124.
    for (int n = row.first; n <= row.last; ++n)
        addCompanions (idBase + juce::String (n), companionBase + juce::String (n + row.nameOffset), row.companions);
}

void ParameterTable::addEntry (const juce::String& id, const juce::String& name,
                               juce::NormalisableRange<float> range, float def)
{
    // The four arrays are parallel: position i in each describes the same parameter, so they must
    // always grow together.
    ids.add (id);
    names.add (name);
    ranges.push_back (range);
    defaults.push_back (def);
}

void ParameterTable::addCompanions (const juce::String& id, const juce::String& baseName, int count)
{
    // The count covers sources and depths together, so it has to be even: 4 gives two slots, 2
    // gives one.
    jassert (count == 0 || count == 2 || count == 4);
    const int slots = count / 2;

    // Source companions choose a modulation source channel (0 = none), depth companions are bipolar.
    for (int slot = 1; slot <= slots; ++slot)
        addEntry (id + "_modsrc" + juce::String (slot), baseName + " ModS" + juce::String (slot), { 0.0f, 12.0f, 1.0f }, 0.0f);

    // Depths come in a loop of their own so that all sources precede them: modsrc1, modsrc2,
    // moddep1, moddep2. Merging the two loops would interleave them and change the indices.
    for (int slot = 1; slot <= slots; ++slot)
        addEntry (id + "_moddep" + juce::String (slot), baseName + " ModD" + juce::String (slot), { -1.0f, 1.0f, 0.0f }, 0.0f);
}

juce::String ParameterTable::getId (int index) const
{
    // The assertion acts in debug builds only; in release an index out of range yields an empty
    // string, because StringArray checks its bounds itself.
    jassert (isValidIndex (index));
    return ids[index];
}

juce::String ParameterTable::getName (int index) const
{
    jassert (isValidIndex (index));
    return names[index];
}

juce::NormalisableRange<float> ParameterTable::getRange (int index) const
{
    jassert (isValidIndex (index));
    // A std::vector does not check its index, hence the explicit test; a bad index gets the
    // default range of 0 to 1.
    return isValidIndex (index) ? ranges[(size_t) index] : juce::NormalisableRange<float>();
}

float ParameterTable::getDefault (int index) const
{
    jassert (isValidIndex (index));
    return isValidIndex (index) ? defaults[(size_t) index] : 0.0f;
}

bool ParameterTable::isAutomatable (int index) const
{
    jassert (isValidIndex (index));
    // Works by exclusion: an index counts as automatable unless it is listed, and the constructor
    // leaves the list empty.
    return ! nonAutomatableIndices.contains (index);
}

int ParameterTable::indexOf (const juce::String& id) const
{
    // seq_dir is stored as 6 and comes back as 5; an unknown id reads as 0 and comes back as -1.
    return indexOfId[id] - 1;
}

int ParameterTable::getSourceOfDepth (int index) const noexcept
{
    // Has no assertion, so an index out of range is an accepted input here: the -1 from a failed
    // indexOf can be passed straight in and gives -1 again.
    return isValidIndex (index) ? sourceOfDepth[(size_t) index] : -1;
}
