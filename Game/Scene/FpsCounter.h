// FpsCounter: shows the mean frame rate of each half second on the object's GUI text, red below
// 10, yellow below 30, green otherwise. Without a GUI text it logs once and switches itself off.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class FpsCounter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FpsCounter, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();

    // --- Fields, in declaration order ---
    float updateInterval;
    float accum;
    int32_t frames;
    float timeLeft;
};
