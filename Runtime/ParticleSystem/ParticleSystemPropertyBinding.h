// The animation binding of particle systems: 75 numbers of the modules and playback settings,
// each known by the CRC-32 of its name (such as "InitialModule.startSize.scalar"), owned by one
// of thirteen per-module tables. It exists from the particle-system class's start-up to its
// clean-up when the animation module is present, registered for ClassID 198 under binding type 27.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationBinding.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleSystem;
class IParticleSystemModulePropertyBindings;

struct PropertyBindingEntry
{
    uint32_t nameHash;
    const IParticleSystemModulePropertyBindings* table;
    // kBoundValueFloat or kBoundValueBool.
    int32_t valueType;
    // The property's number inside its table.
    int32_t index;
};

// One module's properties, read and written through the particle system that owns the module.
class IParticleSystemModulePropertyBindings
{
public:
    virtual ~IParticleSystemModulePropertyBindings() = default;
    // Appends the table's entries in index order.
    virtual void RegisterProperties(dynamic_array<PropertyBindingEntry>& entries) const = 0;
    // 0 for an index the table does not have.
    virtual float GetValue(ParticleSystem& system, int32_t index) const = 0;
    // Completes the particle jobs first; an unknown index is ignored.
    virtual void SetValue(ParticleSystem& system, int32_t index, float value) const = 0;
};

class ParticleSystemPropertyBinding : public FloatAnimationBinding
{
public:
    enum : int32_t
    {
        kBindingType = 27,
        kPropertyCount = 75,
    };

    ParticleSystemPropertyBinding();

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    // Stores the name's hash; true when it names one of the properties.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // The entry's value type, or kUnboundValue for an object-reference binding, an unknown hash
    // or a target that is no particle system.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override;

    // The entry of a hash (its rank in the signed order), or null.
    const PropertyBindingEntry* FindEntry(uint32_t hash) const;
    const dynamic_array<PropertyBindingEntry>& GetEntries() const { return m_Entries; }

    // With the animation module: makes the binding and registers it through the module.
    static void Register();
    static void Unregister();
    // Null without the module.
    static ParticleSystemPropertyBinding* Get();

private:
    dynamic_array<PropertyBindingEntry> m_Entries;
    // The entries' hashes in their order (as signed values, the order's key), searched on their own.
    dynamic_array<int32_t> m_Hashes;
};
