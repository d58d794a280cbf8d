/*
 * Lets animation curves read and write the numbers of a particle system by attribute name. Static
 * tables describe each number by its name, its kind and a function that finds it in a given
 * system, and every table registers its fields under the CRC32 of their names. The binding sorts
 * these entries by hash, and binding a curve stores the hash in it, not the address of a field.
 * Each later read or write looks the hash up again and goes through the owning table. Register
 * needs the animation module to be present, and Unregister takes the handler back before freeing
 * it.
 */
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Utilities/CRC32.h"

namespace particlebinding
{
// Selects the cast applied to the untyped pointer from locate. The compiler can't check that the
// kind fits the member, so a wrong pairing in a table would read or write memory as the wrong
// type.
enum class FieldKind
{
    // Only the curve's scalar is read and written, through GetScalar and SetScalar.
    kCurve,
    kFloat,
    kBool,
    // Animated in the byte's own range: a stored 128 reads as 128.0, not as a fraction of 255.
    kColorByte,
};

// One animatable number: where it lives in the system and how it is read and written.
struct Field
{
    // The hash of this text is the key a binding carries, so renaming a field cuts off bindings
    // made with the old name.
    const char* name;
    FieldKind kind;
    // Binds with the boolean value type (the other booleans bind as floats).
    bool boolType;
    // Called anew on each access, so no address inside a system is kept between accesses.
    void* (*locate)(ParticleSystem& system);
    // Run after a write: the module's consistency rule, where a write can break it.
    void (*afterWrite)(ParticleSystem& system);
};

// Both the registered names and the attributes asked for are hashed here, which is what makes them
// match. The terminating zero is not part of the hash.
uint32_t HashOf(const char* text)
{
    return ComputeCRC32(text, std::strlen(text));
}

// The low 8 bits of the value truncated toward zero; NaN stores 0 and values beyond 32 bits
// saturate first, so that the conversion is always defined.
uint8_t ColorByteOf(float value)
{
    // Tested first because clamp would pass NaN through, and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    // Double holds both 32-bit limits exactly, while float would round the upper one up to
    // 2147483648, out of range.
    const double clamped = std::clamp(double(value), -2147483648.0, 2147483647.0);
    // Values outside 0 to 255 wrap instead of being limited: 300.7 becomes 300 and stores 44, and
    // -1 stores 255.
    return uint8_t(uint32_t(int32_t(clamped)) & 0xFFu);
}

// Serves one group of fields to the animation side, which addresses them by index. It keeps a
// pointer to the field array, and its entries keep a pointer to the table, so both must outlive
// the entries; here both have static storage.
class ModuleTable : public IParticleSystemModulePropertyBindings
{
public:
    // The count is deduced from the array, so it can't fall out of step when a field is added.
    template<size_t N>
    explicit ModuleTable(const Field (&fields)[N]) : m_Fields(fields), m_Count(int32_t(N))
    {
    }

    // The index stored in an entry is the field's place in its own table and comes back as the
    // argument of GetValue and SetValue; sorting the entries later does not disturb it.
    void RegisterProperties(dynamic_array<PropertyBindingEntry>& entries) const override
    {
        for (int32_t i = 0; i < m_Count; ++i)
            entries.push_back({HashOf(m_Fields[i].name), this, m_Fields[i].boolType ? kBoundValueBool : kBoundValueFloat, i});
    }

    float GetValue(ParticleSystem& system, int32_t index) const override
    {
        if (index < 0 || index >= m_Count)
            return 0.0f;
        void* field = m_Fields[index].locate(system);
        switch (m_Fields[index].kind)
        {
            case FieldKind::kCurve: return static_cast<MinMaxCurve*>(field)->GetScalar();
            case FieldKind::kFloat: return *static_cast<float*>(field);
            case FieldKind::kBool: return *static_cast<bool*>(field) ? 1.0f : 0.0f;
            case FieldKind::kColorByte: return float(*static_cast<uint8_t*>(field));
        }
        // Reached only when the kind is none of the listed values.
        return 0.0f;
    }

