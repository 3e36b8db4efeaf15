#include <gtest/gtest.h>

#include "RealtimeGuard.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

#include <thread>

// Host automation reaches the dispatch on the audio thread under VST3 and LV2: there it stores,
// raises the hand-over flags and returns without allocating. The framework's own parameter
// plumbing in front of it (setValueNotifyingHost) is not counted here.
TEST (DispatchRealtime, ChangesOffTheMessageThreadNeitherAllocateNorLock)
{
    HostHarness host { 48000.0, 512 };
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

    // Built here, before the guard: the ids a host's parameter objects would hand in, one or more
    // per owner kind, and two that no host parameter carries (one a record still owns).
    const juce::StringArray ids { "snapshot_snap", "seq_mode", "seq_gate", "hexa_pitch1_moddep1", "hexa_stepact2_moddep1",
                                  "mod1_lfo_rate", "mod1_plfo_wp3", "mod1_slfo_m2_r3", "mod1_mpenv_sync", "mod1_sah_srcrate",
                                  "mod_macro5", "mod_unit1_type", "snapshot_chainer_step5", "miditrig_mode", "fx_oct_moddep2",
                                  "fx_tp", "fx_scale_root", "record_leng", "rnd_button2", "mod2_lfo_rate", "no_such_parameter" };
    processor.seqCtrlParams.setParameter ("seq_gate", 0.8, 6);
    size_t allocations = 0, locks = 0;

    std::thread audioThread ([&]
    {
        RealtimeGuard guard;

        for (const auto& id : ids)
            processor.parameterChanged (id, id == "snapshot_snap" ? 6.0f : 1.0f);

        allocations = guard.getAllocations();
        locks = guard.getLocks();
    });
    audioThread.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);

    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    EXPECT_EQ (processor.getCurrentSnapshot(), 6);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (processor.getParameterTable().indexOf ("seq_gate")), 1.0f);
}
