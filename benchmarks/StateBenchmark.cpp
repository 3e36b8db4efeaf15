// What a host waits for when it saves or restores a project: the save of the largest state a
// restore keeps (hosts save on every project save), and the refusal of the hostile documents
// the readers' tests know, each restored as a chunk; the reading of the costliest document the
// reader accepts; and 160 loads into one instance of documents whose names are all new, against
// 160 loads of one such document.

#include "core/KovaStateChunk.h"
#include "core/KovaTextGate.h"
#include "core/KovaXmlNames.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/HostileText.h"
#include "support/StateTexts.h"

#include <benchmark/benchmark.h>

namespace
{
    juce::MemoryBlock chunkOf (const std::string& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) KovaStateChunk::magic);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        return out.getMemoryBlock();
    }

    void saveLargestState (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        HostHarness host { 48000.0, 512 };
        auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        const auto largest = StateTexts::largestState (*processor.createStateXml());
        processor.restoreStateFromXml (largest.get());

        for (auto _ : state)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            state.counters["bytes"] = (double) saved.getSize();
        }
    }

    void refuseHostileState (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        HostHarness host { 48000.0, 512 };
        const auto hostile = HostileText::documents ("KOVASTRATA2FREE")[(size_t) state.range (0)];
        const auto chunk = chunkOf (hostile.text);
        state.SetLabel (hostile.name);

        for (auto _ : state)
            host.getProcessor().setStateInformation (chunk.getData(), (int) chunk.getSize());
    }

    /** 160 restores into one instance, of 4,000 elements each with names of their own: every
        document new (range 1) or the same one every time (range 0). Names the plug-in does not
        write never become identifiers, so both cost the same. */
    void loadFreshNames (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        HostHarness host { 48000.0, 512 };
        const auto fresh = state.range (0) != 0;
        int seed = 0;

        for (auto _ : state)
        {
            for (int load = 0; load < 160; ++load)
            {
                state.PauseTiming();
                const auto chunk = chunkOf (HostileText::freshNames ("KOVASTRATA2FREE", 4000, fresh ? ++seed : 0));
                state.ResumeTiming();
                host.getProcessor().setStateInformation (chunk.getData(), (int) chunk.getSize());
            }
        }

        state.SetLabel (fresh ? "every document new" : "one document again");
    }

    /** As many attributes as a document may hold, as many on each element as one may hold: JUCE
        keeps an element's attributes in a list that each new one walks. */
    void readWidestDocument (benchmark::State& state)
    {
        const KovaTextGate::Limits limits;
        juce::String attributes;

        for (int a = 0; a < limits.maxAttributesPerElement; ++a)
            attributes << " a" << a << "=\"0.5\"";

        juce::String text ("<r>");

        for (int e = 0; e < limits.maxAttributes / limits.maxAttributesPerElement; ++e)
            text << "<e" << attributes << "/>";

        text << "</r>";

        KovaXmlNames names { "r", "e" };
        names.addNumbered ("a", 0, limits.maxAttributesPerElement - 1);

        for (auto _ : state)
            if (KovaTextGate::parseXml (text, names, limits) == nullptr)
                state.SkipWithError ("the document was refused");

        state.counters["bytes"] = (double) text.getNumBytesAsUTF8();
    }
}

BENCHMARK (readWidestDocument)->Unit (benchmark::kMillisecond);
BENCHMARK (saveLargestState)->Unit (benchmark::kMillisecond);
BENCHMARK (loadFreshNames)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (refuseHostileState)->DenseRange (0, (int) HostileText::documents ("a").size() - 1)->Unit (benchmark::kMillisecond);
