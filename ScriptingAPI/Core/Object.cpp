/*
 * Gives scripts their hold on native engine objects. Most methods forward to the engine through a
 * function-local InternalCall bound to a signature string; the others put a null check or a
 * comparison around such a call. A copy goes from a public entry point to one of four Internal_
 * calls, chosen by whether a position and a live parent are given. Comparisons treat a wrapper
 * with a zero m_CachedPtr as null, while CheckNullArgument looks at the reference alone. The
 * instance ID's offset is shared static state, fetched on first need.
 */
#include "ScriptingAPI/Core/Object.h"

#include <cstring>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
VORNA_ASSEMBLY(GetEngineAssembly, "VornaEngine.dll")

int32_t Object::ReadInstanceId() const
{
    // This test also guards the read below, which starts from m_CachedPtr. The offset is not
    // fetched on this path.
    if (m_CachedPtr == nullptr)
        return 0;
    // -1 means the engine has not been asked yet. One offset serves all engine objects, so it is
    // stored in a static and not per object.
    if (s_OffsetOfInstanceIdInNativeObject == -1)
    {
        static Managed::InternalCall<int32_t()> s_GetOffset("VornaEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject()");
        s_OffsetOfInstanceIdInNativeObject = s_GetOffset();
    }
    int32_t instanceID;
    // memcpy makes no assumption about alignment at that address. With a native object at 0x1000
    // and an offset of 8, the four bytes at 0x1008 to 0x100B become the ID.
    std::memcpy(&instanceID, static_cast<const char*>(m_CachedPtr) + s_OffsetOfInstanceIdInNativeObject, sizeof(instanceID));
    return instanceID;
}

bool Object::IsNativeObjectAlive(const Object* object)
{
    // Null raises here, whereas OperatorBool answers false for it, so the two are not
    // interchangeable for a reference that may be null.
    if (object == nullptr)
        Managed::ThrowNullReference();
    return object->m_CachedPtr != nullptr;
}

Managed::Ref<System::String> Object::GetName()
{
    // The static is constructed the first time control gets here and reused afterwards. The C++
    // call type must agree with the signature in the string; for an instance method the object
    // itself comes first as an extra argument.
    static Managed::InternalCall<System::String*(Object*)> s_Call("VornaEngine.Object::get_name()");
    return s_Call(this);
}

void Object::SetName(System::String* name)
{
    static Managed::InternalCall<void(Object*, System::String*)> s_Call("VornaEngine.Object::set_name(System.String)");
    s_Call(this, name);
}

int32_t Object::GetHideFlags()
{
    static Managed::InternalCall<int32_t(Object*)> s_Call("VornaEngine.Object::get_hideFlags()");
    return s_Call(this);
}

void Object::SetHideFlags(int32_t flags)
{
    // The signature names the HideFlags type, but the value crosses as a plain 32-bit integer.
    static Managed::InternalCall<void(Object*, int32_t)> s_Call("VornaEngine.Object::set_hideFlags(VornaEngine.HideFlags)");
    s_Call(this, flags);
}

// Static, with the object as an argument, so that a null reference can be described too; a member
// call needs an object.
Managed::Ref<System::String> Object::Describe(Object* object)
{
    static Managed::InternalCall<System::String*(Object*)> s_Call("VornaEngine.Object::ToString()");
    return s_Call(object);
}

namespace ObjectCopyMessages
{
const char* const kObjectToInstantiateIsNull = "The object to instantiate is null.";
}

// Makes no check of its own. A null source reaches the engine unless the caller tested it first,
// as CloneChecked does.
Managed::Ref<Object> Object::Internal_CloneSingle(Object* original)
{
    static Managed::InternalCall<Object*(Object*)> s_Call("VornaEngine.Object::Internal_CloneSingle(VornaEngine.Object)");
    return s_Call(original);
}

Managed::Ref<Object> Object::Internal_CloneSingleWithParent(Object* original, Transform* parent, bool worldPositionStays)
{
    static Managed::InternalCall<Object*(Object*, Transform*, bool)> s_Call(
        "VornaEngine.Object::Internal_CloneSingleWithParent(VornaEngine.Object,VornaEngine.Transform,System.Boolean)");
    return s_Call(original, parent, worldPositionStays);
}