    void SetValue(ParticleSystem& system, int32_t index, float value) const override
    {
        if (index < 0 || index >= m_Count)
            return;
        // Called before the field is located and written; an index out of range returns without
        // it, and GetValue makes no such call.
        ParticlesModule::SyncAll(true);
        const Field& described = m_Fields[index];
        void* field = described.locate(system);
        switch (described.kind)
        {
            case FieldKind::kCurve: static_cast<MinMaxCurve*>(field)->SetScalar(value); break;
            case FieldKind::kFloat: *static_cast<float*>(field) = value; break;
            // Anything but zero counts as true, including 0.5 and NaN.
            case FieldKind::kBool: *static_cast<bool*>(field) = value != 0.0f; break;
            case FieldKind::kColorByte: *static_cast<uint8_t*>(field) = ColorByteOf(value); break;
        }
        // Has to follow the write, so that the rule is applied to the new value.
        if (described.afterWrite != nullptr)
            described.afterWrite(system);
    }

private:
    const Field* m_Fields;
    int32_t m_Count;
};

// Fills the four members after the name, with no step after a write. The expression is pasted into
// the lambda and must reach the system through its parameter s.
#define VORNA_PARTICLE_FIELD(kind, boolType, expression) \
    kind, boolType, [](ParticleSystem& s) -> void* { return &(expression); }, nullptr
#define VORNA_PARTICLE_CURVE(expression) VORNA_PARTICLE_FIELD(FieldKind::kCurve, false, expression)
#define VORNA_PARTICLE_FLOAT(expression) VORNA_PARTICLE_FIELD(FieldKind::kFloat, false, expression)
#define VORNA_PARTICLE_BYTE(expression) VORNA_PARTICLE_FIELD(FieldKind::kColorByte, false, expression)
// A speed range keeps its lower end below its upper one, as the module's consistency rule asks.
#define VORNA_PARTICLE_RANGE(getter, member)                                                     \
    FieldKind::kFloat, false, [](ParticleSystem& s) -> void* { return &s.getter().m_Range.member; }, \
        [](ParticleSystem& s) { s.getter().CheckConsistency(); }
// The eight bytes of a gradient's two colours.
#define VORNA_PARTICLE_COLORS(prefix, gradient)                                                                  \
    {prefix ".minColor.r", VORNA_PARTICLE_BYTE(s.gradient.m_MinColor.r)},                                         \
    {prefix ".minColor.g", VORNA_PARTICLE_BYTE(s.gradient.m_MinColor.g)},                                         \
    {prefix ".minColor.b", VORNA_PARTICLE_BYTE(s.gradient.m_MinColor.b)},                                         \
    {prefix ".minColor.a", VORNA_PARTICLE_BYTE(s.gradient.m_MinColor.a)},                                         \
    {prefix ".maxColor.r", VORNA_PARTICLE_BYTE(s.gradient.m_MaxColor.r)},                                         \
    {prefix ".maxColor.g", VORNA_PARTICLE_BYTE(s.gradient.m_MaxColor.g)},                                         \
    {prefix ".maxColor.b", VORNA_PARTICLE_BYTE(s.gradient.m_MaxColor.b)},                                         \
    {prefix ".maxColor.a", VORNA_PARTICLE_BYTE(s.gradient.m_MaxColor.a)}

// The magnitude is a curve like the axes, although its name has no .scalar ending. The names are
// hashed as they stand, so such differences must be kept.
const Field kClampVelocity[] = {
    {"ClampVelocityModule.x.scalar", VORNA_PARTICLE_CURVE(s.GetClampVelocityModule().m_X)},
    {"ClampVelocityModule.y.scalar", VORNA_PARTICLE_CURVE(s.GetClampVelocityModule().m_Y)},
    {"ClampVelocityModule.z.scalar", VORNA_PARTICLE_CURVE(s.GetClampVelocityModule().m_Z)},
    {"ClampVelocityModule.magnitude", VORNA_PARTICLE_CURVE(s.GetClampVelocityModule().m_Magnitude)},
    {"ClampVelocityModule.dampen", VORNA_PARTICLE_FLOAT(s.GetClampVelocityModule().m_Dampen)},
};
// Both switches are stored as bool, but collidesWithDynamic registers with the float value type
// and interiorCollisions with the boolean one.
const Field kCollision[] = {
    {"CollisionModule.m_Dampen.scalar", VORNA_PARTICLE_CURVE(s.GetCollisionModule().m_Dampen)},
    {"CollisionModule.m_Bounce.scalar", VORNA_PARTICLE_CURVE(s.GetCollisionModule().m_Bounce)},
    {"CollisionModule.m_EnergyLossOnCollision.scalar", VORNA_PARTICLE_CURVE(s.GetCollisionModule().m_EnergyLossOnCollision)},
    {"CollisionModule.minKillSpeed", VORNA_PARTICLE_FLOAT(s.GetCollisionModule().m_MinKillSpeed)},
    {"CollisionModule.collidesWithDynamic", VORNA_PARTICLE_FIELD(FieldKind::kBool, false, s.GetCollisionModule().m_CollidesWithDynamic)},
    {"CollisionModule.interiorCollisions", VORNA_PARTICLE_FIELD(FieldKind::kBool, true, s.GetCollisionModule().m_InteriorCollisions)},
    {"CollisionModule.radiusScale", VORNA_PARTICLE_FLOAT(s.GetCollisionModule().m_RadiusScale)},
};
// The colour bytes take indices 0 to 7 and the range 8 and 9. The consistency rule runs after each
// single write, so animating both ends applies it between the two writes.
const Field kColorBySpeed[] = {
    VORNA_PARTICLE_COLORS("ColorBySpeedModule.gradient", GetColorBySpeedModule().m_Gradient),
    {"ColorBySpeedModule.range.x", VORNA_PARTICLE_RANGE(GetColorBySpeedModule, x)},
    {"ColorBySpeedModule.range.y", VORNA_PARTICLE_RANGE(GetColorBySpeedModule, y)},
};
// Only the bytes of the minimum and maximum colour can be animated; nothing else of the gradient
// has an entry.
const Field kColor[] = {
    VORNA_PARTICLE_COLORS("ColorModule.gradient", GetColorModule().m_Gradient),
};
const Field kExternalForces[] = {
    {"ExternalForcesModule.multiplier", VORNA_PARTICLE_FLOAT(s.GetExternalForcesModule().m_Multiplier)},
};
const Field kForce[] = {
    {"ForceModule.x.scalar", VORNA_PARTICLE_CURVE(s.GetForceModule().m_X)},
    {"ForceModule.y.scalar", VORNA_PARTICLE_CURVE(s.GetForceModule().m_Y)},
    {"ForceModule.z.scalar", VORNA_PARTICLE_CURVE(s.GetForceModule().m_Z)},
    {"ForceModule.randomizePerFrame", VORNA_PARTICLE_FIELD(FieldKind::kBool, true, s.GetForceModule().m_RandomizePerFrame)},
};
const Field kInheritVelocity[] = {
    {"InheritVelocityModule.m_Curve.scalar", VORNA_PARTICLE_CURVE(s.GetInheritVelocityModule().m_Curve)},
};
// The first two fields live in the playback settings, not in the initial module, and their names
// carry no module prefix. The start colour takes indices 10 to 17.
const Field kInitial[] = {
    {"looping", VORNA_PARTICLE_FIELD(FieldKind::kBool, true, s.GetSettings().looping)},
    {"startDelay", VORNA_PARTICLE_CURVE(s.GetSettings().startDelay)},
    {"InitialModule.startLifetime.scalar", VORNA_PARTICLE_CURVE(s.GetInitialModule().m_StartLifetime)},
    {"InitialModule.startSpeed.scalar", VORNA_PARTICLE_CURVE(s.GetInitialModule().m_StartSpeed)},
    {"InitialModule.startSize.scalar", VORNA_PARTICLE_CURVE(s.GetInitialModule().m_StartSize)},
    {"InitialModule.startSizeY.scalar", VORNA_PARTICLE_CURVE(s.GetInitialModule().m_StartSizeY)},
    {"InitialModule.startSizeZ.scalar", VORNA_PARTICLE_CURVE(s.GetInitialModule().m_StartSizeZ)},
    {"InitialModule.startRotationX.scalar", VORNA_PARTICLE_CURVE(s.GetInitialModule().m_StartRotationX)},
    {"InitialModule.startRotationY.scalar", VORNA_PARTICLE_CURVE(s.GetInitialModule().m_StartRotationY)},
    {"InitialModule.startRotation.scalar", VORNA_PARTICLE_CURVE(s.GetInitialModule().m_StartRotation)},
    VORNA_PARTICLE_COLORS("InitialModule.startColor", GetInitialModule().m_StartColor),
    {"InitialModule.randomizeRotationDirection", VORNA_PARTICLE_FLOAT(s.GetInitialModule().m_RandomizeRotationDirection)},
    {"InitialModule.gravityModifier", VORNA_PARTICLE_FLOAT(s.GetInitialModule().m_GravityModifier)},
};
// The third curve is named curve, not z, both in the attribute and in the member.
const Field kRotationBySpeed[] = {
    {"RotationBySpeedModule.x.scalar", VORNA_PARTICLE_CURVE(s.GetRotationBySpeedModule().m_X)},
    {"RotationBySpeedModule.y.scalar", VORNA_PARTICLE_CURVE(s.GetRotationBySpeedModule().m_Y)},
    {"RotationBySpeedModule.curve.scalar", VORNA_PARTICLE_CURVE(s.GetRotationBySpeedModule().m_Curve)},
    {"RotationBySpeedModule.range.x", VORNA_PARTICLE_RANGE(GetRotationBySpeedModule, x)},
    {"RotationBySpeedModule.range.y", VORNA_PARTICLE_RANGE(GetRotationBySpeedModule, y)},
};
const Field kRotation[] = {
    {"RotationModule.x.scalar", VORNA_PARTICLE_CURVE(s.GetRotationModule().m_X)},
    {"RotationModule.y.scalar", VORNA_PARTICLE_CURVE(s.GetRotationModule().m_Y)},
    {"RotationModule.curve.scalar", VORNA_PARTICLE_CURVE(s.GetRotationModule().m_Curve)},
};
// Here curve comes first and y and z follow. The order within a table sets only the indices, since
// entries are found by hash.
const Field kSizeBySpeed[] = {
    {"SizeBySpeedModule.curve.scalar", VORNA_PARTICLE_CURVE(s.GetSizeBySpeedModule().m_Curve)},
    {"SizeBySpeedModule.y.scalar", VORNA_PARTICLE_CURVE(s.GetSizeBySpeedModule().m_Y)},
    {"SizeBySpeedModule.z.scalar", VORNA_PARTICLE_CURVE(s.GetSizeBySpeedModule().m_Z)},
    {"SizeBySpeedModule.range.x", VORNA_PARTICLE_RANGE(GetSizeBySpeedModule, x)},
    {"SizeBySpeedModule.range.y", VORNA_PARTICLE_RANGE(GetSizeBySpeedModule, y)},
};
const Field kSize[] = {
    {"SizeModule.curve.scalar", VORNA_PARTICLE_CURVE(s.GetSizeModule().m_Curve)},
    {"SizeModule.y.scalar", VORNA_PARTICLE_CURVE(s.GetSizeModule().m_Y)},
    {"SizeModule.z.scalar", VORNA_PARTICLE_CURVE(s.GetSizeModule().m_Z)},
};
const Field kVelocity[] = {
    {"VelocityModule.x.scalar", VORNA_PARTICLE_CURVE(s.GetVelocityModule().m_X)},
    {"VelocityModule.y.scalar", VORNA_PARTICLE_CURVE(s.GetVelocityModule().m_Y)},
    {"VelocityModule.z.scalar", VORNA_PARTICLE_CURVE(s.GetVelocityModule().m_Z)},
};

#undef VORNA_PARTICLE_COLORS
#undef VORNA_PARTICLE_RANGE
#undef VORNA_PARTICLE_BYTE
#undef VORNA_PARTICLE_FLOAT
#undef VORNA_PARTICLE_CURVE
#undef VORNA_PARTICLE_FIELD

// In the order their entries are registered.
const ModuleTable kTables[] = {
    ModuleTable(kClampVelocity), ModuleTable(kCollision),       ModuleTable(kColorBySpeed),    ModuleTable(kColor),
    ModuleTable(kExternalForces), ModuleTable(kForce),          ModuleTable(kInheritVelocity), ModuleTable(kInitial),
    ModuleTable(kRotationBySpeed), ModuleTable(kRotation),      ModuleTable(kSizeBySpeed),     ModuleTable(kSize),
    ModuleTable(kVelocity),
};

// Null for a missing target or one of another class. The class test is what makes the static_cast
// valid.
ParticleSystem* SystemOf(const BoundCurve& bound)
{
    Object* target = bound.targetObject;
    return target != nullptr && target->IsDerivedFromClassID(ParticleSystem::kClassID) ? static_cast<ParticleSystem*>(target) : nullptr;
}

// BindValue put the attribute hash into targetPtr, so the pointer is a number in disguise and must
// not be dereferenced. The 32-bit hash survives the round trip unchanged.
uint32_t HashOf(const BoundCurve& bound)
{
    return uint32_t(reinterpret_cast<uintptr_t>(bound.targetPtr));
}

// The one registered binding, owned here; null while none is registered.
ParticleSystemPropertyBinding* s_Binding = nullptr;
} // namespace particlebinding

