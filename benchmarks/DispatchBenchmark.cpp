// Time of one automated parameter change per owner kind, as a host makes it on its audio thread:
// the parameter takes the value and notifies its listeners, which store it into the owning record.

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <utility>

namespace
{
    juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::RangedAudioParameter*> (parameter); withId != nullptr && withId->getParameterID() == id)
                return withId;

        return nullptr;
    }

    /** Runs the measured loop on a thread of its own: a host automates on its audio thread, never on
        the plug-in's message thread, where a change takes the editor's path. */
    template <typename Change>
    void runOnAudioThread (benchmark::State& state, Change&& change)
    {
        std::thread audioThread ([&state, &change]
        {
            // Two values far apart, so that every change is a change and reaches the record.
            constexpr float values[] { 0.2f, 0.8f };
            size_t next = 0;

            for (auto _ : state)
            {
                change (values[next]);
                next ^= 1;
            }
        });

        audioThread.join();
    }

    /** The whole path: the parameter object, the framework's listeners, the processor's dispatch. */
    void automatedChange (benchmark::State& state, const char* id)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        HostHarness host (48000.0, 512);
        auto* parameter = findParameter (host.getProcessor(), id);

        if (parameter == nullptr)
        {
            state.SkipWithError ("no such parameter");
            return;
        }

        runOnAudioThread (state, [parameter] (float normalised)
        {
            parameter->setValue (normalised);
            parameter->sendValueChangedMessageToListeners (normalised);
        });
    }

    /** The processor's dispatch alone, entered by id as the framework's listener hands it in. */
    void dispatchById (benchmark::State& state, const char* id)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        HostHarness host (48000.0, 512);
        auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        auto* parameter = findParameter (processor, id);

        if (parameter == nullptr)
        {
            state.SkipWithError ("no such parameter");
            return;
        }

        const auto& paramId = parameter->getParameterID();

        runOnAudioThread (state, [&processor, parameter, &paramId] (float normalised)
        {
            processor.parameterChanged (paramId, parameter->convertFrom0to1 (normalised));
        });
    }

    /** One parameter per owner kind; where the kind owns several, the one its owner lists last. */
    constexpr std::pair<const char*, const char*> parametersByOwnerKind[] {
        { "seqctrl", "seq_midich" },
        { "hexa", "hexa_accprob_moddep2" },
        { "lfo", "mod1_lfo_smth" },
        { "problfo", "mod1_plfo_squ" },
        { "steplfo", "mod1_slfo_on16" },
        { "envelope", "mod1_mpenv_sync" },
        { "sampleandhold", "mod1_sah_smth" },
        { "macro", "mod_macro8" },
        { "modunit", "mod_unit1_onoff" },
        { "chainer", "snapshot_snapmidi" },
        { "trigger", "miditrig_mode" },
        { "fxoctave", "fx_oct_moddep2" },
        { "fxtranspose", "fx_tp" },
        { "fxscale", "fx_scale_root" },
        { "recorder", "record_leng" },
        { "unowned", "rnd_button10" },
    };

    const bool registered = []
    {
        for (const auto& [kind, id] : parametersByOwnerKind)
        {
            const std::string name (kind);
            benchmark::RegisterBenchmark (("automatedChange/" + name).c_str(), automatedChange, id)->UseRealTime();
            benchmark::RegisterBenchmark (("dispatchById/" + name).c_str(), dispatchById, id)->UseRealTime();
        }

        return true;
    }();
}
