// VornaEngine.Object: the managed reference to an engine object, the base of every
// managed class that stands for one. Its first field (byte 16), "cachedPtr", holds the
// native object's address; the engine writes it and clears it when the native object
// is gone. A reference whose cachedPtr is zero compares equal to null. The scripting API
// adds the class's other members.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemType.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class Transform;
struct Vector3;
struct Quaternion;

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
    static bool CompareObjects(const Object* a, const Object* b) noexcept
    {
        if (a != nullptr && b != nullptr)
            return a == b;
        const Object* other = a != nullptr ? a : b;
        return other == nullptr || other->m_CachedPtr == nullptr;
    }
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

    // Copies. The engine raises NullReferenceException for a null or destroyed source or parent.
    static Managed::Ref<Object> Internal_CloneSingle(Object* original);
    static Managed::Ref<Object> Internal_CloneSingleWithParent(Object* original, Transform* parent, bool worldPositionStays);
    static Managed::Ref<Object> Internal_InstantiateSingle(Object* original, const Vector3& position, const Quaternion& rotation);
    static Managed::Ref<Object> Internal_InstantiateSingleWithParent(Object* original, Transform* parent, const Vector3& position,
                                                                    const Quaternion& rotation);
    // ArgumentException with the message for a null reference (a destroyed object passes).
    static void CheckNullArgument(const System::Object* object, const char* message);
    static Managed::Ref<Object> CloneChecked(Object* original);
    static Managed::Ref<Object> InstantiateAt(Object* original, const Vector3& position, const Quaternion& rotation);
    // A null or destroyed parent takes the parentless copy without the null check.
    static Managed::Ref<Object> InstantiateAtUnderParent(Object* original, const Vector3& position, const Quaternion& rotation,
                                                         Transform* parent);
    static Managed::Ref<Object> CloneUnderParentKeepingWorld(Object* original, Transform* parent, bool worldPositionStays);
    static Managed::Ref<Object> CloneUnderParent(Object* original, Transform* parent)
    {
        return CloneUnderParentKeepingWorld(original, parent, true);
    }

    // Destroy and DestroyObject queue the destruction (behaviours are disabled at once with a
    // delay of 0 or less); DestroyImmediate destroys before it returns. All accept null.
    static void Destroy(Object* object, float delay);
    static void DestroyObject(Object* object, float delay);
    static void DestroyImmediate(Object* object, bool allowDestroyingAssets);
    static void DestroyWithoutDelay(Object* object) { Destroy(object, 0.0f); }
    static void DestroyObjectNow(Object* object) { DestroyObject(object, 0.0f); }
    static void DestroyImmediateDefault(Object* object) { DestroyImmediate(object, false); }

    // Arrays of the type's class ordered by instance ID; null after the engine's logged error.
    static Managed::Ref<System::Array> FindObjectsOfType(System::Type* type);
    static Managed::Ref<System::Array> FindSceneObjectsOfType(System::Type* type);
    static Managed::Ref<System::Array> FindObjectsOfTypeIncludingAssets(System::Type* type);
    // The first by instance ID, or null; a null array raises NullReferenceException.
    static Managed::Ref<Object> FindFirstObjectByType(System::Type* type);
    static void DontDestroyOnLoad(Object* object);
    static bool DoesObjectWithInstanceIDExist(int32_t instanceID);
    // Raises VornaException off the main thread.
    static void EnsureRunningOnMainThread();

    template<class T>
    static Managed::Ref<T> CloneTyped(Object* original)
    {
        return Managed::Cast<T>(CloneChecked(original).Get());
    }
    template<class T>
    static Managed::Ref<T> FindFirstObjectOfType()
    {
        return Managed::Cast<T>(FindFirstObjectByType(T::StaticClass().GetTypeObject()).Get());
    }
    // The engine makes the array with T as its element class.
    template<class T>
    static Managed::Ref<System::Array> FindObjectsOfType()
    {
        return FindObjectsOfType(T::StaticClass().GetTypeObject());
    }

    // -1 until ReadInstanceId first asks the engine.
    static inline int32_t s_OffsetOfInstanceIdInNativeObject = -1;

private:
    void* m_CachedPtr;
};
}
