// VornaEngine.UI.RaycastResult: one hit found under a pointer, copied by value. The default
// record is all zero and null; HasTarget needs both the object and the raycaster alive.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine::UI
{
class RaycasterBase;

struct RaycastResult
{
    Managed::Ref<GameObject> m_GameObject;
    Managed::Ref<RaycasterBase> m_Raycaster;
    float m_Distance = 0.0f;
    // The number of results in the list when this one was appended: the last tie-breaker.
    float m_HitOrder = 0.0f;
    int32_t m_Depth = 0;
    int32_t m_SortingLayerId = 0;
    int32_t m_SortingRank = 0;
    Vector3 m_HitPoint{};
    Vector3 m_HitNormal{};
    Vector2 m_ScreenPoint{};

    bool HasTarget() const;
    // Empty without a target; else the labelled values of the hit and its raycaster.
    core::string DebugText() const;
    Managed::Ref<System::String> ToString() const;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::RaycastResult)
