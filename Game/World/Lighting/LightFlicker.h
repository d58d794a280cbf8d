// LightFlicker: the light's intensity wanders between its own intensity and that plus
// flickerAmplitude, along Perlin noise sampled at time × flickerSpeed.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class LightFlicker : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LightFlicker, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Awake();
    void Start();
    void Update();

    // --- Fields, in declaration order ---
    float flickerSpeed;
    float flickerAmplitude;
    float minIntensity;
    float maxIntensity;
    float baseIntensity;
};
