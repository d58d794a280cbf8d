// UICamera.DepthEntry: one candidate of a widget ray cast, copied by value into the event
// camera's hit list: the raycast depth that orders it, the physics hit (3D widget mode only), the
// world point and the object hit.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

struct UICameraDepthEntry
{
    int32_t depth;
    VornaEngine::RaycastHit hit;
    VornaEngine::Vector3 point;
    Managed::Ref<VornaEngine::GameObject> hitObject;

    static bool ComponentsEqual(const UICameraDepthEntry& a, const UICameraDepthEntry& b)
    {
        return a.depth == b.depth && a.hitObject.Get() == b.hitObject.Get() && a.hit.m_Collider.Get() == b.hit.m_Collider.Get() &&
               a.point.x == b.point.x && a.point.y == b.point.y && a.point.z == b.point.z;
    }
};

VORNA_DECLARE_VALUE_TYPE(UICameraDepthEntry)
