#pragma once

#include <array>

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxHarmonizerData.h"

/** The harmonizer: adds up to six voices (an interval and a velocity ratio each) to every note.
    Voices of sequencer notes go to the added notes with their source's id; voices of echo notes go
    to the echo list with the echo's id, so that they end with the echo.
    Audio thread; reads its model's atomics without locking; the voice list has fixed storage.
*/
class KovaMidiFX_HarmonizerEngine : public KovaMidiFxProcBase
{
public:
    struct HarmonyVoice
    {
        float level = 0.0f;
        int interval = 0;
    };

    static constexpr int maxInterval = 36;
    static constexpr int voiceCapacity = 12;

    explicit KovaMidiFX_HarmonizerEngine (MidiFxHarmonizerData& data) noexcept : model (data) {}

    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    /** Fills the voice list from the model (modulation read at sample; -1: block maximum);
        returns whether any voice sounds. */
    bool buildVoices (ModSourceView modBlock, int sample) noexcept;

    int getNumVoices() const noexcept { return numVoices; }
    const HarmonyVoice& getVoice (int i) const noexcept { return voices[(size_t) i]; }

private:
    /** Appends one voice of every sounding voice for a note to list, tied to sourceId. */
    void addVoices (std::vector<FxNote>& list, int sourceId, int sampleOffset, float velocity, int note) const noexcept;

    MidiFxHarmonizerData& model;
    std::array<HarmonyVoice, voiceCapacity> voices {};
    int numVoices = 0;
};
