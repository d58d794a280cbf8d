// The camera's shadow culling: the cull sphere's offset, the planes bounding one light's casters
// (which frustum planes a light adds, moves or drops, the silhouette edges, the ten-plane limit),
// the camera's shadow data, and the camera's shadow-map cache.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/Culling/ShadowCulling.h"
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
TEST(ShadowCullSphereOffset, Table)
{
    struct Case
    {
        bool orthographic;
        float fieldOfView;
        float offset;
    };
    const Case cases[] = {{true, 60.0f, 0.4f}, {true, 200.0f, 0.4f}, {false, 0.0f, 0.4f}, {false, 90.0f, 0.2f},
                          {false, 180.0f, 0.0f}, {false, 200.0f, 0.0f}, {false, -10.0f, 0.4f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.offset, CalculateShadowCullSphereOffset(c.orthographic, c.fieldOfView)) << c.orthographic << " " << c.fieldOfView;
}

// The clip-space cube as the frustum (identity clip-to-world), planes facing inwards.
const Plane kCube[6] = {Plane(1, 0, 0, 1), Plane(-1, 0, 0, 1), Plane(0, 1, 0, 1),
                        Plane(0, -1, 0, 1), Plane(0, 0, 1, 1), Plane(0, 0, -1, 1)};

bool Inside(const Plane* planes, int32_t count, const Vector3f& point)
{
    for (int32_t i = 0; i < count; ++i)
        if (planes[i].GetDistanceToPoint(point) < -1e-4f)
            return false;
    return true;
}

TEST(ShadowCasterCullPlanes, PlanesTheLightAddsMovesOrDrops)
{
    struct Case
    {
        const char* what;
        int32_t lightType;
        Vector3f light;
        int32_t count;
        std::vector<Vector3f> inside;
        std::vector<Vector3f> outside;
    };
    const Case cases[] = {
        // Shining along +x: the planes it runs along (n·L = 0) add nothing; the right plane and
        // the edges around it close the volume upstream of the light.
        {"directional along +x", kLightDirectional, Vector3f(1, 0, 0), 5, {Vector3f(-5, 0, 0), Vector3f(0.5f, 0.9f, -0.9f)},
         {Vector3f(1.5f, 0, 0), Vector3f(-5, 1.5f, 0), Vector3f(-5, 0, -1.5f)}},
        // A point light inside keeps all six planes and no edges.
        {"point inside", kLightPoint, Vector3f(0, 0, 0), 6, {Vector3f(0.9f, 0.9f, 0.9f)}, {Vector3f(-1.5f, 0, 0)}},
        // 0.005 outside the left plane: the plane moves onto the light and stays.
        {"point 0.005 outside", kLightPoint, Vector3f(-1.005f, 0, 0), 6, {Vector3f(-1.004f, 0, 0)}, {Vector3f(-1.006f, 0, 0)}},
        // Also far below: the moved left plane takes no part in the edges (8, not 9).
        {"point 0.005 outside and far below", kLightPoint, Vector3f(-1.005f, -3, 0), 8, {Vector3f(-1.0f, -2.0f, 0)},
         {Vector3f(-1.006f, 0, 0)}},
        // Beyond 0.01 the left plane goes; the edges towards the light replace it.
        {"point 0.02 outside", kLightPoint, Vector3f(-1.02f, 0, 0), 9, {Vector3f(-1.01f, 0, 0)}, {Vector3f(-1.03f, 0, 0)}},
    };
    for (const Case& c : cases)
    {
        ShadowCasterPlaneInputs inputs;
        inputs.orthographic = true;
        inputs.frustumPlanes = kCube;
        inputs.lightType = c.lightType;
        inputs.lightVector = c.light;
        Plane planes[kShadowCasterMaxPlanes];
        const int32_t count = CalculateShadowCasterCullPlanes(inputs, planes);
        EXPECT_EQ(c.count, count) << c.what;
        for (const Vector3f& p : c.inside)
            EXPECT_TRUE(Inside(planes, count, p)) << c.what << ": " << p.x << " " << p.y << " " << p.z;
        for (const Vector3f& p : c.outside)
            EXPECT_FALSE(Inside(planes, count, p)) << c.what << ": " << p.x << " " << p.y << " " << p.z;
    }
}

TEST(ShadowCasterCullPlanes, TheEleventhPlaneEndsTheConstruction)
{
    // Planes whose light-facing flags alternate around the side cycle: three planes, four side
    // edges, two near edges and then the first far edge would be the eleventh.
    const Plane planes[6] = {Plane(0, 0, -1, 1), Plane(0, 0, -1, 1), Plane(0, 0, 1, 1),
                             Plane(0, 0, 1, 1),  Plane(0, 0, -1, 1), Plane(0, 0, 1, 1)};
    ShadowCasterPlaneInputs inputs;
    inputs.orthographic = true;
    inputs.frustumPlanes = planes;
    inputs.lightType = kLightDirectional;
    inputs.lightVector = Vector3f(0.6f, 0.0f, 0.8f);
    Plane out[kShadowCasterMaxPlanes];
    EXPECT_EQ(10, CalculateShadowCasterCullPlanes(inputs, out));
    // Skipping the near plane frees room: its two edges go, the far ones come.
    inputs.skip[kFrustumPlaneNear] = true;
    EXPECT_EQ(8, CalculateShadowCasterCullPlanes(inputs, out));
}

class ShadowCullDataTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
        for (QualitySetting& level : m_Quality->m_QualitySettings)
            level.shadowDistance = 20.0f;
    }
    void TearDown() override
    {
        SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
        Object::DeleteLocked(m_Quality);
        CameraTest::TearDown();
    }
    void SetProjection(int32_t projection)
    {
        for (QualitySetting& level : m_Quality->m_QualitySettings)
            level.shadowProjection = projection;
    }

    QualitySettings* m_Quality = nullptr;
    Object* m_PreviousQuality = nullptr;
    SceneCullingParameters m_Parameters;
};

