// The animator's information values handed to scripts: the state information of one layer's
// state, the transition information and the clip information (clip instance ID and weight).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class String;
}

namespace VornaEngine
{
struct AnimatorStateInfo
{
    // The name's hash against the full path, the short name and the path, in that order.
    bool MatchesName(System::String* name) const;
    bool MatchesTag(System::String* tag) const;
    int32_t GetFullPathHash() const { return m_FullPath; }
    int32_t GetShortNameHash() const { return m_Name; }
    // The obsolete accessor: the path hash.
    int32_t GetNameHash() const { return m_Path; }
    float GetNormalizedTime() const { return m_NormalizedTime; }
    float GetLength() const { return m_Length; }
    float GetSpeed() const { return m_Speed; }
    float GetSpeedMultiplier() const { return m_SpeedMultiplier; }
    int32_t GetTagHash() const { return m_Tag; }
    bool GetLoop() const { return m_Loop != 0; }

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
    // The name's hash against the transition's name and its path.
    bool MatchesName(System::String* name) const;
    bool MatchesUserName(System::String* name) const;
    int32_t GetFullPathHash() const { return m_FullPath; }
    int32_t GetNameHash() const { return m_Name; }
    int32_t GetUserNameHash() const { return m_UserName; }
    float GetNormalizedTime() const { return m_NormalizedTime; }
    bool GetAnyState() const { return m_AnyState; }
    bool GetEntry() const { return (m_TransitionType & kTransitionKindEntry) != 0; }
    bool GetExit() const { return (m_TransitionType & kTransitionKindExit) != 0; }
    static constexpr int32_t kTransitionKindEntry = 1 << 1;
    static constexpr int32_t kTransitionKindExit = 1 << 2;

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
