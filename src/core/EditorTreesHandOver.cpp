#include "core/EditorTreesHandOver.h"

EditorTreesHandOver::EditorTreesHandOver (Trees liveTrees, std::function<void()> onApplied)
    : live (std::move (liveTrees)),
      applied (std::move (onApplied)),
      newest (copyOf (live))
{
    for (auto* tree : { &live.midifx, &live.scale, &live.uistate })
        tree->addListener (this);
}

EditorTreesHandOver::~EditorTreesHandOver()
{
    cancelPendingUpdate();

    for (auto* tree : { &live.midifx, &live.scale, &live.uistate })
        tree->removeListener (this);
}

EditorTreesHandOver::Trees EditorTreesHandOver::copyOf (const Trees& trees)
{
    return { trees.midifx.createCopy(), trees.scale.createCopy(), trees.uistate.createCopy() };
}

bool EditorTreesHandOver::isMessageThread()
{
    // Without a message manager there is no message thread, and no other thread to share with.
    return juce::MessageManager::getInstanceWithoutCreating() == nullptr
           || juce::MessageManager::existsAndIsCurrentThread();
}

EditorTreesHandOver::Trees EditorTreesHandOver::prepare (const std::function<void (Trees&)>& change) const
{
    auto prepared = copyOf (getNewest());
    change (prepared);
    return prepared;
}

void EditorTreesHandOver::commit (Trees prepared) noexcept
{
    {
        const juce::ScopedLock sl (lock);
        std::swap (newest, prepared);
        pending = true;
    }

    // The replaced trees are released here, outside the lock. The message thread's caller
    // applies them once it holds no lock of its own (applyPending), as the live trees' listeners
    // may call out; any other thread hands them over.
    if (! isMessageThread())
        triggerAsyncUpdate();
}

EditorTreesHandOver::Trees EditorTreesHandOver::getNewest() const
{
    const juce::ScopedLock sl (lock);
    return newest;
}

bool EditorTreesHandOver::isPending() const
{
    const juce::ScopedLock sl (lock);
    return pending;
}

void EditorTreesHandOver::applyPending()
{
    // Or a thread that holds the message manager's lock: a VST3 wrapper on Linux makes the window
    // so, on the host's thread.
    jassert (isMessageThread() || juce::MessageManager::existsAndIsLockedByCurrentThread());
    Trees target;

    {
        const juce::ScopedLock sl (lock);

        if (! pending)
            return;

        target = newest;
        pending = false;
    }

    try
    {
        // The rack's tree keeps its children, which panels may hold; only its properties are
        // restored. The scale unit's and the uistate are taken whole.
        {
            const juce::ScopedValueSetter<bool> settingLiveTrees (applying, true);
            live.midifx.copyPropertiesFrom (target.midifx, nullptr);
            live.scale.copyPropertiesAndChildrenFrom (target.scale, nullptr);
            live.uistate.copyPropertiesAndChildrenFrom (target.uistate, nullptr);
        }

        // Copying back what the live trees now hold keeps any name they carry that a restore
        // does not set (an unchanged rack child, say) in the newest trees too.
        copyLiveTrees();

        if (applied != nullptr)
            applied();
    }
    catch (...)
    {
        // Memory ran out: the newest trees stay as they are, and the live trees take them on a
        // later message.
        {
            const juce::ScopedLock sl (lock);
            pending = true;
        }

        triggerAsyncUpdate();
    }
}

void EditorTreesHandOver::handleAsyncUpdate()
{
    applyPending();
}

void EditorTreesHandOver::copyLiveTrees()
{
    // The live trees change only on the message thread, where they may be read without a lock.
    if (applying)
        return;

    auto copies = copyOf (live);
    const juce::ScopedLock sl (lock);

    // A restore still on its way is newer than the live trees: it is not overwritten.
    if (! pending)
        std::swap (newest, copies);
}