// Collects the entries of all tables, sorts them and copies their hashes into a packed array in
// the same order. FindEntry relies on both arrays sharing their indices, so neither may change
// alone afterwards.
ParticleSystemPropertyBinding::ParticleSystemPropertyBinding() : m_Entries(kMemAnimation), m_Hashes(kMemAnimation)
{
    // The thirteen tables add up to 75 fields; a new field raises the number to reserve.
    m_Entries.reserve(kPropertyCount);
    for (const particlebinding::ModuleTable& table : particlebinding::kTables)
        table.RegisterProperties(m_Entries);
    // Sorted as signed numbers because FindEntry compares signed ones: 0xFFFFFFFF counts as -1 and
    // comes before 0. An unsigned order would make the lookup miss entries.
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const PropertyBindingEntry& a, const PropertyBindingEntry& b) { return int32_t(a.nameHash) < int32_t(b.nameHash); });
    m_Hashes.reserve(m_Entries.size());
    for (const PropertyBindingEntry& entry : m_Entries)
        m_Hashes.push_back(int32_t(entry.nameHash));
}

// The hashes are sorted and unique, so the count of those before `hash` is its entry's index. The
// count over the few packed hashes has no branch to mispredict (the names animated are looked up
// in no order a branch could learn) and compiles to vector compares; a halving search's select
// was compiled to a branch.
const PropertyBindingEntry* ParticleSystemPropertyBinding::FindEntry(uint32_t hash) const
{
    const int32_t key = int32_t(hash);
    const int32_t* hashes = m_Hashes.data();
    const uint32_t count = uint32_t(m_Hashes.size());
    // With hashes -5, 3 and 9, key 3 has one smaller hash and matches at index 1. Key 4 gives
    // index 2, where 9 differs, so the result is null.
    uint32_t index = 0;
    for (uint32_t i = 0; i < count; ++i)
        index += hashes[i] < key ? 1u : 0u;
    // A key above every hash gives an index equal to the count, so the bound is tested before the
    // array is read.
    return index < count && hashes[index] == key ? &m_Entries[index] : nullptr;
}

