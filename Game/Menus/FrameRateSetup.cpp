/*
 * Sets the target frame rate for the device at start and, on request, plays two tweens before
 * loading the level list. StartLeave starts LeaveRoutine, which waits for the tweens and then
 * calls LoadMenuScene.
 */
#include "Game/Menus/FrameRateSetup.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "ScriptingAPI/iOS/Device.h"
#include "UIToolkit/Tween/UITweenBase.h"

using gamerequire::Require;

namespace
{
// The one device generation that runs at half rate and keeps the engine's longest frame.
constexpr int32_t kHalfRateGeneration = 11;
}

void FrameRateSetup::Start()
{
    if (VornaEngine::iOS::Device::GetGeneration() == kHalfRateGeneration)
    {
        VornaEngine::Application::SetTargetFrameRate(30);
        return;
    }
    VornaEngine::Application::SetTargetFrameRate(60);
    // Caps the time step at 1/60 s: a frame that takes 0.033 s moves the game on by about 0.0167
    // s, so it slows down instead of taking a longer step.
    VornaEngine::Time::SetMaximumDeltaTime(0.016666669f);
}

void FrameRateSetup::StartLeave()
{
    // The routine is looked up by name, so the constant and the registered method name have to
    // agree.
    StartCoroutineByName(System::String::New(GameNames::Settings::kLeaveRoutine).Get());
}

Managed::Enumerator FrameRateSetup::LeaveRoutine()
{
    UITweenBase& fadeA = Require(tweenA);
    fadeA.SetEnabled(false);
    fadeA.delay = 0.0f;
    fadeA.duration = 0.25f;
    fadeA.PlayForward();
    UITweenBase& fadeB = Require(tweenB);
    fadeB.duration = 0.3f;
    fadeB.PlayForward();
    // Outlasts the tweens of 0.25 s and 0.3 s as long as tweenB has no delay of its own, which is
    // not reset here; a longer tween needs a longer wait.
    co_yield VornaEngine::WaitForSeconds(0.35f);
    LoadMenuScene();
}

void FrameRateSetup::LoadMenuScene()
{
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLevelList).Get());
}

VORNA_CLASS_BEGIN(FrameRateSetup, "", "FrameRateSetup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(tweenA).Public();
    VORNA_FIELD(tweenB).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(StartLeave);
    VORNA_METHOD(LeaveRoutine);
    VORNA_METHOD(LoadMenuScene);
VORNA_CLASS_END
