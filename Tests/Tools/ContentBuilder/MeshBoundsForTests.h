// Where a model (a rider on its bike) is drawn: the world bounds of the meshes under an object and
// their rectangle on screen through a camera.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Transform/Transform.h"

namespace meshbounds
{
// The world bounds of the enabled mesh and skinned-mesh renderers under the transform (any: some
// were found).
inline void CollectMeshBounds(Transform& transform, AABB& box, bool& any)
{
    GameObject& object = transform.GetGameObject();
    if (!object.IsActive())
        return;
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
    {
        Vorna::Component& component = object.GetComponentAtIndex(i);
        if (!component.IsDerivedFromClassID(Renderer::kClassID) || !static_cast<Renderer&>(component).GetEnabled())
            continue;
        const std::string kind = component.GetClassName();
        if (kind != "MeshRenderer" && kind != "SkinnedMeshRenderer")
            continue;
        AABB bounds;
        static_cast<Renderer&>(component).GetWorldAABB(bounds);
        if (any)
            box.Encapsulate(bounds);
        else
            box = bounds;
        any = true;
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectMeshBounds(transform.GetChild(i), box, any);
}

// A rectangle on screen in pixels from the bottom left; empty when nothing was found or it lies
// behind the camera.
struct ScreenRect
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The screen rectangle of the meshes under the object through the camera.
inline ScreenRect MeshesOnScreen(GameObject& object, const Camera& camera)
{
    AABB box;
    bool any = false;
    CollectMeshBounds(*object.QueryComponent<Transform>(), box, any);
    if (!any)
        return {};
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (int32_t k = 0; k < 8; ++k)
    {
        const Vector3f corner = box.m_Center + Vector3f((k & 1) ? box.m_Extent.x : -box.m_Extent.x, (k & 2) ? box.m_Extent.y : -box.m_Extent.y,
                                                           (k & 4) ? box.m_Extent.z : -box.m_Extent.z);
        const Vector3f p = camera.WorldToScreenPoint(corner);
        if (p.z <= 0.0f)
            return {};
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return {int32_t(left), int32_t(bottom), int32_t(right), int32_t(top)};
}
} // namespace meshbounds
