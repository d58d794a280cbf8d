#include "Game/Controls/TouchControlUtil.h"

#include "Game/Controls/TouchInputManager.h"
#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"

Managed::Ref<VornaEngine::Camera> TouchControlUtil::FindCameraForLayer(VornaEngine::GameObject* object)
{
    if (!VornaEngine::Object::OperatorBool(object))
        return nullptr;
    const int32_t layerBit = int32_t(1u << uint32_t(object->GetLayer()));
    Managed::Ref<System::Array> cameras = VornaEngine::Object::FindObjectsOfType<VornaEngine::Camera>();
    for (int32_t i = 0; cameras && i < cameras->GetLength(); ++i)
    {
        auto* camera = static_cast<VornaEngine::Camera*>(cameras->GetRef(i));
        if (camera != nullptr && (camera->GetCullingMask() & layerBit) != 0)
            return Managed::Ref<VornaEngine::Camera>(camera);
    }
    return nullptr;
}

bool TouchControlUtil::IsActive(VornaEngine::GameObject* object)
{
    return VornaEngine::Object::OperatorBool(object) && object->GetActiveSelf();
}

void TouchControlUtil::SetActive(VornaEngine::GameObject* object, bool active)
{
    if (VornaEngine::Object::OperatorBool(object))
        object->SetActive(active);
}

void TouchControlUtil::DestroyWithError(VornaEngine::GameObject* object, const char* message)
{
    VornaEngine::Debug::LogErrorMessage(System::String::New(message).Get());
    TouchInputManager* manager = TouchInputManager::GetInstance();
    if (VornaEngine::Object::OperatorBool(manager) && manager->GetGameObject().Get() == object)
        TouchInputManager::s_Instance = nullptr;
    VornaEngine::Object::DestroyImmediateDefault(object);
}

bool TouchControlUtil::ScreenBoundsTest(VornaEngine::Collider* collider, VornaEngine::Camera* camera, const VornaEngine::Vector2& point)
{
    if (!VornaEngine::Object::OperatorBool(collider) || !VornaEngine::Object::OperatorBool(camera))
        return false;
    const VornaEngine::Bounds bounds = collider->GetBounds();
    const VornaEngine::Vector3 low = camera->WorldToScreenPoint(bounds.GetMin());
    const VornaEngine::Vector3 high = camera->WorldToScreenPoint(bounds.GetMax());
    return low.x <= point.x && point.x <= high.x && low.y <= point.y && point.y <= high.y;
}

TouchInputManager& TouchControlUtil::RequireManager(VornaEngine::GameObject& object)
{
    if (!VornaEngine::Object::OperatorBool(TouchInputManager::GetInstance()))
    {
        Warn(GameNames::Controls::kManagerAdded);
        object.AddComponentOfType<TouchInputManager>();
    }
    return *TouchInputManager::GetInstance();
}

void TouchControlUtil::Warn(const core::string& message)
{
    VornaEngine::Debug::LogWarningMessage(System::String::New(message).Get());
}

VORNA_CLASS_BEGIN(TouchControlUtil, "", "TouchControlUtil", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(FindCameraForLayer);
    VORNA_METHOD(IsActive);
    VORNA_METHOD(SetActive);
VORNA_CLASS_END
