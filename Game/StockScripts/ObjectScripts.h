// Small stock behaviours: a game object destroyed a set time after it wakes (its children
// detached first when asked), a constant spin in the object's own or in world space, the frame
// rate averaged over an interval shown in the object's GUI text, and seven shader globals set at
// start with three of them waving on the real clock.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector4.h"

class TimedSelfDestruct : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TimedSelfDestruct, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Awake();
    void DestroyNow();

    float timeOut;
    bool detachChildren;
};

class AxisRotator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AxisRotator, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Update();

    float speedX;
    float speedY;
    float speedZ;
    bool selfSpace;
};

class FrameRateCounter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FrameRateCounter, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();

    float updateInterval;
    float accumulated;
    int32_t frames;
    float timeLeft;
};

class ShaderGlobalAnimator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ShaderGlobalAnimator, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();

    VornaEngine::Color baseColor;
    float globalAmount;
    VornaEngine::Vector4 waveA;
    VornaEngine::Vector4 waveB;
    float phaseB;
    float frequencyA;
    float frequencyB;
};
