#include "Game/Menus/SlowMotionZone.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;

// The rider's body and wheels pass too; only the frame, which enters once, starts the effect. A
// zone without its effect is reported by the message's missing receiver.
void SlowMotionZone::OnTriggerEnter(VornaEngine::Collider* other)
{
    if (Require(Require(other).GetGameObject()).GetLayer() != GameNames::DataFolder::kBikeFrameLayer)
        return;
    SendMessageByName(System::String::New(GameNames::Settings::kSlowMotionTrigger).Get());
}

VORNA_CLASS_BEGIN(SlowMotionZone, "", "SlowMotionZone", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnTriggerEnter);
VORNA_CLASS_END
