#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstring>
#include <memory>

/** A plug-in of the tests' own, built on the same patched VST 2.4 wrapper as ours, for what the
    wrapper does that our MIDI effect never reaches: it has audio pins, whose properties the
    wrapper reports; renaming its program updates the host's display and choosing its second
    program changes its latency; and its programs are named after the SMPTE frame rate of the
    host's last block. Its first parameter moves the second one to its value each time it takes
    one, which the plug-in reports on the thread that set it, and its state is the first
    parameter's value, which a restore sets as the plug-in's own change. */
class Vst2ProbeProcessor final : public juce::AudioProcessor
{
public:
    Vst2ProbeProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("In", juce::AudioChannelSet::stereo())
                              .withOutput ("Out", juce::AudioChannelSet::stereo()))
    {
        auto ownedFollower = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "follower", 1 }, "Follower", 0.0f, 1.0f, 0.5f);
        auto ownedLevel = std::make_unique<LevelParameter> (*ownedFollower);
        level = ownedLevel.get();
        addParameter (ownedLevel.release());
        addParameter (ownedFollower.release());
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

    void getStateInformation (juce::MemoryBlock& destData) override
    {
        const auto value = level->getValue();
        destData.replaceAll (&value, sizeof (value));
    }

    void setStateInformation (const void* data, int sizeInBytes) override
    {
        auto value = 0.0f;

        if (data == nullptr || sizeInBytes != (int) sizeof (value))
            return;

        std::memcpy (&value, data, sizeof (value));
        level->setValueNotifyingHost (value);
    }

private:
    /** Moves its follower to each value it takes, on the thread that set it. */
    class LevelParameter final : public juce::AudioProcessorParameter
    {
    public:
        explicit LevelParameter (juce::AudioProcessorParameter& followerIn) : follower (followerIn) {}

        float getValue() const override { return value.load(); }

        void setValue (float newValue) override
        {
            value = newValue;
            follower.setValueNotifyingHost (newValue);
        }

        float getDefaultValue() const override { return 0.5f; }
        juce::String getName (int maximumLength) const override { return juce::String ("Level").substring (0, maximumLength); }
        juce::String getLabel() const override { return {}; }
        float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }

    private:
        juce::AudioProcessorParameter& follower;
        std::atomic<float> value { 0.5f };
    };

    LevelParameter* level = nullptr;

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
