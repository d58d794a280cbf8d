// The bone records of the avatar API: VornaEngine.HumanBone (two texts and the bone's limit:
// three vectors and two words) and VornaEngine.SkeletonBone, whose layout is not settled yet
// and which is declared so that the classes the animation code looks up exist.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
struct HumanLimit
{
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength;
    int32_t m_UseDefaultValues;
};

struct HumanBone
{
    // The skeleton bone's name and the human body part it stands for.
    Managed::Ref<System::String> GetBoneName() const { return m_BoneName; }
    void SetBoneName(System::String* name) { m_BoneName = name; }
    Managed::Ref<System::String> GetHumanName() const { return m_HumanName; }
    void SetHumanName(System::String* name) { m_HumanName = name; }

    Managed::Ref<System::String> m_BoneName;
    Managed::Ref<System::String> m_HumanName;
    HumanLimit limit;
};

struct SkeletonBone
{
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::HumanLimit)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::HumanBone)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::SkeletonBone)
