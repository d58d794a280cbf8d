// VornaEngine.UI.PhysicsRaycaster: lets pointer events reach objects with 3D colliders. It casts
// the pointer's ray from its camera (the camera on its object, else the main camera) into the
// physics scene, over the layers the camera renders and its own filter allows, and reports the
// hits nearest first. Between it and another raycaster the camera depth decides.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"

namespace VornaEngine::UI
{
class PhysicsRaycaster : public RaycasterBase
{
    VORNA_CLASS(PhysicsRaycaster, RaycasterBase)
public:
    // The rank of a raycaster without a camera.
    static constexpr int32_t kNoCameraDepthRank = 16777215;

    void Construct();

    Managed::Ref<Camera> ViewCamera() override;
    // The camera's depth truncated towards zero.
    int32_t CameraDepthRank();
    int32_t EffectiveLayerMask();
    LayerMask GetLayerFilter() const { return m_LayerFilter; }
    void SetLayerFilter(LayerMask value) { m_LayerFilter = value; }
    void Cast(PointerEventRecord* pointer, RaycastResultList* results) override;

    Managed::Ref<Camera> m_CachedCamera;
    LayerMask m_LayerFilter{-1};

protected:
    // The view camera with its ray through the pointer and the ray's length between the clipping
    // planes; null, with nothing to cast, without a live camera. A null pointer or list raises
    // the null-reference error.
    Managed::Ref<Camera> PointerRay(PointerEventRecord* pointer, RaycastResultList* results, Ray& ray, float& length);
};
}
