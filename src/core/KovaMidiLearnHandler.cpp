/*
 * Builds the list of control ids that can be learned and keeps the learning window and the
 * controller assignments. A learn choice stores the id and starts the timer; the window closes
 * when the timer fires or when an assignment is removed. Assignments are looked up by searching an
 * array whose position is the controller number, so its slots must keep their places.
 */
#include "core/KovaMidiLearnHandler.h"

namespace
{
void addNumbered (juce::StringArray& ids, const juce::String& base, int count)
{
    for (int n = 1; n <= count; ++n)
        ids.add (base + juce::String (n));
}

void addSequencerRowIds (juce::StringArray& ids)
{
    // Each base gets the steps 1 to 16 appended, as in "seqrow1_stp_ptch16": 11 bases give 176
    // ids.
    static const char* const perStep[] = { "seqrow1_stp_ptch", "seqrow1_stp_oct", "seqrow1_stp_vel",
                                           "seqrow1_stp_gate", "seqrow1_stp_prob", "seqrow1_stp_tie",
                                           "seqrow1_stp_mute", "seqrow2_stp_val", "seqrow2_stp_onoff",
                                           "seqrow3_stp_val", "seqrow3_stp_onoff" };

    for (int step = 1; step <= 16; ++step)
        for (auto* base : perStep)
            ids.add (juce::String (base) + juce::String (step));

    for (auto* row : { "seqrow1_", "seqrow2_", "seqrow3_" })
        for (auto* control : { "onoff", "clkcurv", "seqdir", "seqspd", "seqstrt", "seqsize" })
            ids.add (juce::String (row) + control);

    ids.addArray ({ "seq1set_goct", "seq1set_transp", "seq1set_transp_prepost", "seq1set_kbrange",
                    "seq1set_swing", "seq2set_min", "seq2set_rng", "seq2set_tar_main", "seq3set_min",
                    "seq3set_rng", "seq3set_tar_main", "scale_mode", "nscale_root", "nscale_rootshft",
                    "nscale_scale" });

    addNumbered (ids, "cscale_b", 12);
}

void addModUnitIds (juce::StringArray& ids)
{
    // Only this unit's controls are listed; ids of another unit would not pass isLearnable.
    const juce::String unit ("mod1");
    const auto addAll = [&ids, &unit] (std::initializer_list<const char*> suffixes)
    {
        for (auto* suffix : suffixes)
            ids.add (unit + suffix);
    };

    addAll ({ "_engine", "_smth", "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_phase" });
    addNumbered (ids, unit + "_dlfo_stp", 32);
    addAll ({ "_dlfo_size", "_dlfo_interp", "_dlfo_rate", "_dlfo_sync", "_dlfo_phase" });
    addNumbered (ids, unit + "_plfo_wp", 8);
    addAll ({ "_plfo_raterngonoff", "_plfo_raterngmin", "_plfo_raterngmax", "_plfo_phrngonoff",
              "_plfo_phrngmin", "_plfo_phrngmax", "_plfo_rate", "_plfo_sync", "_plfo_phase",
              "_slfo_wave", "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_swg", "_slfo_stepratemode" });

    // The step number ends the id, after the whole suffix: step 3 of "_slfo_m1_r" is
    // "mod1_slfo_m1_r3".
    for (int step = 1; step <= 16; ++step)
        for (auto* suffix : { "_slfo_w", "_slfo_vl", "_slfo_lk", "_slfo_on", "_slfo_m1_r", "_slfo_m2_r" })
            ids.add (unit + suffix + juce::String (step));

    addAll ({ "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph", "_sah_dstrate", "_sah_dstsync",
              "_sah_dstsmth" });
}

void addModMatrixIds (juce::StringArray& ids)
{
    // Here the number sits in the middle, as in "modmtrx_u1_src"; 8 slots with 8 suffixes give 64
    // ids.
    for (int slot = 1; slot <= 8; ++slot)
        for (auto* suffix : { "_src", "_srcmin", "_srcmax", "_dstmain", "_dstseq", "_dstmidi", "_dstcc", "_dstdep" })
            ids.add ("modmtrx_u" + juce::String (slot) + suffix);
}
} // namespace

//==============================================================================
KovaMidiLearnHandler::KovaMidiLearnHandler() = default;

KovaMidiLearnHandler::~KovaMidiLearnHandler()
{
    stopTimer();
}

const juce::StringArray& KovaMidiLearnHandler::sharedLearnableIds()
{
    // Every handler holds a reference to this list, so it needs static lifetime.
    static const juce::StringArray ids = []
    {
        juce::StringArray result;
        addSequencerRowIds (result);
        addModUnitIds (result);
        addModMatrixIds (result);
        return result;
    }();

    return ids;
}

//==============================================================================
void KovaMidiLearnHandler::handleLearnMenuResult (const juce::String& id, int result)
{
    if (result == learnItemId)
    {
        pendingId = id;
        learning = true;
        // Starting a running timer restarts its countdown, so a second learn choice replaces the
        // pending id and gets the full window again.
        startTimer (learnWindowMs);
    }
    else if (result == unlearnItemId && getAssignedCc (id) >= 0)
    {
        // Reached only for an assigned id, so this choice on an unassigned control leaves an open
        // window running.
        unlearn (id);
    }
}

void KovaMidiLearnHandler::unlearn (const juce::String& id)
{
    // The slot is blanked, not removed: removing slot 7 would move the assignment of controller 8
    // down to 7.
    if (const auto cc = getAssignedCc (id); cc >= 0)
        assignedIds.set (cc, {});

    // The window closes whichever id it was armed for, even when id had no assignment.
    learning = false;
    stopTimer();
}

int KovaMidiLearnHandler::getAssignedCc (const juce::String& id) const
{
    // An empty id would match every free controller slot.
    return id.isEmpty() ? -1 : assignedIds.indexOf (id);
}

void KovaMidiLearnHandler::timerCallback()
{
    // A JUCE timer repeats until stopped. The pending id stays behind, so it counts only while
    // isLearning is true.
    stopTimer();
    learning = false;
}
