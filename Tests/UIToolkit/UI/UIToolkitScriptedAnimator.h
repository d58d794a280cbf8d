// The animator's engine side as toolkit tests script it (no engine animator exists): one state of
// a second on layer 0 whose normalized time the plays set and the updates move. Install registers
// the calls and counts plays from zero. The wrapper itself stands on a placeholder, or on another
// behaviour when its object and enabled state must be real.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animator.h"

struct UIToolkitScriptedAnimator
{
    static inline float s_Time = 0.0f;
    static inline int32_t s_Plays = 0;
    static VornaEngine::AnimatorStateInfo StateInfo(VornaEngine::Animator*, int32_t)
    {
        VornaEngine::AnimatorStateInfo info{};
        info.m_NormalizedTime = s_Time;
        info.m_Length = 1.0f;
        return info;
    }
    static void Play(VornaEngine::Animator*, int32_t, int32_t, float normalizedTime)
    {
        s_Time = normalizedTime;
        ++s_Plays;
    }
    static void Update(VornaEngine::Animator*, float delta) { s_Time += delta; }
    static int32_t Hash(System::String*) { return 0; }
    static void Install(float time)
    {
        Managed::RegisterInternalCall("VornaEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)", reinterpret_cast<const void*>(&StateInfo));
        Managed::RegisterInternalCall("VornaEngine.Animator::Play(System.Int32,System.Int32,System.Single)", reinterpret_cast<const void*>(&Play));
        Managed::RegisterInternalCall("VornaEngine.Animator::Update(System.Single)", reinterpret_cast<const void*>(&Update));
        Managed::RegisterInternalCall("VornaEngine.Animator::StringToHash(System.String)", reinterpret_cast<const void*>(&Hash));
        s_Time = time;
        s_Plays = 0;
    }
};
