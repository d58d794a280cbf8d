// LightFader: after an optional delay with the light off, fades the light's intensity from
// where it started to endIntensity over fadeDuration; then destroys the object when told to.
// A pooled copy keeps its object (the pool clears destroyWhenDone).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class LightFader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LightFader, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Awake();
    void OnEnable();
    void Update();

    // --- Fields, in declaration order ---
    float fadeDuration;
    float fadeDelay;
    float endIntensity;
    float startIntensity;
    bool destroyWhenDone;
    float fadeElapsed;
    float delayLeft;
};