// Gives 0 when the target is no particle system or the hash is unknown, which a caller can't tell
// from a stored 0.
float ParticleSystemPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    ParticleSystem* system = particlebinding::SystemOf(bound);
    const PropertyBindingEntry* entry = FindEntry(particlebinding::HashOf(bound));
    return system != nullptr && entry != nullptr ? entry->table->GetValue(*system, entry->index) : 0.0f;
}

// A write to a target that is no particle system, or with an unknown hash, is dropped silently.
void ParticleSystemPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    ParticleSystem* system = particlebinding::SystemOf(bound);
    if (const PropertyBindingEntry* entry = FindEntry(particlebinding::HashOf(bound)); system != nullptr && entry != nullptr)
        entry->table->SetValue(*system, entry->index, value);
}

// The hash is written to outBinding even when the name is unknown, so only the return value tells
// whether the attribute can be bound.
bool ParticleSystemPropertyBinding::GenerateBinding(const core::string& attribute, bool, GenericBinding& outBinding) const
{
    outBinding.attribute = particlebinding::HashOf(attribute.c_str());
    return FindEntry(outBinding.attribute) != nullptr;
}

// Refuses object reference curves, targets of another class and unknown hashes, and leaves
// outBound untouched in those cases. Otherwise the result is the value type the field was
// registered with, boolean or float.
int32_t ParticleSystemPropertyBinding::BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const
{
    if (binding.isPPtrCurve != 0 || !target.IsDerivedFromClassID(ParticleSystem::kClassID))
        return kUnboundValue;
    const PropertyBindingEntry* entry = FindEntry(binding.attribute);
    if (entry == nullptr)
        return kUnboundValue;
    outBound.targetObject = &target;
    // Keeps the hash instead of a field address; GetFloatValue and SetFloatValue resolve it again
    // on each call.
    outBound.targetPtr = reinterpret_cast<void*>(uintptr_t(binding.attribute));
    return entry->valueType;
}

