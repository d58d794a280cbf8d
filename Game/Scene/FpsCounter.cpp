/*
 * Counts frames in Update and, whenever a measuring interval ends, writes the rate to the GUI text
 * and colours it. Start arms the countdown, or disables the component if there is no text to write
 * to.
 */
#include "Game/Scene/FpsCounter.h"

#include <cstdio>

#include "Game/FrameRateWindow.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Text/GUIElement.h"

using gamerequire::Require;

void FpsCounter::Construct()
{
    updateInterval = 0.5f;
}

void FpsCounter::Start()
{
    if (!VornaEngine::Object::OperatorBool(GetComponent<VornaEngine::GUIText>().Get()))
    {
        VornaEngine::Debug::LogMessage(System::String::New(GameNames::SceneScripts::kFpsNoText).Get());
        SetEnabled(false);
        return;
    }
    // The first interval starts at full length.
    timeLeft = updateInterval;
}

void FpsCounter::Update()
{
    float rate = 0.0f;
    // Most work is skipped until CountFrame reports a finished interval; only then is rate used.
    if (!gameframerate::CountFrame(updateInterval, timeLeft, accum, frames, rate))
        return;
    VornaEngine::GUIText& text = Require(GetComponent<VornaEngine::GUIText>());
    char shown[64];
    // The size limit cuts off an overlong result instead of writing past the buffer.
    std::snprintf(shown, sizeof shown, GameNames::SceneScripts::kFpsFormat, static_cast<double>(rate));
    text.SetText(System::String::New(shown).Get());
    VornaEngine::Color colour{0.0f, 1.0f, 0.0f, 1.0f};
    // The lower limit is tested first: 9.9 gives red, 10 and 29.9 give yellow, and 30 stays green.
    if (rate < 10.0f)
        colour = VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    else if (rate < 30.0f)
        colour = VornaEngine::Color{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    Require(Managed::Cast<VornaEngine::Material>(text.GetMaterial().Get())).SetMainColor(colour);
}

VORNA_CLASS_BEGIN(FpsCounter, "", "FpsCounter", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(updateInterval).Public();
    VORNA_FIELD(accum);
    VORNA_FIELD(frames);
    VORNA_FIELD(timeLeft);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
