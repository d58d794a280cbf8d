/*
 * Sets the object's local scale from a game-wide option, at start and again on each call of Apply.
 * The option is read afresh every time, so changing it shows here only after another Apply.
 * GameDataManager's instance must exist by then.
 */
#include "Game/World/Level/ScaleBySetting.h"

#include "Game/GameClasses.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"

void ScaleBySetting::Apply()
{
    Managed::Ref<VornaEngine::Transform> transform = GetTransform();
    if (GameDataManager::s_Instance->option2Enabled)
        transform->SetLocalScale(VornaEngine::Vector3{scale, scale, scale});
    else if (!VornaEngine::Mathf::NearlyEqual(transform->GetLocalScale().x, 1.0f))
        transform->SetLocalScale(VornaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

VORNA_CLASS_BEGIN(ScaleBySetting, "", "ScaleBySetting", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(scale).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Apply);
VORNA_CLASS_END
