#pragma once

#include <array>

#include "common/TableHandOver.h"
#include "midifx/MidiFxDataModelBase.h"

/** Settings of the scale effect: root key with two modulation slots, root-shift switch and the 12-entry
    scale map, which arrives as text from the panel, the state tree and presets.
    Atomics: written by the parameter dispatch (host or message thread), read by the scale engine on the
    audio thread. Map and text: written by setScaleText under lock (non-audio threads), which hands each new
    map on through a TableHandOver; the engine takes it with tryTakeMap, which never waits.
*/
class MidiFxScaleData : public MidiFxDataModelBase,
                        private juce::ValueTree::Listener
{
public:
    static constexpr int mapSize = 12;
    static constexpr int mutedEntry = -1;
    static constexpr int highestEntry = 12;

    using ScaleMap = std::array<int, mapSize>;

    /** The text of the identity map. */
    static constexpr const char* defaultScaleText = "SCALE:0 1 2 3 4 5 6 7 8 9 10 11";

    /** Keeps a reference to tree and follows its "scale_map" property. */
    explicit MidiFxScaleData (juce::ValueTree tree);
    ~MidiFxScaleData() override;

    void initialise() override;
    void updateModActiveFlags (int group) override;
    void writeToTree() override;

    /** Replaces the map from a scale text [non-audio thread]. The text is untrusted: after its first six
        characters, tokens split at space, line feed, carriage return and tab give the entries in order,
        each its leading integer (0 without one) limited to -1..12; entries without a token take the
        identity value; tokens after the twelfth are ignored. A text equal to the last one changes nothing;
        an empty text is remembered but keeps the map. */
    void setScaleText (const juce::String& text);

    /** As setScaleText, with the text parsed beforehand by parseScaleText: allocates nothing, for a
        restore that reads everything before it changes anything. */
    void setScale (const juce::String& text, const ScaleMap& parsed) noexcept;

    /** [audio thread] When a new map waits, copies it into dest and returns true; otherwise returns
        false. Never waits, locks or allocates, whoever holds the model's lock. */
    bool tryTakeMap (ScaleMap& dest) noexcept;

    /** [any thread] Whether a map handed in waits for the engine (true from construction, so that the
        engine's first block takes the identity map). */
    bool isMapWaiting() const noexcept { return mapHandOver.hasNewTable(); }

    /** [non-audio thread] The current map and the last text handed in, read under the lock. */
    ScaleMap getMap() const;
    juce::String getScaleText() const;

    /** Reads a scale text into a map, as setScaleText does; never reads outside the text. */
    static ScaleMap parseScaleText (const juce::String& text);

    /** The root key 0..11 with its two modulation slots. */
    ModulatableValue rootKey { 0.0f };

    // The same fields under the names the scale engine reads.
    std::atomic<float>& root = rootKey.value;
    std::atomic<float>& modDepth1 = rootKey.depth[0];
    std::atomic<float>& modDepth2 = rootKey.depth[1];
    std::atomic<int>& modSource1 = rootKey.source[0];
    std::atomic<int>& modSource2 = rootKey.source[1];
    std::atomic<bool>& modActive = rootKey.modActive;

    std::atomic<bool> rootShift { false };

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    ScaleMap map { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } }; // under lock
    juce::String scaleText { defaultScaleText };                // under lock
    TableHandOver<ScaleMap> mapHandOver { map };
    juce::ValueTree scaleTree;
};
