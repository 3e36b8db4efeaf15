#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

/** The state trees the editor shows and edits (the rack's, the scale unit's and the uistate),
    kept so that only the message thread ever writes them.

    A host may save and restore the state on a thread of its own while the editor reads and
    writes these trees on the message thread. So every thread reads and changes a copy of them
    instead, the newest trees: a restore makes new trees from the newest and puts them in place
    in one step; the live trees follow on the message thread (as the restore ends when it runs
    there), and every edit of the live trees is copied back at once. A committed copy is never
    changed again, only replaced, so a reference taken under the lock can be read without it.

    Rules for its users: nothing here waits for the message thread, and the lock is held only
    while trees are copied, never while calling out.
    [any thread but the audio thread] prepare, commit, getNewest
    [message thread] applyPending, and every change of the live trees */
class EditorTreesHandOver : private juce::ValueTree::Listener,
                            private juce::AsyncUpdater
{
public:
    struct Trees
    {
        juce::ValueTree midifx, scale, uistate;
    };

    /** live: the trees the editor binds to, which must outlive this. applied is called on the
        message thread each time the live trees have taken a restore. */
    EditorTreesHandOver (Trees live, std::function<void()> applied);
    ~EditorTreesHandOver() override;

    /** New trees: copies of the newest with change made to them. Changes nothing here, so a
        failure (memory running out) leaves everything as it was. */
    Trees prepare (const std::function<void (Trees&)>& change) const;

    /** Makes prepared the newest trees; the live trees take them on the message thread: soon
        after, or, when called there, at the caller's applyPending, which it makes once it holds
        no lock that a listener of the live trees could meet. The restore committed last wins. */
    void commit (Trees prepared) noexcept;

    /** The newest trees, never to be changed: what a save writes. */
    Trees getNewest() const;

    /** [message thread] Gives the live trees a restore that is still on its way, so that what
        the message thread reads next (a save, a window that opens) is the newest state. */
    void applyPending();

    /** True while a restore has been committed that the live trees have not taken yet. */
    bool isPending() const;

private:
    void handleAsyncUpdate() override;
    void copyLiveTrees();

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { copyLiveTrees(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { copyLiveTrees(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { copyLiveTrees(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { copyLiveTrees(); }
    void valueTreeRedirected (juce::ValueTree&) override { copyLiveTrees(); }

    static Trees copyOf (const Trees& trees);
    static bool isMessageThread();

    Trees live;
    const std::function<void()> applied;

    mutable juce::CriticalSection lock;
    Trees newest;        // guarded by lock
    bool pending = false; // guarded by lock

    bool applying = false; // [message thread]

    JUCE_DECLARE_NON_COPYABLE (EditorTreesHandOver)
};
