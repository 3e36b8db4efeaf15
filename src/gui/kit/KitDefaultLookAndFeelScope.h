#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/SpinLockedShared.h"

/** While at least one scope exists, the shared KovaCLAF_Base is the process's default
    look-and-feel. JUCE 7 takes typefaces from the default look-and-feel and caches them by name,
    so the typeface cache is cleared when the default changes, in both directions; the last scope
    to go restores JUCE's own default. The editor, the tests and the gallery hold one.
    Create and destroy on the message thread. */
class KitDefaultLookAndFeelScope
{
public:
    KitDefaultLookAndFeelScope() = default;

    /** The shared look-and-feel that is the default while this scope lives. */
    KovaCLAF_Base& getLookAndFeel() const noexcept { return holder->getLookAndFeel(); }

private:
    class Holder
    {
    public:
        Holder();
        ~Holder();

        KovaCLAF_Base& getLookAndFeel() const noexcept { return *lookAndFeel; }

    private:
        SpinLockedShared<KovaCLAF_Base> lookAndFeel;

        JUCE_DECLARE_NON_COPYABLE (Holder)
    };

    SpinLockedShared<Holder> holder;

    JUCE_DECLARE_NON_COPYABLE (KitDefaultLookAndFeelScope)
};
