#include "ScriptingAPI/Core/Object.h"

#include <cstring>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
VORNA_ASSEMBLY(GetEngineAssembly, "VornaEngine.dll")

int32_t Object::ReadInstanceId() const
{
    if (m_CachedPtr == nullptr)
        return 0;
    if (s_OffsetOfInstanceIdInNativeObject == -1)
    {
        static Managed::InternalCall<int32_t()> s_GetOffset("VornaEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject()");
        s_OffsetOfInstanceIdInNativeObject = s_GetOffset();
    }
    int32_t instanceID;
    std::memcpy(&instanceID, static_cast<const char*>(m_CachedPtr) + s_OffsetOfInstanceIdInNativeObject, sizeof(instanceID));
    return instanceID;
}

bool Object::CompareObjects(const Object* a, const Object* b) noexcept
{
    if (a != nullptr && b != nullptr)
        return a == b;
    const Object* other = a != nullptr ? a : b;
    return other == nullptr || other->m_CachedPtr == nullptr;
}

bool Object::IsNativeObjectAlive(const Object* object)
{
    if (object == nullptr)
        Managed::ThrowNullReference();
    return object->m_CachedPtr != nullptr;
}

Managed::Ref<System::String> Object::GetName()
{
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
    static Managed::InternalCall<void(Object*, int32_t)> s_Call("VornaEngine.Object::set_hideFlags(VornaEngine.HideFlags)");
    s_Call(this, flags);
}

Managed::Ref<System::String> Object::Describe(Object* object)
{
    static Managed::InternalCall<System::String*(Object*)> s_Call("VornaEngine.Object::ToString()");
    return s_Call(object);
}

bool Object::Equals(const System::Object* other) const
{
    const bool isEngineObject = other != nullptr && other->GetClass().HasParent(StaticClass());
    return CompareObjects(this, isEngineObject ? static_cast<const Object*>(other) : nullptr);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Object, "VornaEngine", "Object", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("cachedPtr", m_CachedPtr);
    c.Static("offsetOfInstanceIdInNativeObject", &Self::s_OffsetOfInstanceIdInNativeObject);
    VORNA_METHOD(ReadInstanceId);
    VORNA_METHOD(CompareObjects).Private();
    VORNA_METHOD(OperatorEquals);
    VORNA_METHOD(OperatorNotEquals);
    VORNA_METHOD(OperatorBool);
    VORNA_METHOD(IsNativeObjectAlive);
    VORNA_METHOD(Equals).Override();
    VORNA_METHOD(GetCachedPtr);
    VORNA_NAMED_METHOD("get_name", GetName);
    VORNA_NAMED_METHOD("set_name", SetName);
    VORNA_NAMED_METHOD("get_hideFlags", GetHideFlags);
    VORNA_NAMED_METHOD("set_hideFlags", SetHideFlags);
VORNA_CLASS_END
