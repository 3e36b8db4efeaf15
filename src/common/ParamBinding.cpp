/*
 * Carries a parameter value into an atomic field and back through a pair of functions chosen when
 * the binding is built. The factories pick the pair that matches the field's type; inSnapshot and
 * relativeTo return copies whose absolute addresses have become offsets. At each store or load the
 * address is worked out from the snapshot or record passed in, and then the function runs on it. A
 * store finishes by raising the change flag, if there is one.
 */
#include "common/ParamBinding.h"

#include <juce_core/juce_core.h>

namespace
{
    // The field arrives without its type, so T must be the type the binding was made from; a
    // factory keeps this true by pairing its target with the matching functions.
    template <typename T>
    std::atomic<T>& atomicAt (void* field) noexcept
    {
        return *static_cast<std::atomic<T>*> (field);
    }

    template <typename T>
    const std::atomic<T>& atomicAt (const void* field) noexcept
    {
        return *static_cast<const std::atomic<T>*> (field);
    }

    void storeFloat (void* field, double value, const ParamBinding& b) noexcept
    {
        // The transform works in double precision and only its result is narrowed to float.
        atomicAt<float> (field).exchange ((float) b.transformed (value));
    }

    double loadFloat (const void* field, const ParamBinding&) noexcept
    {
        return (double) atomicAt<float> (field).load();
    }

    void storeDouble (void* field, double value, const ParamBinding& b) noexcept
    {
        atomicAt<double> (field).exchange (b.transformed (value));
    }

    double loadDouble (const void* field, const ParamBinding&) noexcept
    {
        return atomicAt<double> (field).load();
    }

    void storeInt (void* field, double value, const ParamBinding& b) noexcept
    {
        // The transform comes before the truncation: a result of 2.9 is stored as 2.
        atomicAt<int> (field).exchange (ParamStores::truncateToInt (b.transformed (value)));
    }

    double loadInt (const void* field, const ParamBinding&) noexcept
    {
        return (double) atomicAt<int> (field).load();
    }

    void storeToggle (void* field, double value, const ParamBinding& b) noexcept
    {
        // Compares the value as it came, without any transform. A value equal to the threshold is
        // off.
        atomicAt<bool> (field).exchange (value > (double) b.getThreshold());
    }

    double loadToggle (const void* field, const ParamBinding&) noexcept
    {
        return atomicAt<bool> (field).load() ? 1.0 : 0.0;
    }
}

ParamBinding ParamBinding::custom (void* fieldToUse, StoreFunction store, LoadFunction load, Kind kindOfValue) noexcept
{
    jassert (fieldToUse != nullptr && store != nullptr && load != nullptr);

    // The base stays none, so field is an absolute address until inSnapshot or relativeTo turns it
    // into an offset.
    ParamBinding binding;
    binding.field = fieldToUse;
    binding.storeFunction = store;
    binding.loadFunction = load;
    binding.kind = kindOfValue;
    return binding;
}

ParamBinding ParamBinding::real (std::atomic<float>& target, Transform transform) noexcept
{
    auto binding = custom (&target, storeFloat, loadFloat, Kind::real);
    binding.transform = transform;
    return binding;
}

ParamBinding ParamBinding::real (std::atomic<double>& target, Transform transform) noexcept
{
    auto binding = custom (&target, storeDouble, loadDouble, Kind::real);
    binding.transform = transform;
    return binding;
}

ParamBinding ParamBinding::integer (std::atomic<int>& target, Transform transform) noexcept
{
    auto binding = custom (&target, storeInt, loadInt, Kind::integer);
    binding.transform = transform;
    return binding;
}

ParamBinding ParamBinding::toggle (std::atomic<bool>& target, float switchThreshold) noexcept
{
    auto binding = custom (&target, storeToggle, loadToggle, Kind::toggle);
    binding.threshold = switchThreshold;
    return binding;
}

ParamBinding ParamBinding::inSnapshot (const void* prototype) const noexcept
{
    jassert (prototype != nullptr && base == Base::none);

    auto binding = *this;

    // A binding without a field, or one that is already an offset, comes back unchanged, because
    // there is no absolute address left to subtract from.
    if (field != nullptr && prototype != nullptr && base == Base::none)
    {
        // A field 64 bytes into the prototype gets offset 64, which finds the same member in any
        // other object of the prototype's type.
        binding.offset = static_cast<const char*> (field) - static_cast<const char*> (prototype);
        binding.field = nullptr;
        binding.base = Base::snapshot;
    }

    return binding;
}

