// The animator's information values handed to scripts: the state information of one layer's
// state, the transition information and the clip information (clip instance ID and weight).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
struct AnimatorStateInfo
{
    int32_t m_Name;
    int32_t m_Path;
    int32_t m_FullPath;
    float m_NormalizedTime;
    float m_Length;
    float m_Speed;
    float m_SpeedMultiplier;
    int32_t m_Tag;
    int32_t m_Loop;
};

struct AnimatorTransitionInfo
{
    int32_t m_FullPath;
    int32_t m_UserName;
    int32_t m_Name;
    float m_NormalizedTime;
    bool m_AnyState;
    int32_t m_TransitionType;
};

struct AnimatorClipInfo
{
    int32_t m_ClipInstanceID;
    float m_Weight;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::AnimatorStateInfo)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::AnimatorTransitionInfo)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::AnimatorClipInfo)
