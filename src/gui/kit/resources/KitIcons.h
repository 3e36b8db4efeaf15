#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The kit's icons: vector outlines kept as data in JUCE's stored-path format and loaded with
    Path::loadPathFromData. The ids follow the rows of resources/icons/icons.tsv. */
enum class KitIconId
{
    power, exclamation, curvedArrow, padlockClosed, padlockOpen, lockClosed, lockOpen,
    chevronLeftThin, chevronRightThin, skip, mute, circularArrow, circledCross, die, eraser,
    keyboard, openWindow, slashedCircle, fuelPump, questionMark, undo, redo, bottomPanel,
    triangleRight, triangleDown, pulse, camera, stopwatch, tick, info, metronome, plugApart,
    plugJoined, arrowsInward, timesSquared, chevronLeft, chevronRight, chevronLeftPlain,
    chevronRightPlain, menuBars, menuBarsBold, twoBars, move
};

namespace KitIcons
{
    constexpr int numIcons = 43;

    /** Every id, in the order of the enum. */
    const std::array<KitIconId, numIcons>& allIds();

    /** The icon's resource name, e.g. "iconPower". */
    juce::String nameOf (KitIconId id);

    /** The icon's outline; an id outside the set gives an empty path. Each call decodes a fresh
        copy, so callers may transform it freely. */
    juce::Path load (KitIconId id);

    /** The stored bytes of the icon's outline (empty for an id outside the set). */
    juce::MemoryBlock storedData (KitIconId id);
}