namespace
{
    /** Where address lies inside the object at start of size bytes, or -1 when it lies outside. */
    std::ptrdiff_t offsetInside (const void* address, const void* start, size_t size) noexcept
    {
        // The addresses are compared as integers because they may belong to unrelated objects.
        // Checking target >= begin first keeps the unsigned subtraction from wrapping. With begin
        // 100 and size 16, address 115 gives 15 and address 116 gives -1.
        const auto begin = reinterpret_cast<std::uintptr_t> (start);
        const auto target = reinterpret_cast<std::uintptr_t> (address);
        return target >= begin && target - begin < size ? (std::ptrdiff_t) (target - begin) : -1;
    }
}

ParamBinding ParamBinding::relativeTo (const void* owner, size_t ownerSize) const noexcept
{
    jassert (owner != nullptr);

    // A shared context must outlive every record (a table or curve of the process), never lie
    // in the record the binding was taken from.
    jassert (context == nullptr || offsetInside (context, owner, ownerSize) < 0);

    auto binding = *this;

    // A snapshot binding keeps its snapshot offset, so inSnapshot must be applied before this
    // call; afterwards the base is no longer none.
    if (base == Base::none && field != nullptr)
    {
        binding.offset = offsetInside (field, owner, ownerSize);
        jassert (binding.offset >= 0);   // every field a record binds lies in the record
        binding.field = nullptr;
        binding.base = Base::owner;
    }

    // Handled apart from the field, since a field inside a snapshot can still raise a flag that
    // lies in the record.
    if (changeFlag != nullptr)
    {
        binding.changeFlagOffset = offsetInside (changeFlag, owner, ownerSize);
        jassert (binding.changeFlagOffset >= 0);
        binding.changeFlag = nullptr;
    }

    return binding;
}

ParamBinding ParamBinding::raising (std::atomic<bool>& flag) const noexcept
{
    // Works on a copy, as the with... methods do, so calls can be chained and the binding they
    // start from stays as it was.
    auto binding = *this;
    binding.changeFlag = &flag;
    return binding;
}

ParamBinding ParamBinding::withArgument (int newArgument) const noexcept
{
    auto binding = *this;
    binding.argument = newArgument;
    return binding;
}

ParamBinding ParamBinding::withContext (const void* newContext) const noexcept
{
    auto binding = *this;
    binding.context = newContext;
    return binding;
}

ParamBinding ParamBinding::withTransform (Transform newTransform) const noexcept
{
    auto binding = *this;
    binding.transform = newTransform;
    return binding;
}

const void* ParamBinding::fieldIn (const void* snapshot, const void* owner) const noexcept
{
    // An absolute field ignores both arguments. The other two bases need their own object and give
    // null without it, which store and load take as nothing to do.
    switch (base)
    {
        case Base::none:     return field;
        case Base::snapshot: jassert (snapshot != nullptr); return snapshot != nullptr ? static_cast<const char*> (snapshot) + offset : nullptr;
        case Base::owner:    jassert (owner != nullptr);    return owner != nullptr ? static_cast<const char*> (owner) + offset : nullptr;
    }

    return nullptr;
}

std::atomic<bool>* ParamBinding::changeFlagIn (const void* owner) const noexcept
{
    // Returns the absolute flag while there is one; otherwise changeFlag is null here, which tells
    // store that no flag can be raised.
    if (changeFlag != nullptr || changeFlagOffset < 0 || owner == nullptr)
        return changeFlag;

    return reinterpret_cast<std::atomic<bool>*> (static_cast<char*> (const_cast<void*> (owner)) + changeFlagOffset);
}

void ParamBinding::store (double value, void* snapshot, void* owner) const noexcept
{
    if (storeFunction == nullptr)
        return;

    // fieldIn serves load as well and so returns a const pointer; the cast makes the field
    // writable again. With no target, neither the field nor the flag changes.
    if (auto* target = const_cast<void*> (fieldIn (snapshot, owner)))
    {
        // The value goes in before the flag, so that a reader reacting to the flag finds the new
        // value. The flag is raised even when the value is the same as before.
        storeFunction (target, value, *this);

        if (auto* flag = changeFlagIn (owner))
            flag->exchange (true);
    }
}

double ParamBinding::load (const void* snapshot, const void* owner) const noexcept
{
    if (loadFunction == nullptr)
        return 0.0;

    const auto* target = fieldIn (snapshot, owner);
    return target != nullptr ? loadFunction (target, *this) : 0.0;
}