// The engine reads copies of the two records, never the caller's values.
Managed::Ref<Object> Object::Internal_InstantiateSingle(Object* original, const Vector3& position, const Quaternion& rotation)
{
    static Managed::InternalCall<Object*(Object*, const Vector3*, const Quaternion*)> s_Call(
        "VornaEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(VornaEngine.Object,VornaEngine.Vector3&,VornaEngine.Quaternion&)");
    // The copies live in this stack frame, so the addresses handed over are valid only until the
    // call returns.
    const Vector3 positionCopy = position;
    const Quaternion rotationCopy = rotation;
    return s_Call(original, &positionCopy, &rotationCopy);
}

Managed::Ref<Object> Object::Internal_InstantiateSingleWithParent(Object* original, Transform* parent, const Vector3& position,
                                                                 const Quaternion& rotation)
{
    // The & after a type in the signature marks a by-reference parameter, which is why the call
    // type takes pointers for position and rotation.
    static Managed::InternalCall<Object*(Object*, Transform*, const Vector3*, const Quaternion*)> s_Call(
        "VornaEngine.Object::INTERNAL_CALL_Internal_InstantiateSingleWithParent(VornaEngine.Object,VornaEngine.Transform,"
        "VornaEngine.Vector3&,VornaEngine.Quaternion&)");
    const Vector3 positionCopy = position;
    const Quaternion rotationCopy = rotation;
    return s_Call(original, parent, &positionCopy, &rotationCopy);
}

void Object::CheckNullArgument(const System::Object* object, const char* message)
{
    // Compares the reference itself and not through CompareObjects, so a destroyed source is
    // noticed only later, by the engine's copy call.
    if (object == nullptr)
        Managed::Raise<System::ArgumentException>(message);
}

Managed::Ref<Object> Object::CloneChecked(Object* original)
{
    // Checking first gives a null source an ArgumentException with a readable message; without it
    // the engine's NullReferenceException would surface.
    CheckNullArgument(original, ObjectCopyMessages::kObjectToInstantiateIsNull);
    return Internal_CloneSingle(original);
}

Managed::Ref<Object> Object::InstantiateAt(Object* original, const Vector3& position, const Quaternion& rotation)
{
    CheckNullArgument(original, ObjectCopyMessages::kObjectToInstantiateIsNull);
    return Internal_InstantiateSingle(original, position, rotation);
}

Managed::Ref<Object> Object::InstantiateAtUnderParent(Object* original, const Vector3& position, const Quaternion& rotation,
                                                      Transform* parent)
{
    // CompareObjects also catches a destroyed parent, so none is passed on from here. This branch
    // returns before CheckNullArgument: with source and parent both null, the caller gets the
    // engine's NullReferenceException and not the ArgumentException.
    if (CompareObjects(parent, nullptr))
        return Internal_InstantiateSingle(original, position, rotation);
    CheckNullArgument(original, ObjectCopyMessages::kObjectToInstantiateIsNull);
    return Internal_InstantiateSingleWithParent(original, parent, position, rotation);
}

Managed::Ref<Object> Object::CloneUnderParentKeepingWorld(Object* original, Transform* parent, bool worldPositionStays)
{
    // Without a live parent worldPositionStays has no effect, because the parentless call does not
    // take it. The order of tests is the same as in InstantiateAtUnderParent, with the same
    // exceptions for a null source.
    if (CompareObjects(parent, nullptr))
        return Internal_CloneSingle(original);
    CheckNullArgument(original, ObjectCopyMessages::kObjectToInstantiateIsNull);
    return Internal_CloneSingleWithParent(original, parent, worldPositionStays);
}

void Object::Destroy(Object* object, float delay)
{
    // The delay goes to the engine unchanged, negative values included.
    static Managed::InternalCall<void(Object*, float)> s_Call("VornaEngine.Object::Destroy(VornaEngine.Object,System.Single)");
    s_Call(object, delay);
}

void Object::DestroyObject(Object* object, float delay)
{
    static Managed::InternalCall<void(Object*, float)> s_Call("VornaEngine.Object::DestroyObject(VornaEngine.Object,System.Single)");
    s_Call(object, delay);
}

void Object::DestroyImmediate(Object* object, bool allowDestroyingAssets)
{
    static Managed::InternalCall<void(Object*, bool)> s_Call("VornaEngine.Object::DestroyImmediate(VornaEngine.Object,System.Boolean)");
    s_Call(object, allowDestroyingAssets);
}

