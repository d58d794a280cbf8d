/*
 * Moves its object under a named group and then deactivates it on certain device generations. The
 * move comes first and depends on no check, so the object ends up in the group on every device.
 */
#include "Game/World/Level/LowEndDeviceHider.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/iOS/Device.h"

// Generation 13 lies in the gap and gives false, as do 7 and 15.
bool LowEndDeviceHider::IsLowEnd(int32_t generation)
{
    // Generations 8 to 12 and 14: the iPhone3, iPod4, iPad2, iPhone4, iPad3 and iPod5 models.
    return (generation >= 8 && generation <= 12) || generation == 14;
}

void LowEndDeviceHider::Start()
{
    Managed::Ref<VornaEngine::GameObject> group = VornaEngine::GameObject::Find(System::String::New(GameNames::World::kLowEndGroup).Get());
    GetTransform()->SetParent(group->GetTransform().Get(), true);
    if (IsLowEnd(VornaEngine::iOS::Device::GetGeneration()))
        GetGameObject()->SetActive(false);
}

VORNA_CLASS_BEGIN(LowEndDeviceHider, "", "LowEndDeviceHider", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(IsLowEnd);
VORNA_CLASS_END
