/*
 * Builds and caches the class records of the generic event definitions, one per kind and arity,
 * and touches the engine's common instances so that they exist before anything looks them up. The
 * name table, the definition cache and EventGenericKind share one indexing scheme: kind first,
 * then arity minus one. Definitions are made together on the first request, and each instance's
 * class record points back to its definition through EventGenericDefinition.
 */
#include "ScriptingAPI/Events/GenericEvents.h"

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine::Events
{
namespace
{
// Rows follow the order of EventGenericKind and columns are arity minus one, so kind 1 with arity
// 3 reads "ArgumentCall`3". The third row repeats one name because that kind exists with one
// argument only.
const char* const kEventGenericNames[4][4] = {
    {"EventCallback`1", "EventCallback`2", "EventCallback`3", "EventCallback`4"},
    {"ArgumentCall`1", "ArgumentCall`2", "ArgumentCall`3", "ArgumentCall`4"},
    {"FixedArgumentCall`1", "FixedArgumentCall`1", "FixedArgumentCall`1", "FixedArgumentCall`1"},
    {"PersistentEvent`1", "PersistentEvent`2", "PersistentEvent`3", "PersistentEvent`4"},
};

// The default branch covers both call kinds, ArgumentCall and FixedArgumentCall, which makes
// CallBase the parent of either definition.
const Managed::Class& EventGenericParent(EventGenericKind kind)
{
    switch (kind)
    {
        case kEventCallbackGeneric: return System::MulticastDelegate::StaticClass();
        case kPersistentEventGeneric: return PersistentEventBase::StaticClass();
        default: return CallBase::StaticClass();
    }
}

Managed::Class& MakeEventGenericDefinition(EventGenericKind kind, int32_t arity)
{
    Managed::Class* klass = new Managed::Class("VornaEngine.Events", kEventGenericNames[kind][arity - 1],
                                               Managed::kClassPublic | Managed::kClassGenericDefinition, nullptr);
    klass->m_Assembly = &GetEngineAssembly();
    klass->m_Parent = &EventGenericParent(kind);
    // Only the event definition is abstract and serializable; its instances set the serializable
    // flag again for themselves and are not abstract.
    if (kind == kPersistentEventGeneric)
        klass->m_Flags |= Managed::kClassSerializable | Managed::kClassAbstract;
    klass->Complete();
    return *klass;
}
}

const char* EventGenericName(EventGenericKind kind, int32_t arity) noexcept
{
    return kEventGenericNames[kind][arity - 1];
}

Managed::Class& EventGenericDefinition(EventGenericKind kind, int32_t arity) noexcept
{
    static Managed::Class* s_Definitions[4][4] = {};
    // The static initializer runs once, even when threads race to the first call, and fills the
    // whole table. FixedArgumentCall gets an entry for arity 1 only, so its other three slots stay
    // null.
    static const bool s_Made = [] {
        for (int32_t k = 0; k < 4; ++k)
            for (int32_t arity = 1; arity <= 4; ++arity)
                if (k != kFixedArgumentCallGeneric || arity == 1)
                    s_Definitions[k][arity - 1] = &MakeEventGenericDefinition(EventGenericKind(k), arity);
        return true;
    }();
    (void)s_Made;
    // For FixedArgumentCall the arity is ignored, which keeps the lookup off the null slots; for
    // the other kinds arity must be 1 to 4, since it is not checked.
    return *s_Definitions[kind][kind == kFixedArgumentCallGeneric ? 0 : arity - 1];
}

void RegisterEventGenericInstances()
{
    using VornaEngine::Color;
    using VornaEngine::Vector2;
    using VornaEngine::Vector4;
    // The instances the engine's UI framework and the game use, and the ones stored calls make.
    EventCallbackOf<ObjectRef>::StaticClass();
    // Each StaticClass call creates its record on first use and does nothing more later. The
    // stored object-argument call searches for existing FixedArgumentCall instances and makes no
    // call when it finds none, so the list has to run before such events are rebuilt.
    EventCallbackOf<bool>::StaticClass();
    EventCallbackOf<int32_t>::StaticClass();
    EventCallbackOf<float>::StaticClass();
    EventCallbackOf<Vector2>::StaticClass();
    EventCallbackOf<Vector4>::StaticClass();
    EventCallbackOf<Color>::StaticClass();
    EventCallbackOf<ObjectRef, ObjectRef>::StaticClass();
    EventCallbackOf<ObjectRef, int32_t>::StaticClass();
    EventCallbackOf<ObjectRef, ObjectRef, ObjectRef>::StaticClass();
    EventCallbackOf<ObjectRef, ObjectRef, ObjectRef, ObjectRef>::StaticClass();
    ArgumentCallOf<bool>::StaticClass();
    ArgumentCallOf<int32_t>::StaticClass();
    ArgumentCallOf<ObjectRef>::StaticClass();
    ArgumentCallOf<float>::StaticClass();
    ArgumentCallOf<Vector4>::StaticClass();
    ArgumentCallOf<Vector2>::StaticClass();
    ArgumentCallOf<Color>::StaticClass();
    ArgumentCallOf<ObjectRef, ObjectRef>::StaticClass();
    ArgumentCallOf<ObjectRef, ObjectRef, ObjectRef>::StaticClass();
    ArgumentCallOf<ObjectRef, ObjectRef, ObjectRef, ObjectRef>::StaticClass();
    FixedArgumentCall<bool>::StaticClass();
    FixedArgumentCall<int32_t>::StaticClass();
    FixedArgumentCall<ObjectRef>::StaticClass();
    FixedArgumentCall<float>::StaticClass();
    PersistentEventOf<bool>::StaticClass();
    PersistentEventOf<int32_t>::StaticClass();
    PersistentEventOf<ObjectRef>::StaticClass();
    PersistentEventOf<float>::StaticClass();
    PersistentEventOf<Vector4>::StaticClass();
    PersistentEventOf<Vector2>::StaticClass();
    PersistentEventOf<Color>::StaticClass();
    PersistentEventOf<ObjectRef, ObjectRef>::StaticClass();
    PersistentEventOf<ObjectRef, ObjectRef, ObjectRef>::StaticClass();
    PersistentEventOf<ObjectRef, ObjectRef, ObjectRef, ObjectRef>::StaticClass();
}
}
