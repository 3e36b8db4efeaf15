#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** A plug-in of the tests' own, built on the same patched VST 2.4 wrapper as ours, for what the
    wrapper does that our MIDI effect never reaches: it has audio pins, whose properties the
    wrapper reports; renaming its program updates the host's display and choosing its second
    program changes its latency; and its programs are named after the SMPTE frame rate of the
    host's last block. */
class Vst2ProbeProcessor final : public juce::AudioProcessor
{
public:
    Vst2ProbeProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("In", juce::AudioChannelSet::stereo())
                              .withOutput ("Out", juce::AudioChannelSet::stereo()))
    {
    }

    const juce::String getName() const override { return "KOVA VST2 Probe"; }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        buffer.clear();
        const auto position = getPlayHead() != nullptr ? getPlayHead()->getPosition() : juce::nullopt;
        frameRate = position.hasValue() ? encode (position->getFrameRate()) : noFrameRate;
    }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    int getNumPrograms() override { return 2; }
    int getCurrentProgram() override { return currentProgram; }

    void setCurrentProgram (int index) override
    {
        currentProgram = index;
        setLatencySamples (index * latencyPerProgram);
    }

    /** "24", "30 pull-down drop" and the like, or "none" when the host gave no rate. */
    const juce::String getProgramName (int) override
    {
        const auto code = frameRate.load();

        if (code == noFrameRate)
            return "none";

        return juce::String (code / 4) + ((code & 2) != 0 ? " pull-down" : "") + ((code & 1) != 0 ? " drop" : "");
    }

    void changeProgramName (int, const juce::String&) override
    {
        updateHostDisplay (ChangeDetails().withProgramChanged (true));
    }

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    static constexpr int latencyPerProgram = 64;
    static constexpr int noFrameRate = -1;

    static int encode (juce::Optional<juce::AudioPlayHead::FrameRate> rate)
    {
        if (! rate.hasValue())
            return noFrameRate;

        return rate->getBaseRate() * 4 + (rate->isPullDown() ? 2 : 0) + (rate->isDrop() ? 1 : 0);
    }

    int currentProgram = 0;
    std::atomic<int> frameRate { noFrameRate };
};

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Vst2ProbeProcessor();
}
