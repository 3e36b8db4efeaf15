#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <type_traits>

/** Hands whole tables (a scale map, a drawn curve, an envelope, a rhythm pattern) from the threads
    that edit them to the audio thread, without ever making the audio thread wait or allocate.

    Three copies of the table live inside the object from construction on: the audio thread reads
    one of them, the latest published one waits in another, and a writer fills the third. publish()
    copies a table into the writer's copy and swaps it in as the latest with one atomic exchange;
    pull() swaps the latest out with another. Neither side ever touches a copy the other is using,
    so a table is never seen half written, and a table published before a pull is never lost
    (only replaced by a later one).

    Threads: publish, publishEdited and latest on any thread but the audio thread (writers are
    serialised by a lock of their own, which the audio thread never takes); pull and current on
    one reading thread, the audio thread; hasNewTable on any thread.
*/
template <typename Table>
class TableHandOver
{
public:
    static_assert (std::is_trivially_copyable_v<Table>, "a table is copied as plain memory: no allocation, no destructor");

    /** Every copy starts as initial; nothing waits for the reader until the first publish. */
    explicit TableHandOver (const Table& initial = Table {}) noexcept
    {
        slots.fill (initial);
    }

    /** [writer] Makes table the latest; the reader takes it with its next pull. */
    void publish (const Table& table)
    {
        publishEdited ([&table] (Table& t) { t = table; });
    }

    /** [writer] Copies the latest table, lets edit (a callable taking Table&) change the copy and
        publishes it: for writers that replace only part of a table. */
    template <typename Edit>
    void publishEdited (Edit&& edit)
    {
        const std::lock_guard<std::mutex> writing (writerLock);
        auto& t = slots[(size_t) writeSlot];
        t = slots[(size_t) latestSlot];
        edit (t);

        // The slot the reader gave back last (or the unread one this table replaces) is the next to fill.
        latestSlot = writeSlot;
        writeSlot = waiting.exchange (writeSlot | freshBit) & slotMask;
    }

    /** [writer] A copy of the latest table published (the initial table before any). */
    Table latest() const
    {
        const std::lock_guard<std::mutex> writing (writerLock);
        return slots[(size_t) latestSlot];
    }

    /** [audio thread] Takes the latest table when one was published since the last pull.
        Returns whether it did; never waits, locks or allocates. */
    bool pull() noexcept
    {
        if ((waiting.load() & freshBit) == 0)
            return false;

        readSlot = waiting.exchange (readSlot) & slotMask;
        return true;
    }

    /** [audio thread] The table the last pull took (the initial table before the first one).
        It stays unchanged until the next pull. */
    const Table& current() const noexcept { return slots[(size_t) readSlot]; }

    /** [any thread] Whether a published table waits for the reader's next pull. */
    bool hasNewTable() const noexcept { return (waiting.load() & freshBit) != 0; }

private:
    static constexpr int slotMask = 3;
    static constexpr int freshBit = 4;

    std::array<Table, 3> slots;

    /** The slot holding the latest published table, with freshBit while the reader has not taken it. */
    std::atomic<int> waiting { 1 };
    static_assert (std::atomic<int>::is_always_lock_free);

    int readSlot = 0;   // the reader's alone
    int writeSlot = 2;  // under writerLock
    int latestSlot = 0; // under writerLock: where the latest table lies (the waiting or the read slot)
    mutable std::mutex writerLock;

    TableHandOver (const TableHandOver&) = delete;
    TableHandOver& operator= (const TableHandOver&) = delete;
};
