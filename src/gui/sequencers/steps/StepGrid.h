#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>

/** The sixteen column rectangles a 16-step panel computes in its layout and hands to each of its
    rows, so that every row's steps line up: a row places cell k at column k's x with column 0's
    width. Missing columns read as x 0 and width 0. */
namespace stepgrid
{
    constexpr int numSteps = 16;

    using Columns = juce::Array<juce::Rectangle<int>>;

    inline int columnX (const Columns& columns, int index) noexcept
    {
        return juce::isPositiveAndBelow (index, columns.size()) ? columns.getReference (index).getX() : 0;
    }

    inline int firstWidth (const Columns& columns) noexcept
    {
        return columns.isEmpty() ? 0 : columns.getReference (0).getWidth();
    }

    /** Cell k of a row of height h: (x of column k, y, width of column 0, h). */
    inline juce::Rectangle<int> cell (const Columns& columns, int index, int y, int h) noexcept
    {
        return { columnX (columns, index), y, firstWidth (columns), juce::jmax (0, h) };
    }

    /** One place left (direction 0: step k takes step k + 1, the last takes the first) or right. */
    template <typename T, size_t N>
    void rotate (std::array<T, N>& values, int direction)
    {
        if (direction == 0)
            std::rotate (values.begin(), values.begin() + 1, values.end());
        else
            std::rotate (values.begin(), values.end() - 1, values.end());
    }

    /** The first ancestor of component (its parent upward) of class T that accepts it, or null. */
    template <typename T, typename Predicate>
    T* findOwner (const juce::Component& component, Predicate accepts)
    {
        for (auto* p = component.getParentComponent(); p != nullptr; p = p->getParentComponent())
            if (auto* owner = dynamic_cast<T*> (p))
                if (accepts (*owner))
                    return owner;

        return nullptr;
    }
}

/** A panel with per-step lock flags that its "Lock" row writes: 0 Acid, 2 M5816, 3 Step16. The
    lock is re-entrant, so a shift that holds it may set lock buttons whose writers take it again.
    [message thread] */
class StepLockOwner
{
public:
    explicit StepLockOwner (int kind) noexcept : lockOwnerKind (kind) {}
    virtual ~StepLockOwner() = default;

    void storeStepLock (int step, bool locked)
    {
        const juce::ScopedLock sl (panelLock);

        if (juce::isPositiveAndBelow (step, stepgrid::numSteps))
            stepLockFlags[(size_t) step] = locked;
    }

    bool isStepLocked (int step) const
    {
        const juce::ScopedLock sl (panelLock);
        return juce::isPositiveAndBelow (step, stepgrid::numSteps) && stepLockFlags[(size_t) step];
    }

    const int lockOwnerKind;

protected:
    juce::CriticalSection panelLock;

private:
    std::array<bool, stepgrid::numSteps> stepLockFlags {};
};
