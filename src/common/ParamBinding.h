#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/ModulatableValue.h"
#include "common/ParamStores.h"

/** Where one parameter id stores its value, and how: the field (or the object that holds it), the
    rule that turns the parameter's value into it and the rule that reads it back in the
    parameter's own units. Bindings are built once, when a record lists its ids; storing through
    one looks nothing up, allocates nothing and takes no lock, so any thread may do it.

    A field that belongs to a snapshot is kept as its offset inside the snapshot object, so that
    one binding serves every snapshot of a record, and any snapshot standing on its own, alike.
    In the same way a binding taken relative to its record keeps every other field (and its change
    flag) as an offset inside the record, so that one binding serves every record of its kind.

    The rules: a number is stored as it comes, a whole number truncated toward zero, a switch as
    "above its threshold"; a modulation source is truncated and a depth keeps the knob value
    beside the depth the engines use, and both update the value's mod-active flag. A record with
    a rule of its own supplies its own store and load functions (custom).
*/
class ParamBinding
{
public:
    /** How the stored value reads back: a number, a whole number or a switch (1 or 0). */
    enum class Kind : std::uint8_t
    {
        real,
        integer,
        toggle
    };

    /** Stores value (in the parameter's own units) into field by the binding's rule. */
    using StoreFunction = void (*) (void* field, double value, const ParamBinding& binding) noexcept;

    /** Reads field back in the parameter's own units (a depth as its knob value). */
    using LoadFunction = double (*) (const void* field, const ParamBinding& binding) noexcept;

    /** A conversion applied to the value before it is stored (for a depth: the depth the engines
        use); context is the binding's context, such as a shared curve. */
    using Transform = double (*) (const void* context, double value) noexcept;

    /** An id that is taken but changes nothing, and reads back 0. */
    ParamBinding() = default;

    /** A rule of the record's own: store and load receive field, or the field's place in a snapshot. */
    static ParamBinding custom (void* field, StoreFunction store, LoadFunction load, Kind kind) noexcept;

    static ParamBinding real (std::atomic<float>& field, Transform transform = nullptr) noexcept;
    static ParamBinding real (std::atomic<double>& field, Transform transform = nullptr) noexcept;
    static ParamBinding integer (std::atomic<int>& field, Transform transform = nullptr) noexcept;

    /** A switch: on when the value is above threshold. */
    static ParamBinding toggle (std::atomic<bool>& field, float threshold = ParamStores::switchThreshold) noexcept;

    /** The value of a modulatable value. */
    template <typename T>
    static ParamBinding value (BasicModulatableValue<T>& group) noexcept
    {
        return real (group.value);
    }

    /** Source slot (0 or 1) of a modulatable value. */
    template <typename T>
    static ParamBinding source (BasicModulatableValue<T>& group, int slot) noexcept
    {
        return custom (&group, storeSource<T>, loadSource<T>, Kind::integer).withArgument (slot);
    }

    /** Depth slot (0 or 1) of a modulatable value: the knob value is kept as it comes, the engines
        use shape (context, knob value), or the knob value itself when there is no shape. */
    template <typename T>
    static ParamBinding depth (BasicModulatableValue<T>& group, int slot,
                               Transform shape = nullptr, const void* shapeContext = nullptr) noexcept
    {
        return custom (&group, storeDepth<T>, loadDepth<T>, Kind::real).withArgument (slot).withContext (shapeContext).withTransform (shape);
    }

    //==============================================================================
    /** The same binding with its field addressed inside a snapshot: prototype is the snapshot the
        field was taken from; stores and loads then take the snapshot to use. */
    ParamBinding inSnapshot (const void* prototype) const noexcept;

    /** The same binding with its field (unless it lies in a snapshot) and its change flag addressed
        inside the record at owner, of ownerSize bytes: stores and loads then take the record to use. */
    ParamBinding relativeTo (const void* owner, size_t ownerSize) const noexcept;

    /** The same binding raising flag after every store (a change flag its engine lowers). */
    ParamBinding raising (std::atomic<bool>& flag) const noexcept;

    ParamBinding withArgument (int newArgument) const noexcept;
    ParamBinding withContext (const void* newContext) const noexcept;
    ParamBinding withTransform (Transform newTransform) const noexcept;

    //==============================================================================
    /** Stores value; snapshot is the snapshot object for a field inside one (ignored otherwise),
        owner the record for a binding taken relative to its record. */
    void store (double value, void* snapshot = nullptr, void* owner = nullptr) const noexcept;

    /** Reads the value back in the parameter's own units; 0 for a binding that stores nothing. */
    double load (const void* snapshot = nullptr, const void* owner = nullptr) const noexcept;

    Kind getKind() const noexcept { return kind; }
    bool isInSnapshot() const noexcept { return base == Base::snapshot; }
    bool storesNothing() const noexcept { return storeFunction == nullptr; }

    /** The slot or entry number a rule works on. */
    int getArgument() const noexcept { return argument; }
    const void* getContext() const noexcept { return context; }
    float getThreshold() const noexcept { return threshold; }

    /** The binding's transform applied to value, or value itself when it has none. */
    double transformed (double value) const noexcept { return transform != nullptr ? transform (context, value) : value; }

private:
    template <typename T>
    static void storeSource (void* field, double value, const ParamBinding& b) noexcept
    {
        static_cast<BasicModulatableValue<T>*> (field)->setSource (b.argument, ParamStores::truncateToInt (value));
    }

    template <typename T>
    static double loadSource (const void* field, const ParamBinding& b) noexcept
    {
        return (double) static_cast<const BasicModulatableValue<T>*> (field)->source[b.argument == 0 ? 0u : 1u].load();
    }

    template <typename T>
    static void storeDepth (void* field, double value, const ParamBinding& b) noexcept
    {
        static_cast<BasicModulatableValue<T>*> (field)->setDepth (b.argument, (T) value, (T) b.transformed (value));
    }

    template <typename T>
    static double loadDepth (const void* field, const ParamBinding& b) noexcept
    {
        return (double) static_cast<const BasicModulatableValue<T>*> (field)->getRawDepth (b.argument);
    }

    /** What the field's address is taken from. */
    enum class Base : std::uint8_t
    {
        none,       // the field's own address
        snapshot,   // an offset inside the snapshot
        owner       // an offset inside the record
    };

    const void* fieldIn (const void* snapshot, const void* owner) const noexcept;
    std::atomic<bool>* changeFlagIn (const void* owner) const noexcept;

    StoreFunction storeFunction = nullptr;
    LoadFunction loadFunction = nullptr;
    void* field = nullptr;                  // the field, when its base is none
    std::ptrdiff_t offset = 0;              // its offset inside its snapshot or record otherwise
    Transform transform = nullptr;
    const void* context = nullptr;
    std::atomic<bool>* changeFlag = nullptr;
    std::ptrdiff_t changeFlagOffset = -1;   // the flag's offset inside the record, once relative
    float threshold = ParamStores::switchThreshold;
    int argument = 0;
    Kind kind = Kind::real;
    Base base = Base::none;
};
