/*
 * Selection, spawning and key handling come from EffectBrowser; this class adds the labels and the
 * camera control. The labels are rewritten just when the selection changes, through the Previous
 * and Next overrides, so code that sets effectIndex directly must call ShowLabels itself.
 */
#include "Game/World/Interface/RayPicker.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Text/GUIElement.h"

void RayPicker::Start()
{
    // The base start collects the effects, which ShowLabels below needs for the name and the
    // count.
    EffectBrowser::Start();
    Managed::Ref<VornaEngine::Transform> camera = VornaEngine::Camera::GetMain()->GetTransform();
    cameraStartPosition = camera->GetPosition();
    cameraStartRotation = camera->GetRotation();
    ShowLabels();
}

void RayPicker::ShowLabels()
{
    nameLabel->SetText(Selected()->GetName().Get());
    // effectIndex counts from zero, so the first of five effects shows as 1.
    const std::string counter = std::to_string(effectIndex + 1) + GameNames::World::kBrowserCounterSeparator + std::to_string(effects->GetLength());
    counterLabel->SetText(System::String::New(counter.c_str()).Get());
}

void RayPicker::Previous()
{
    EffectBrowser::Previous();
    ShowLabels();
}

void RayPicker::Next()
{
    // The base moves the selection first; labels written before that would name the old effect.
    EffectBrowser::Next();
    ShowLabels();
}

void RayPicker::Update()
{
    // Keys come before the click, so a spawn in the same frame uses the newly chosen effect.
    HandleKeys();
    if (VornaEngine::Input::GetMouseButtonDown(0))
        SpawnOnClick();
    Managed::Ref<VornaEngine::Transform> camera = VornaEngine::Camera::GetMain()->GetTransform();
    const float scroll = VornaEngine::Input::GetAxis(System::String::New(GameNames::World::kBrowserScrollAxis).Get());
    if (scroll != 0.0f)
    {
        const VornaEngine::Vector3 forward = camera->GetForwardAxis();
        // Just the direction of the scroll counts: 0.1 and 3.0 both give a step of 1.
        const float step = scroll > 0.0f ? 1.0f : -1.0f;
        camera->SetPosition(camera->GetPosition() + VornaEngine::Vector3{forward.x * step, forward.y * step, forward.z * step});
    }
    // The reset comes after the scroll step, so it wins when both happen in one frame.
    if (VornaEngine::Input::GetMouseButtonDown(2))
    {
        camera->SetPosition(cameraStartPosition);
        camera->SetRotation(cameraStartRotation);
    }
}

VORNA_CLASS_BEGIN(RayPicker, "", "RayPicker", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(nameLabel).Public();
    VORNA_FIELD(counterLabel).Public();
    VORNA_FIELD(cameraStartPosition);
    VORNA_FIELD(cameraStartRotation);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(Previous).Override();
    VORNA_METHOD(Next).Override();
VORNA_CLASS_END
