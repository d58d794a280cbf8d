/*
 * Answers name and tag questions about animator states and transitions by hashing the text with
 * Animator::StringToHash and comparing integers, so the structs need to hold no strings. It then
 * registers the three information structs as managed value types, with the fields listed in the
 * order the structs declare them.
 */
#include "ScriptingAPI/Animation/AnimatorInfo.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
bool AnimatorStateInfo::MatchesName(System::String* name) const
{
    const int32_t hash = Animator::StringToHash(name);
    // Example: a hash of 7 against m_FullPath 3 and m_Name 7 is true at the second comparison, and
    // m_Path is not read. A null or empty name hashes to 0 and so matches if one of the three is
    // 0.
    return hash == m_FullPath || hash == m_Name || hash == m_Path;
}

bool AnimatorStateInfo::MatchesTag(System::String* tag) const
{
    // A null or empty tag hashes to 0, so it matches a state whose tag hash is 0.
    return Animator::StringToHash(tag) == m_Tag;
}

bool AnimatorTransitionInfo::MatchesName(System::String* name) const
{
    const int32_t hash = Animator::StringToHash(name);
    // The user name is not compared here; a text that equals only the user name gives false and
    // needs MatchesUserName.
    return hash == m_Name || hash == m_FullPath;
}

bool AnimatorTransitionInfo::MatchesUserName(System::String* name) const
{
    return Animator::StringToHash(name) == m_UserName;
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::AnimatorStateInfo, "VornaEngine", "AnimatorStateInfo", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("stateNameHash", m_Name);
    VORNA_NAMED_FIELD("statePathHash", m_Path);
    VORNA_NAMED_FIELD("fullPathHash", m_FullPath);
    VORNA_NAMED_FIELD("normalizedTime", m_NormalizedTime);
    VORNA_NAMED_FIELD("length", m_Length);
    VORNA_NAMED_FIELD("speed", m_Speed);
    VORNA_NAMED_FIELD("speedMultiplier", m_SpeedMultiplier);
    VORNA_NAMED_FIELD("tagHash", m_Tag);
    // Stored as a 32-bit integer, which GetLoop turns into a bool: any non-zero value counts as
    // looping.
    VORNA_NAMED_FIELD("loop", m_Loop);
    VORNA_METHOD(MatchesName);
    VORNA_METHOD(MatchesTag);
    VORNA_NAMED_METHOD("get_fullPathHash", GetFullPathHash);
    VORNA_NAMED_METHOD("get_shortNameHash", GetShortNameHash);
    // Despite its name, nameHash gives m_Path; the hash in m_Name is read through shortNameHash.
    VORNA_NAMED_METHOD("get_nameHash", GetNameHash).Attribute<System::ObsoleteAttribute>("Use AnimatorStateInfo.fullPathHash instead.");
    VORNA_NAMED_METHOD("get_normalizedTime", GetNormalizedTime);
    VORNA_NAMED_METHOD("get_length", GetLength);
    VORNA_NAMED_METHOD("get_speed", GetSpeed);
    VORNA_NAMED_METHOD("get_speedMultiplier", GetSpeedMultiplier);
    VORNA_NAMED_METHOD("get_tagHash", GetTagHash);
    VORNA_NAMED_METHOD("get_loop", GetLoop);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::AnimatorTransitionInfo, "VornaEngine", "AnimatorTransitionInfo", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_NAMED_FIELD("transitionPathHash", m_FullPath);
    VORNA_NAMED_FIELD("userNameHash", m_UserName);
    VORNA_NAMED_FIELD("transitionNameHash", m_Name);
    VORNA_NAMED_FIELD("normalizedTime", m_NormalizedTime);
    VORNA_NAMED_FIELD("anyState", m_AnyState);
    // A set of bits in which entry is 2 and exit is 4: a value of 6 makes both get_entry and
    // get_exit true, and a value of 1 makes neither true.
    VORNA_NAMED_FIELD("transitionKind", m_TransitionType);
    VORNA_METHOD(MatchesName);
    VORNA_METHOD(MatchesUserName);
    VORNA_NAMED_METHOD("get_fullPathHash", GetFullPathHash);
    VORNA_NAMED_METHOD("get_nameHash", GetNameHash);
    VORNA_NAMED_METHOD("get_userNameHash", GetUserNameHash);
    VORNA_NAMED_METHOD("get_normalizedTime", GetNormalizedTime);
    VORNA_NAMED_METHOD("get_anyState", GetAnyState);
    VORNA_NAMED_METHOD("get_entry", GetEntry);
    VORNA_NAMED_METHOD("get_exit", GetExit);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::AnimatorClipInfo, "VornaEngine", "AnimatorClipInfo", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("clipInstanceID", m_ClipInstanceID);
    VORNA_NAMED_FIELD("weight", m_Weight);
VORNA_CLASS_END
