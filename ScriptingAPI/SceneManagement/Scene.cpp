#include "ScriptingAPI/SceneManagement/Scene.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::SceneManagement
{
Managed::Ref<System::String> Scene::GetNameInternal(int32_t handle)
{
    static Managed::InternalCall<System::String*(int32_t)> s_Call("VornaEngine.SceneManagement.Scene::GetNameInternal(System.Int32)");
    return s_Call(handle);
}

bool Scene::EqualsObject(System::Object* other) const
{
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Scene>::Get())
        return false;
    return OperatorEquals(*this, Managed::UnboxAs<Scene>(other));
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::SceneManagement::Scene, "VornaEngine.SceneManagement", "Scene", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_NAMED_FIELD("handle", m_Handle);
    VORNA_NAMED_METHOD("get_name", GetName);
    VORNA_METHOD(GetNameInternal);
    VORNA_METHOD(OperatorEquals);
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
VORNA_CLASS_END
