// A shadow-map header over a light record of its own, and a directional light's set-up under a
// perspective camera, shared by the set-up tests and the shadow-map benchmarks.
#pragma once

#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Memory/Allocation.h"

// A header over a light record of its own.
struct HeaderForTest
{
    HeaderForTest()
    {
        light = VORNA_NEW(SharedLightData, kMemLightData)();
        header = VORNA_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(ShadowCullData(), *light, MinMaxAABB());
    }
    ~HeaderForTest()
    {
        header->Release(kMemTempJobAlloc);
        light->Release(kMemLightData);
    }
    HeaderForTest(const HeaderForTest&) = delete;
    HeaderForTest& operator=(const HeaderForTest&) = delete;

    SharedLightData* light;
    ShadowMapJobHeader* header;
};

// A directional light shining down -y on a box of casters, seen by a perspective camera.
inline void SetupDirectionalHeader(ShadowMapJobHeader& header, SharedLightData& light, const Vector3f& cameraPosition, int32_t cascades,
                            int32_t projectionMode)
{
    light.lightToWorld.SetTR(Vector3f::zero, EulerToQuaternion(Vector3f(3.14159265f * 0.5f, 0.0f, 0.0f)));
    header.lightType = kLightDirectional;
    header.lightDirection = light.lightToWorld.GetAxisZ();
    header.projectionMode = projectionMode;
    header.width = header.height = 1024;
    if (cascades == 2)
        header.height = 512;
    ShadowCullData& cull = header.cullData;
    cull.fieldOfView = 60.0f;
    cull.aspect = 1.0f;
    cull.nearClip = cull.projectionNear = 0.3f;
    cull.farClip = cull.projectionFar = 100.0f;
    cull.shadowDistance = 40.0f;
    cull.projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    cull.cameraToWorld.SetTranslate(cameraPosition);
    Matrix4x4f worldToCamera;
    cull.cameraToWorld.InvertAffine(worldToCamera);
    cull.shadowWorldToClip = cull.projection;
    cull.shadowWorldToClip.Multiply(worldToCamera);
    cull.shadowWorldToClip.Invert(cull.shadowClipToWorld);
    cull.cameraPosition = cameraPosition;
    ExtractFrustumPlanes(cull.shadowWorldToClip, cull.shadowCullPlanes);
    header.stableProjection = cull.projection;
    header.stableCameraToWorld = cull.cameraToWorld;
    CalculateShadowSplits(header, cascades, Vector3f(0.1f, 0.25f, 0.5f), 0.25f);
    header.casterBounds = MinMaxAABB(Vector3f(-20.0f, -1.0f, -60.0f), Vector3f(20.0f, 3.0f, 0.0f));
    header.receiverBounds = MinMaxAABB(Vector3f(-50.0f, -1.0f, -100.0f), Vector3f(50.0f, -1.0f, 0.0f));
}
