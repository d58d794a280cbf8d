// VornaEngine.Object: the managed reference to an engine object, the base of every
// managed class that stands for one. Its first field (byte 16), "cachedPtr", holds the
// native object's address; the engine writes it and clears it when the native object
// is gone. A reference whose cachedPtr is zero compares equal to null. The scripting API
// adds the class's other members.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine
{
// The engine's managed assembly, "VornaEngine.dll".
VORNA_DECLARE_ASSEMBLY(GetEngineAssembly)

class Object : public System::Object
{
    VORNA_CLASS(Object, System::Object)
public:
    void* GetCachedPtr() const noexcept { return m_CachedPtr; }
    void SetCachedPtr(void* native) noexcept { m_CachedPtr = native; }

    // The native object's instance ID, read from native memory; 0 without a native object.
    // The first call asks the engine for the ID's offset ("GetOffsetOfInstanceIDInCPlusPlusObject").
    int32_t ReadInstanceId() const;
    // The same managed object, or both "null": a null reference or one without native object.
    static bool CompareObjects(const Object* a, const Object* b) noexcept;
    static bool OperatorEquals(const Object* a, const Object* b) noexcept { return CompareObjects(a, b); }
    static bool OperatorNotEquals(const Object* a, const Object* b) noexcept { return !CompareObjects(a, b); }
    // Not null and its native object exists.
    static bool OperatorBool(const Object* object) noexcept { return !CompareObjects(object, nullptr); }
    // A null reference raises System.NullReferenceException.
    static bool IsNativeObjectAlive(const Object* object);
    // The engine object's name; a null or destroyed object raises NullReferenceException.
    Managed::Ref<System::String> GetName();
    // A null name sets the empty name.
    void SetName(System::String* name);
    // The six hide-flag bits (0 to 63); a game object passes new ones on to its components.
    int32_t GetHideFlags();
    void SetHideFlags(int32_t flags);
    // "name (VornaEngine.Class)", or "null" for a null or destroyed object.
    static Managed::Ref<System::String> Describe(Object* object);
    // Any other managed object counts as null.
    bool Equals(const System::Object* other) const override;

    // -1 until ReadInstanceId first asks the engine.
    static inline int32_t s_OffsetOfInstanceIdInNativeObject = -1;

private:
    void* m_CachedPtr;
};
}
