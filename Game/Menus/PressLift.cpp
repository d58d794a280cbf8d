/*
 * Press and release each start a 0.2 second position tween on the component's own object.
 */
#include "Game/Menus/PressLift.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Tween/TweenPosition.h"

void PressLift::OnPress(bool pressed)
{
    // Both targets are absolute, (0, 20, 0) and (0, 0, 0), so the tile's resting position has to
    // be zero.
    TweenPosition::Begin(GetGameObject().Get(), 0.2f, VornaEngine::Vector3{0.0f, pressed ? 20.0f : 0.0f, 0.0f});
}

VORNA_CLASS_BEGIN(PressLift, "", "PressLift", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnPress);
VORNA_CLASS_END
