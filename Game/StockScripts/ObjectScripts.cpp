/*
 * Holds four behaviours that work independently of one another. The self-destruct queues its own
 * method by name on waking, the rotator turns its transform frame by frame, the frame counter
 * hands its running totals to gameframerate::CountFrame and writes the text when a window closes,
 * and the shader animator sets its globals in Start and rewrites three colours in Update.
 */
#include "Game/StockScripts/ObjectScripts.h"

#include <cmath>
#include <cstdio>

#include "Game/FrameRateWindow.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Text/GUIElement.h"

using VornaEngine::Color;
using VornaEngine::Vector3;
namespace StockNames = GameNames::StockScripts;

namespace
{
// The values index StockNames::kShaderGlobals, so their order has to match that table.
enum ShaderGlobal
{
    kWaveColor1,
    kWaveColor2,
    kWaveColor3,
    kBaseColor,
    kFloat5,
    kGlobalAmount,
    kFloat7,
};

void SetGlobalColor(ShaderGlobal global, const Color& color)
{
    VornaEngine::Shader::SetGlobalColorByName(System::String::New(StockNames::kShaderGlobals[global]).Get(), color);
}

void SetGlobalFloat(ShaderGlobal global, float value)
{
    VornaEngine::Shader::SetGlobalFloatByName(System::String::New(StockNames::kShaderGlobals[global]).Get(), value);
}

// The sine scales red, green and blue, which go negative on its lower half; alpha is passed
// through steady.
Color Wave(const VornaEngine::Vector4& amplitude, float alpha, float s)
{
    return Color{amplitude.x * s, amplitude.y * s, amplitude.z * s, alpha};
}
}

void TimedSelfDestruct::Construct()
{
    timeOut = 1.0f;
}

void TimedSelfDestruct::Awake()
{
    // Invoke finds the method by its name, so DestroyNow has to stay registered below under the
    // name held in StockNames.
    Invoke(System::String::New(StockNames::kDestroyNowMethod).Get(), timeOut);
}

void TimedSelfDestruct::DestroyNow()
{
    // Destroying a game object takes its children with it, so those meant to survive must be
    // detached first.
    if (detachChildren)
        GetTransform()->DetachChildren();
    VornaEngine::Object::DestroyObjectNow(GetGameObject().Get());
}

void AxisRotator::Construct()
{
    speedX = 90.0f;
    selfSpace = true;
}

void AxisRotator::Update()
{
    // Speeds are degrees per second: 90 over a 0.02 s frame turns 1.8 degrees.
    const Vector3 angles = Vector3::MultiplyByScalar(Vector3{speedX, speedY, speedZ}, VornaEngine::Time::GetDeltaTime());
    if (selfSpace)
        GetTransform()->RotateSelfSpace(angles);
    else
        GetTransform()->RotateInSpace(angles, 0);
}

void FrameRateCounter::Construct()
{
    updateInterval = 0.5f;
}

void FrameRateCounter::Start()
{
    if (!VornaEngine::Object::OperatorBool(GetComponent<VornaEngine::GUIText>().Get()))
    {
        PrintMessage(System::String::New(StockNames::kFrameCounterNeedsText).Get());
        // Update uses the text without a test, so the behaviour switches itself off when there is
        // none.
        SetEnabled(false);
        return;
    }
    timeLeft = updateInterval;
}

void FrameRateCounter::Update()
{
    float rate = 0.0f;
    // The totals live in the fields between frames; until the window ends the text stays as it
    // was.
    if (!gameframerate::CountFrame(updateInterval, timeLeft, accumulated, frames, rate))
        return;
    char shown[64];
    std::snprintf(shown, sizeof shown, StockNames::kFrameRateFormat, double(rate));
    GetComponent<VornaEngine::GUIText>()->SetText(System::String::New(shown).Get());
}

void ShaderGlobalAnimator::Construct()
{
    baseColor = Color{0.73f, 0.85f, 0.4f, 1.0f};
    globalAmount = 0.8f;
    waveA = VornaEngine::Vector4{0.85f, 0.075f, 0.4f, 0.5f};
    waveB = waveA;
    phaseB = 0.5f;
    frequencyA = 0.75f;
    frequencyB = 1.5f;
}

void ShaderGlobalAnimator::Start()
{
    // The three waves start from waveA as it stands, and the first Update replaces them. The base
    // colour and the floats are sent here alone, so later changes to those fields do not reach the
    // shader.
    const Color wave{waveA.x, waveA.y, waveA.z, waveA.w};
    SetGlobalColor(kWaveColor1, wave);
    SetGlobalColor(kWaveColor2, wave);
    SetGlobalColor(kWaveColor3, wave);
    SetGlobalColor(kBaseColor, baseColor);
    SetGlobalFloat(kFloat5, 0.65f);
    SetGlobalFloat(kGlobalAmount, globalAmount);
    SetGlobalFloat(kFloat7, 1.0f);
}

void ShaderGlobalAnimator::Update()
{
    const float t = VornaEngine::Time::GetRealtimeSinceStartup();
    SetGlobalColor(kWaveColor1, Wave(waveA, waveA.w, std::sin(t * frequencyA)));
    // phaseB is taken off before the multiplication, so it is a delay in seconds: 0.5 at frequency
    // 1.5 shifts the wave by 0.75 radians.
    SetGlobalColor(kWaveColor2, Wave(waveB, waveA.w, std::sin((t - phaseB) * frequencyB)));
    SetGlobalColor(kWaveColor3, Wave(waveA, waveA.w, std::sin(t * frequencyB)));
}

VORNA_CLASS_BEGIN(TimedSelfDestruct, "", "TimedSelfDestruct", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(timeOut).Public();
    VORNA_FIELD(detachChildren).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(DestroyNow);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AxisRotator, "", "AxisRotator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(speedX).Public();
    VORNA_FIELD(speedY).Public();
    VORNA_FIELD(speedZ).Public();
    VORNA_FIELD(selfSpace).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(FrameRateCounter, "", "FrameRateCounter", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(updateInterval).Public();
    VORNA_FIELD(accumulated);
    VORNA_FIELD(frames);
    VORNA_FIELD(timeLeft);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ShaderGlobalAnimator, "", "ShaderGlobalAnimator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(baseColor).Public();
    VORNA_FIELD(globalAmount).Public();
    VORNA_FIELD(waveA).Public();
    VORNA_FIELD(waveB).Public();
    VORNA_FIELD(phaseB).Public();
    VORNA_FIELD(frequencyA).Public();
    VORNA_FIELD(frequencyB).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
