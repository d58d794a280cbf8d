/*
 * Drives a light's intensity from smooth noise on every Update. Awake reads the light's intensity
 * and Start fixes the range from it, so changing flickerAmplitude after Start has no effect, while
 * flickerSpeed is read each time.
 */
#include "Game/World/Lighting/LightFlicker.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Math/Mathf.h"

void LightFlicker::Construct()
{
    flickerSpeed = 1.0f;
    flickerAmplitude = 1.0f;
}

void LightFlicker::Awake()
{
    // Must be read before the first Update, which overwrites the light's intensity.
    baseIntensity = GetGameObject()->GetComponent<VornaEngine::Light>()->GetIntensity();
}

void LightFlicker::Start()
{
    minIntensity = baseIntensity;
    maxIntensity = baseIntensity + flickerAmplitude;
}

void LightFlicker::Update()
{
    const float noise = VornaEngine::Mathf::PerlinNoise(VornaEngine::Time::GetTime() * flickerSpeed, 0.0f);
    // With a range of 2 to 3, noise of 0.25 gives 2.25; the clamp holds noise outside 0 to 1 at
    // the ends.
    GetGameObject()->GetComponent<VornaEngine::Light>()->SetIntensity(VornaEngine::Mathf::LerpClamped(minIntensity, maxIntensity, noise));
}

VORNA_CLASS_BEGIN(LightFlicker, "", "LightFlicker", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(flickerSpeed).Public();
    VORNA_FIELD(flickerAmplitude).Public();
    VORNA_FIELD(minIntensity);
    VORNA_FIELD(maxIntensity);
    VORNA_FIELD(baseIntensity);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
