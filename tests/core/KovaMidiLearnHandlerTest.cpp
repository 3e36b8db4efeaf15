/*
 * Checks which control ids can be learned and how the learn window opens and closes. A menu result
 * opens the window or leaves it as it is, and the timer callback or a direct unlearn closes it and
 * stops the timer. No test sends a MIDI message, so none ends with an assignment.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/KovaMidiLearnHandler.h"

TEST (KovaMidiLearnHandler, LearnableIdsFollowTheControlFamilies)
{
    const KovaMidiLearnHandler handler;
    const auto& ids = handler.getLearnableIds();

    // 176 step ids, 33 row and set ids, 12 scale buttons, 169 unit-1 ids, 64 matrix ids.
    ASSERT_EQ (ids.size(), 454);
    // The indices pin the order: eleven ids per step, so index 10 ends step 1 and index 11 opens
    // step 2. The block starts add up as well: 176 + 33 + 12 = 221 for mod1_engine.
    EXPECT_EQ (ids[0], "seqrow1_stp_ptch1");
    EXPECT_EQ (ids[10], "seqrow3_stp_onoff1");
    EXPECT_EQ (ids[11], "seqrow1_stp_ptch2");
    EXPECT_EQ (ids[176], "seqrow1_onoff");
    EXPECT_EQ (ids[208], "nscale_scale");
    EXPECT_EQ (ids[220], "cscale_b12");
    EXPECT_EQ (ids[221], "mod1_engine");
    EXPECT_EQ (ids[389], "mod1_sah_dstsmth");
    EXPECT_EQ (ids[390], "modmtrx_u1_src");
    EXPECT_EQ (ids[453], "modmtrx_u8_dstdep");

    for (const auto* id : { "mod1_lfo_rate", "mod1_dlfo_stp32", "mod1_plfo_wp8", "mod1_slfo_m2_r16", "mod1_sah_srcrate" })
        EXPECT_TRUE (handler.isLearnable (id)) << id;

    EXPECT_FALSE (handler.isLearnable ("mod2_lfo_rate"));
    EXPECT_FALSE (handler.isLearnable (""));

    const std::set<juce::String> unique (ids.begin(), ids.end());
    EXPECT_EQ (unique.size(), (size_t) ids.size());

    // One list serves every instance.
    const KovaMidiLearnHandler another;
    EXPECT_EQ (&another.getLearnableIds(), &ids);
}

TEST (KovaMidiLearnHandler, LearnOpensAWindowThatEndsIdleWithoutAnAssignment)
{
    KovaMidiLearnHandler handler;
    EXPECT_FALSE (handler.isLearning());

    handler.handleLearnMenuResult ("mod1_lfo_rate", 0);
    EXPECT_FALSE (handler.isLearning()) << "a dismissed menu changes nothing";

    handler.handleLearnMenuResult ("mod1_lfo_rate", 1);
    EXPECT_TRUE (handler.isLearning());
    EXPECT_EQ (handler.getPendingId(), "mod1_lfo_rate");
    EXPECT_TRUE (handler.isTimerRunning());
    EXPECT_EQ (handler.getTimerInterval(), 5000);

    handler.handleLearnMenuResult ("mod1_lfo_rate", 2);
    EXPECT_TRUE (handler.isLearning()) << "unlearning an unassigned id does nothing";

    // Called directly, so the test need not wait out the 5000 ms interval.
    handler.timerCallback();
    EXPECT_FALSE (handler.isLearning());
    EXPECT_FALSE (handler.isTimerRunning());
    EXPECT_EQ (handler.getAssignedCc ("mod1_lfo_rate"), -1);
}

TEST (KovaMidiLearnHandler, UnlearnAlwaysClosesTheWindow)
{
    KovaMidiLearnHandler handler;
    // This id has no assignment either, yet a direct unlearn closes the window, whereas menu
    // result 2 leaves it open in the test above.
    handler.handleLearnMenuResult ("cscale_b1", 1);
    handler.unlearn ("cscale_b1");

    EXPECT_FALSE (handler.isLearning());
    EXPECT_FALSE (handler.isTimerRunning());
}