// Passes on what the engine returns, null included, so a caller must test the array before using
// it, as FindFirstObjectByType does.
Managed::Ref<System::Array> Object::FindObjectsOfType(System::Type* type)
{
    static Managed::InternalCall<System::Array*(System::Type*)> s_Call("VornaEngine.Object::FindObjectsOfType(System.Type)");
    return s_Call(type);
}

Managed::Ref<System::Array> Object::FindSceneObjectsOfType(System::Type* type)
{
    static Managed::InternalCall<System::Array*(System::Type*)> s_Call("VornaEngine.Object::FindSceneObjectsOfType(System.Type)");
    return s_Call(type);
}

Managed::Ref<System::Array> Object::FindObjectsOfTypeIncludingAssets(System::Type* type)
{
    static Managed::InternalCall<System::Array*(System::Type*)> s_Call(
        "VornaEngine.Object::FindObjectsOfTypeIncludingAssets(System.Type)");
    return s_Call(type);
}

Managed::Ref<Object> Object::FindFirstObjectByType(System::Type* type)
{
    // The whole array is built even though only element 0 is used, so the cost grows with the
    // number of matches.
    Managed::Ref<System::Array> found = FindObjectsOfType(type);
    // A null array is a failed search and raises; an empty one is a search without matches and
    // gives null below.
    if (found == nullptr)
        Managed::ThrowNullReference();
    // The length test must come before element 0 is read. The static_cast is unchecked and relies
    // on the engine filling the array with engine objects.
    return found->GetLength() > 0 ? static_cast<Object*>(found->GetRef(0)) : nullptr;
}

void Object::DontDestroyOnLoad(Object* object)
{
    static Managed::InternalCall<void(Object*)> s_Call("VornaEngine.Object::DontDestroyOnLoad(VornaEngine.Object)");
    s_Call(object);
}

// Takes a number and not a reference, so it can be asked about an object whose wrapper is no
// longer at hand.
bool Object::DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    static Managed::InternalCall<bool(int32_t)> s_Call("VornaEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)");
    return s_Call(instanceID);
}

void Object::EnsureRunningOnMainThread()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.Object::EnsureRunningOnMainThread()");
    s_Call();
}

bool Object::Equals(const System::Object* other) const
{
    // The class test must come before the static_cast, which is valid only for engine objects.
    // Since a foreign object becomes null, a wrapper with cachedPtr zero equals a string, while a
    // live one does not.
    const bool isEngineObject = other != nullptr && other->GetClass().HasParent(StaticClass());
    return CompareObjects(this, isEngineObject ? static_cast<const Object*>(other) : nullptr);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Object, "VornaEngine", "Object", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("cachedPtr", m_CachedPtr);
    c.Static("offsetOfInstanceIdInNativeObject", &Self::s_OffsetOfInstanceIdInNativeObject);
    VORNA_METHOD(ReadInstanceId);
    // Private in the metadata although public in C++; the three operators below are the registered
    // ways to this comparison.
    VORNA_METHOD(CompareObjects).Private();
    VORNA_METHOD(OperatorEquals);
    VORNA_METHOD(OperatorNotEquals);
    VORNA_METHOD(OperatorBool);
    VORNA_METHOD(IsNativeObjectAlive);
    VORNA_METHOD(Equals).Override();
    VORNA_METHOD(GetCachedPtr);
    // The accessor names are the same ones the internal-call signatures above use, such as
    // get_name.
    VORNA_NAMED_METHOD("get_name", GetName);
    VORNA_NAMED_METHOD("set_name", SetName);
    VORNA_NAMED_METHOD("get_hideFlags", GetHideFlags);
    VORNA_NAMED_METHOD("set_hideFlags", SetHideFlags);
    VORNA_METHOD(CloneChecked);
    VORNA_METHOD(InstantiateAt);
    VORNA_METHOD(InstantiateAtUnderParent);
    VORNA_METHOD(CloneUnderParent);
    VORNA_METHOD(CloneUnderParentKeepingWorld);
    // The destroy calls are registered in their one-argument forms, which fill in a delay of 0 or
    // a false flag.
    VORNA_METHOD(DestroyWithoutDelay);
    VORNA_METHOD(DestroyObjectNow);
    VORNA_METHOD(DestroyImmediateDefault);
    VORNA_METHOD(FindFirstObjectByType);
    VORNA_METHOD(DontDestroyOnLoad);
    VORNA_METHOD(DoesObjectWithInstanceIDExist);
    VORNA_METHOD(EnsureRunningOnMainThread);
VORNA_CLASS_END
