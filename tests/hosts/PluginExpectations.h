#pragma once

#include <cstddef>

/** What a host should see of the built plug-in, whichever format loads it. */
namespace KovaExpected
{
    static constexpr const char* name = "KOVA-Strata2_free";
    static constexpr const char* vendor = "KOVA-Plugins";
    static constexpr const char* version = "1.0.24";
    static constexpr const char* lv2Uri = "https://kova-plugins.invalid/lv2/strata2-free";
    static constexpr int vst2VendorVersion = 0x10018; // 1.0.24 in JUCE's VST2 encoding: 65560
    static constexpr int numParameters = 390;
    static constexpr int numOutputChannels = 2;

    /** The largest state the plug-in's restore takes: its chunk's 8-byte header (magic and byte
        count), 16 MiB of text and the zero byte after the text. */
    static constexpr size_t largestStateBytes = 8 + 16 * 1024 * 1024 + 1;

    /** A sample of the parameter table, its default as the host sees it: normalised to 0..1. */
    struct Parameter
    {
        int index;
        const char* name;
        float normalisedDefault;
    };

    static constexpr Parameter sampleParameters[] {
        { 0, "SEQ Mode", 0.0f },
        { 1, "SEQ Clock", 7.0f / 9.0f },                  // 7 of 0..9
        { 3, "SEQ Start Pos Host Sync", 0.0f },           // longer than VST2's nominal 8 characters
        { 25, "SEQ Size", 1.0f },                         // 15 of 0..15
        { 77, "Pitch Shift", 0.5f },                      // 0 of -24..24
        { 89, "Hexa Pitch0 ModS1", 0.0f },                // the cells' names count from 0
        { 92, "Hexa Pitch0 ModD2", 0.5f },                // depth 0 of -1..1
        { 319, "Mod1 MPEnv SyncRate", 12.0f / 27.0f },    // 12 of 0..27
        { 389, "Record Leng", 0.0f },
    };

    /** The parameter the state round trips change: "SEQ Clock", moved from 7 to 3 of 0..9. */
    static constexpr int changedParameterIndex = 1;
    static constexpr const char* changedParameterName = "SEQ Clock";
    static constexpr float changedParameterDefault = 7.0f / 9.0f;
    static constexpr float changedNormalisedValue = 3.0f / 9.0f;
}