TEST_F(ShadowCullDataTest, TheShadowPlanesEndAtTheShadowDistance)
{
    Camera& camera = MakeCamera("Camera");
    ShadowCullData data;
    PrepareShadowCullData(camera, nullptr, -1, m_Parameters, data);
    EXPECT_EQ(20.0f, data.shadowDistance);
    EXPECT_FLOAT_EQ(20.0f / camera.GetProjectionFar(), data.shadowDistanceFraction);
    // The camera looks down +z from the origin.
    EXPECT_TRUE(Inside(data.shadowCullPlanes, 6, Vector3f(0, 0, 19.9f)));
    EXPECT_FALSE(Inside(data.shadowCullPlanes, 6, Vector3f(0, 0, 20.1f)));
    EXPECT_FALSE(Inside(data.shadowCullPlanes, 6, Vector3f(0, 0, 0.2f)));
    EXPECT_FLOAT_EQ(camera.GetFarClipPlane(), data.cameraFarPlaneD - data.shadowFarPlaneD);
    EXPECT_EQ(&m_Parameters, data.sceneParameters);
    EXPECT_EQ(-1, data.replacementTag);
}

TEST_F(ShadowCullDataTest, CloseFitHasNoSphereStableFitOneAheadOfTheCamera)
{
    Camera& camera = MakeCamera("Camera");
    ShadowCullData data;
    SetProjection(0);
    PrepareShadowCullData(camera, nullptr, -1, m_Parameters, data);
    EXPECT_FALSE(data.useCullSphere);
    EXPECT_EQ(1e15f, data.cullSphereRadius);
    SetProjection(1);
    PrepareShadowCullData(camera, nullptr, -1, m_Parameters, data);
    ASSERT_TRUE(data.useCullSphere);
    const float k = CalculateShadowCullSphereOffset(false, camera.GetFieldOfView());
    EXPECT_NEAR(k * 20.0f, data.cullSphereCenter.z, 1e-4f);
    EXPECT_NEAR((1.0f - k) * 20.0f, data.cullSphereRadius, 1e-4f);
    EXPECT_NEAR(data.cullSphereRadius * data.cullSphereRadius, data.cullSphereRadiusSquared, 1e-2f);
}

TEST_F(ShadowCullDataTest, AnObliqueProjectionIsReplacedByThePlainPerspective)
{
    Camera& camera = MakeCamera("Camera");
    ShadowCullData data;
    // Both ways, the inverse is exactly the shadow matrix's own.
    const auto expectExactInverse = [](const ShadowCullData& d) {
        Matrix4x4f inverse;
        d.shadowWorldToClip.Invert(inverse);
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_EQ(inverse.GetPtr()[i], d.shadowClipToWorld.GetPtr()[i]) << i;
    };
    PrepareShadowCullData(camera, nullptr, -1, m_Parameters, data);
    EXPECT_TRUE(CompareApproximatelyMatrix(data.worldToClip, data.shadowWorldToClip, 0.0f));
    expectExactInverse(data);
    // A near plane tilted by a custom projection.
    Matrix4x4f oblique = camera.GetProjectionMatrix();
    oblique.Get(2, 0) = 0.3f;
    camera.SetProjectionMatrix(oblique);
    PrepareShadowCullData(camera, nullptr, -1, m_Parameters, data);
    Matrix4x4f plain;
    plain.SetPerspective(camera.GetFieldOfView(), camera.GetAspect(), camera.GetNearClipPlane(), camera.GetFarClipPlane());
    plain.Multiply(camera.GetWorldToCameraMatrix());
    EXPECT_FALSE(CompareApproximatelyMatrix(data.worldToClip, data.shadowWorldToClip, 1e-4f));
    EXPECT_TRUE(CompareApproximatelyMatrix(plain, data.shadowWorldToClip, 1e-5f));
    expectExactInverse(data);
}

TEST(ShadowMapCacheTest, TheFirstStoreOfALightStaysAndAReleaseEmptiesTheCache)
{
    ShadowMapCache* cache = ShadowMapCache::Create();
    CachedShadowMap first;
    first.cascadeCount = 1;
    CachedShadowMap second;
    second.cascadeCount = 4;
    cache->Store(first, 7);
    cache->Store(second, 7);
    cache->Store(second, -3);
    ASSERT_NE(nullptr, cache->Find(7));
    EXPECT_EQ(1, cache->Find(7)->cascadeCount);
    EXPECT_EQ(4, cache->Find(-3)->cascadeCount);
    EXPECT_EQ(nullptr, cache->Find(8));
    cache->ReleaseTemporaryTexturesInMap();
    EXPECT_TRUE(cache->IsEmpty());
    EXPECT_EQ(nullptr, cache->Find(7));
    // A second release finds nothing to return.
    cache->ReleaseTemporaryTexturesInMap();
    EXPECT_TRUE(cache->IsEmpty());
    cache->Store(second, 7);
    EXPECT_EQ(4, cache->Find(7)->cascadeCount);
    ShadowMapCache::Destroy(cache);
}
} // namespace
