/*
 * Runs a delay and then a fade on the light of its own object, both restarted by each enable.
 * Awake reads the starting intensity once, so a later run begins from that value and not from
 * where the last fade left the light. OnEnable resets the two counters that Update works through.
 */
#include "Game/World/Lighting/LightFader.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Math/Mathf.h"

void LightFader::Construct()
{
    fadeDuration = 1.0f;
}

void LightFader::Awake()
{
    startIntensity = GetGameObject()->GetComponent<VornaEngine::Light>()->GetIntensity();
}

void LightFader::OnEnable()
{
    fadeElapsed = 0.0f;
    delayLeft = fadeDelay;
    if (delayLeft > 0.0f)
        GetGameObject()->GetComponent<VornaEngine::Light>()->SetEnabled(false);
}

void LightFader::Update()
{
    Managed::Ref<VornaEngine::Light> light = GetGameObject()->GetComponent<VornaEngine::Light>();
    if (delayLeft > 0.0f)
    {
        delayLeft -= VornaEngine::Time::GetDeltaTime();
        if (delayLeft <= 0.0f)
            light->SetEnabled(true);
        // The frame that ends the delay only switches the light on; the fade begins with the next
        // Update.
        return;
    }
    if (fadeElapsed / fadeDuration < 1.0f)
    {
        // From 4 to 0 over 2 seconds, 0.5 elapsed gives a quarter of the way, 3.
        light->SetIntensity(VornaEngine::Mathf::LerpClamped(startIntensity, endIntensity, fadeElapsed / fadeDuration));
        fadeElapsed += VornaEngine::Time::GetDeltaTime();
    }
    else if (destroyWhenDone)
        VornaEngine::Object::DestroyWithoutDelay(GetGameObject().Get());
}

VORNA_CLASS_BEGIN(LightFader, "", "LightFader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(fadeDuration).Public();
    VORNA_FIELD(fadeDelay).Public();
    VORNA_FIELD(endIntensity).Public();
    VORNA_FIELD(startIntensity);
    VORNA_FIELD(destroyWhenDone).Public();
    VORNA_FIELD(fadeElapsed);
    VORNA_FIELD(delayLeft);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Update);
VORNA_CLASS_END
