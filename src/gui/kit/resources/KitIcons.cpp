/*
 * Looks up the kit's icon outlines in the embedded binary data. An id is turned into a name, the
 * name into a resource, and the resource's bytes into a path: load calls storedData, which calls
 * nameOf. An id outside the set or a resource that is not found comes out as an empty block and
 * then an empty path.
 */
#include "KitIcons.h"

#include "KovaIconData.h"

namespace
{
    // Indexed by the enum's value, so the order must match KitIconId entry for entry; a swapped
    // pair would load the wrong icon without any error.
    const char* const iconNames[KitIcons::numIcons] = {
        "iconPower", "iconExclamation", "iconCurvedArrow", "iconPadlockClosed", "iconPadlockOpen",
        "iconLockClosed", "iconLockOpen", "iconChevronLeftThin", "iconChevronRightThin", "iconSkip",
        "iconMute", "iconCircularArrow", "iconCircledCross", "iconDie", "iconEraser", "iconKeyboard",
        "iconOpenWindow", "iconSlashedCircle", "iconFuelPump", "iconQuestionMark", "iconUndo", "iconRedo",
        "iconBottomPanel", "iconTriangleRight", "iconTriangleDown", "iconPulse", "iconCamera",
        "iconStopwatch", "iconTick", "iconInfo", "iconMetronome", "iconPlugApart", "iconPlugJoined",
        "iconArrowsInward", "iconTimesSquared", "iconChevronLeft", "iconChevronRight",
        "iconChevronLeftPlain", "iconChevronRightPlain", "iconMenuBars", "iconMenuBarsBold",
        "iconTwoBars", "iconMove"
    };

    bool isValid (KitIconId id) { return (int) id >= 0 && (int) id < KitIcons::numIcons; }
}

const std::array<KitIconId, KitIcons::numIcons>& KitIcons::allIds()
{
    // Built on the first call and shared afterwards, which is why a reference can be returned.
    static const auto ids = []
    {
        std::array<KitIconId, numIcons> all {};

        for (int i = 0; i < numIcons; ++i)
            all[(size_t) i] = (KitIconId) i;

        return all;
    }();
    return ids;
}

juce::String KitIcons::nameOf (KitIconId id)
{
    return isValid (id) ? juce::String (iconNames[(int) id]) : juce::String();
}

juce::MemoryBlock KitIcons::storedData (KitIconId id)
{
    if (! isValid (id))
        return {};

    // The binary-data resource of "paths/iconPower.path" is named "iconPower_path".
    int size = 0;
    const auto resource = nameOf (id) + "_path";

    // The block takes its own copy of the embedded bytes.
    if (const auto* data = KovaIconData::getNamedResource (resource.toRawUTF8(), size))
        return { data, (size_t) size };

    return {};
}

juce::Path KitIcons::load (KitIconId id)
{
    const auto data = storedData (id);
    juce::Path path;

    if (data.getSize() > 0)
        path.loadPathFromData (data.getData(), data.getSize());

    return path;
}