// A repeated call does nothing. Without the animation module no binding is created, so a later
// call can still succeed.
void ParticleSystemPropertyBinding::Register()
{
    IAnimation* module = GetKinetraAnimationModule();
    if (module == nullptr || particlebinding::s_Binding != nullptr)
        return;
    particlebinding::s_Binding = VORNA_NEW(ParticleSystemPropertyBinding, kMemAnimation)();
    module->RegisterBindingHandler(ParticleSystem::kClassID, kBindingType, particlebinding::s_Binding);
}

// Does nothing when no binding is registered. Afterwards Register can create a new one.
void ParticleSystemPropertyBinding::Unregister()
{
    ParticleSystemPropertyBinding* binding = particlebinding::s_Binding;
    if (binding == nullptr)
        return;
    // The handler is withdrawn before the delete, so the module is not left with a pointer to
    // freed memory. If the module is already gone, the binding is still freed.
    if (IAnimation* module = GetKinetraAnimationModule())
        module->UnregisterBindingHandler(kBindingType, binding);
    particlebinding::s_Binding = nullptr;
    VORNA_DELETE(binding, kMemAnimation);
}

// Null before a successful Register and again after Unregister.
ParticleSystemPropertyBinding* ParticleSystemPropertyBinding::Get()
{
    return particlebinding::s_Binding;
}
