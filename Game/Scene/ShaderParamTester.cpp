/*
 * The value field is the single state: input changes it in Update, ApplyValue copies it to the
 * material, and the overlay only reads it.
 */
#include "Game/Scene/ShaderParamTester.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Rect.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void ShaderParamTester::Start()
{
    value = 0.0f;
    // Pushes the zero at once, so material and overlay agree before any button is pressed.
    ApplyValue();
}

void ShaderParamTester::ApplyValue()
{
    Require(Require(GetComponent<VornaEngine::Renderer>()).GetMaterial()).SetFloatByName(System::String::New(SceneNames::kTesterProperty).Get(), value);
}

void ShaderParamTester::Update()
{
    const float dt = VornaEngine::Time::GetDeltaTime();
    // The value moves by one unit per second, so the full range takes 20 s. The increase button
    // wins when both are held. Going down, 0.01 less a step of 0.02 is -0.01; the remainder keeps
    // its sign and the maximum lifts it to 0.
    if (VornaEngine::Input::GetButton(System::String::New(SceneNames::kTesterIncreaseButton).Get()))
        value = std::min(value + dt, kMaxValue);
    else if (VornaEngine::Input::GetButton(System::String::New(SceneNames::kTesterDecreaseButton).Get()))
        value = std::max(std::fmod(value - dt, kMaxValue), 0.0f);
    else
        return;
    ApplyValue();
}

void ShaderParamTester::DrawOverlay()
{
    char text[64];
    // The size bound cuts a long label short instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "%s%g", SceneNames::kTesterLabel, static_cast<double>(value));
    VornaEngine::GUI::TextAreaInRect(VornaEngine::Rect{10.0f, 10.0f, 200.0f, 50.0f}, System::String::New(text).Get());
}

VORNA_CLASS_BEGIN(ShaderParamTester, "", "ShaderParamTester", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(value);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    // Registered under the GUI message's name, since the method itself is called something else.
    VORNA_NAMED_METHOD("OnGUI", DrawOverlay);
VORNA_CLASS_END
