// The shadow-map set-up without a device: map sizes by light type and custom resolution, the
// format choice, the memory budget's halving and its stop rule, the cascade splits, and the
// cascade matrices of the job (cube faces, a spot view, invalid cascades, texel-snapped stable
// cascades).
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"
#include "Tests/Runtime/Camera/RenderLoops/ShadowMapHeaderForTests.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// The automatic size starts from the light's pixels on screen, rounds up to a power of two, is
// shifted right and is then held between limits that depend on light type and video memory. A
// custom size skips the shift: 1000 with shift 1 still gives 1024, and 20 with shift 3 gives 32.
TEST(ShadowMapSetupTest, MapSizesFollowTheLightTypeTableTheShiftAndTheLimits)
{
    struct Case
    {
        const char* what;
        int32_t type;
        int32_t custom;
        // The share of the view that the light's screen rectangle covers in both directions. At
        // 0.5 it is 400 x 300 pixels, and the longer side counts: twice 400 is 800, which rounds
        // up to 1024. At 0.001 the result would be 2, so the spot minimum of 16 applies.
        float rect;
        // Halvings of the automatic size. The spot's 1024 with shift 2 gives 256; the directional
        // 4096 with shift 8 would give 16 and is lifted to 32.
        int32_t shift;
        float videoMB;
        int32_t expected;
    };
    // An 800 x 600 view; render textures up to 4096, cube maps up to 2048.
    const Case cases[] = {
        {"custom 1000 rounds up", kLightDirectional, 1000, 1.0f, 1, 256.0f, 1024},
        {"custom 20 rounds up, no minimum", kLightDirectional, 20, 1.0f, 3, 256.0f, 32},
        {"directional: 800 x 3.8 -> 4096 >> 1, at most 2048", kLightDirectional, -1, 1.0f, 1, 256.0f, 2048},
        {"directional with large memory keeps 4096", kLightDirectional, -1, 1.0f, 0, 480.0f, 4096},
        {"directional at least 32", kLightDirectional, -1, 1.0f, 8, 256.0f, 32},
        {"spot: twice its 400-pixel rectangle", kLightSpot, -1, 0.5f, 0, 256.0f, 1024},
        {"spot shifted", kLightSpot, -1, 0.5f, 2, 256.0f, 256},
        {"spot at least 16", kLightSpot, -1, 0.001f, 0, 256.0f, 16},
        {"point: its rectangle, at most 512", kLightPoint, -1, 1.0f, 0, 256.0f, 512},
        {"point with large memory", kLightPoint, -1, 1.0f, 0, 512.0f, 1024},
        {"area", kLightArea, -1, 1.0f, 0, 256.0f, 128},
    };
    DeviceCapabilities caps;
    caps.maxRenderTextureSize = 4096;
    caps.maxCubeMapSize = 2048;
    for (const Case& c : cases)
    {
        // A fresh header for each row keeps one row's sizes out of the next; caps is shared, but
        // the one field that differs between rows is written each time.
        HeaderForTest test;
        ShadowMapJobHeader& header = *test.header;
        header.cullData.pixelWidth = 800.0f;
        header.cullData.pixelHeight = 600.0f;
        header.lightType = c.type;
        header.customResolution = c.custom;
        header.resolutionShift = c.shift;
        caps.videoMemoryMB = c.videoMB;
        ActiveLight light;
        light.screenRects[0] = Rectf(0.0f, 0.0f, c.rect, c.rect);
        EXPECT_EQ(c.expected, CalculateShadowMapSize(header, light, caps)) << c.what;
    }
}

// The checks build on each other: support is only ever added, and each newly added float format
// must win over those already there. That gives the preference 14, then 12, then 15. Adding 14
// first would hide the other two.
TEST(ShadowMapSetupTest, TheFormatIsTheComparedDepthWhereTheDeviceSamplesIt)
{
    DeviceCapabilities caps;
    // With the native format the spot light gets the compared depth format, without it the
    // directional light falls back to plain depth. Neither needs an entry in the support table
    // here.
    caps.nativeShadowMapFormat = true;
    EXPECT_EQ(int32_t(kRTFormatShadowMap), ChooseShadowMapFormat(kLightSpot, caps));
    caps.nativeShadowMapFormat = false;
    EXPECT_EQ(int32_t(kRTFormatDepth), ChooseShadowMapFormat(kLightDirectional, caps));
    // Point lights store distances in the first float format the device renders.
    EXPECT_EQ(int32_t(kShadowNoFormat), ChooseShadowMapFormat(kLightPoint, caps));
    caps.renderTextureFormatSupported[15] = true;
    EXPECT_EQ(15, ChooseShadowMapFormat(kLightPoint, caps));
    caps.renderTextureFormatSupported[12] = true;
    EXPECT_EQ(12, ChooseShadowMapFormat(kLightPoint, caps));
    caps.renderTextureFormatSupported[14] = true;
    EXPECT_EQ(14, ChooseShadowMapFormat(kLightPoint, caps));
    // From here on the float formats no longer count, although all three are still marked as
    // supported. The answer is no format at all until ARGB32 is supported as well.
    caps.pointShadowsNeedRGBA = true;
    EXPECT_EQ(int32_t(kShadowNoFormat), ChooseShadowMapFormat(kLightPoint, caps));
    caps.renderTextureFormatSupported[kRTFormatARGB32] = true;
    EXPECT_EQ(int32_t(kRTFormatARGB32), ChooseShadowMapFormat(kLightPoint, caps));
}

// The cost is four bytes a texel against 0.3 of the memory left. With 256 MB the budget is 76.8 MB
// and 2048 stays. With 1 MB it is 307 KB: 512 still needs 1024 KB, 256 needs 256 KB and fits. With
// no memory, nine halvings lead from 2048 to 4.
TEST(ShadowMapSetupTest, TheMapHalvesUntilItFitsThirtyPercentOfTheFreeVideoMemory)
{
    struct Case
    {
        float videoMB;
        int64_t allocatedBytes;
        int32_t expected;
    };
    // A 2048 map of 24-bit depth takes 16 MB.
    const Case cases[] = {
        {256.0f, 0, 2048},
        // A budget of 4915 KB: 16 MB is too much, 4 MB fits.
        {16.0f, 0, 1024},
        // What is allocated already leaves less: 0.3 x (16 MB - 12 MB) = 1228 KB.
        {16.0f, int64_t(12) << 20, 512},
        {1.0f, 0, 256},
        // Nothing fits: the halving stops after the step from 8.
        {0.0f, 0, 4},
    };
    for (const Case& c : cases)
    {
        HeaderForTest test;
        ShadowMapJobHeader& header = *test.header;
        header.width = header.height = 2048;
        // The reckoning of 16 MB for a 2048 map holds for this format, so the expected sizes in
        // the table go with it.
        header.format = kRTFormatShadowMap;
        DeviceCapabilities caps;
        caps.videoMemoryMB = c.videoMB;
        FitShadowMapToMemoryBudget(header, caps, c.allocatedBytes);
        EXPECT_EQ(c.expected, header.width) << c.videoMB << " MB, " << c.allocatedBytes;
        // Both sides have to shrink together, or the square map would change its shape.
        EXPECT_EQ(c.expected, header.height);
    }
}

TEST(ShadowMapSetupTest, SplitsSpreadTheShadowDistanceAndContinueBeyondTheCount)
{
    struct Case
    {
        int32_t count;
        float distances[5];
        float fractions[5];
    };
    // Near 1, shadow distance 41; the fractions of four cascades 0.1, 0.25, 0.5, of two 0.5.
    const Case cases[] = {
        {1, {1.0f, 41.0f, 41.41f, 41.8241f, 42.242341f}, {0.0f, 1.0f, 1.01f, 1.0201f, 1.030301f}},
        {2, {1.0f, 21.0f, 41.0f, 41.41f, 41.8241f}, {0.0f, 0.5f, 1.0f, 1.01f, 1.0201f}},
        {4, {1.0f, 5.0f, 11.0f, 21.0f, 41.0f}, {0.0f, 0.1f, 0.25f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        HeaderForTest test;
        ShadowMapJobHeader& header = *test.header;
        header.cullData.nearClip = 1.0f;
        header.cullData.shadowDistance = 41.0f;
        // The vector holds the three inner fractions for four cascades and the last argument the
        // single one for two. One cascade uses neither.
        CalculateShadowSplits(header, c.count, Vector3f(0.1f, 0.25f, 0.5f), 0.5f);
        EXPECT_EQ(c.count, header.cascadeCount);
        for (int32_t i = 0; i < 5; ++i)
        {
            EXPECT_NEAR(c.distances[i], header.splitDistances[i], 1e-4f) << c.count << " cascades, split " << i;
            EXPECT_NEAR(c.fractions[i], header.splitFractions[i], 1e-6f) << c.count << " cascades, split " << i;
        }
    }
}

TEST(ShadowMapSetupTest, APointLightOfRangeFiveGetsSixFacesFromNearToJustBeyondItsRange)
{
    HeaderForTest test;
    ShadowMapJobHeader& header = *test.header;
    header.lightType = kLightPoint;
    header.lightRange = 5.0f;
    header.lightPosition = Vector3f(1.0f, 2.0f, 3.0f);
    // The first value is used as it is; the second lies below the smallest near distance of 0.05
    // and is raised to it.
    for (float nearPlane : {0.2f, 0.01f})
    {
        header.shadowNearPlane = nearPlane;
        ComputeShadowMapMatrices(header);
        const float expectedNear = std::max(nearPlane, 0.05f);
        for (int32_t f = 0; f < 6; ++f)
        {
            Matrix4x4f clipToWorld;
            // Projection times view takes a world point to clip space. Its inverse carries the
            // corners of the clip volume back into the world, so the test measures the real near
            // and far distances instead of comparing matrix entries.
            Matrix4x4f worldToClip = header.faceProjections[f];
            worldToClip.Multiply(header.faceViews[f]);
            ASSERT_TRUE(worldToClip.Invert(clipToWorld));
            Vector3f corners[8];
            CalculateFrustumCorners(clipToWorld, corners);
            // The face looks along its direction: the centre of its near quad lies that far ahead.
            const Vector3f nearCentre = (corners[0] + corners[2]) * 0.5f;
            // Opposite corners of a quad average to its centre, so 0 with 2 and 4 with 6 give the
            // near and the far centre. The far one lies a hundredth of the range beyond it, at
            // 5.05 for a range of 5.
            const Vector3f farCentre = (corners[4] + corners[6]) * 0.5f;
            EXPECT_NEAR(expectedNear, Dot(nearCentre - header.lightPosition, header.faceDirections[f]), 1e-4f) << f;
            EXPECT_NEAR(5.05f, Dot(farCentre - header.lightPosition, header.faceDirections[f]), 1e-3f) << f;
        }
    }
}

TEST(ShadowMapSetupTest, ASpotLightMapsItsConeOntoTheTextureSquare)
{
    HeaderForTest test;
    ShadowMapJobHeader& header = *test.header;
    SharedLightData& light = *test.light;
    // A cotangent of 1 is a half-angle of 45 degrees, so the cone is as wide to each side as it is
    // deep. At z -3, five units in front of the light, its edge lies at x 5.
    light.spotCotangent = 1.0f;
    // The light at (0, 0, 2) shining down -z.
    light.lightToWorld.SetTRS(Vector3f(0.0f, 0.0f, 2.0f), EulerToQuaternion(Vector3f(0.0f, 3.14159265f, 0.0f)), Vector3f(1, 1, 1));
    // The two matrices are separate fields of the light record, so the test has to keep them
    // inverse to each other itself.
    light.lightToWorld.InvertAffine(light.worldToLight);
    header.lightType = kLightSpot;
    header.lightRange = 10.0f;
    header.shadowNearPlane = 0.2f;
    ComputeShadowMapMatrices(header);
    // A spot light's matrix is a perspective one and MultiplyPoint3 does not divide, so w is
    // worked out from the fourth row and divided out here.
    auto project = [&](const Vector3f& p) {
        const Matrix4x4f& m = header.worldToShadow[0];
        const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
        return m.MultiplyPoint3(p) / w;
    };
    // The axis lands in the middle, the cone's edge (45 degrees) on the border.
    const Vector3f centre = project(Vector3f(0.0f, 0.0f, -3.0f));
    EXPECT_NEAR(0.5f, centre.x, 1e-5f);
    EXPECT_NEAR(0.5f, centre.y, 1e-5f);
    const Vector3f edge = project(Vector3f(5.0f, 0.0f, -3.0f));
    // The half turn about y reverses the light's x axis against the world's, so the edge may land
    // on either side of the texture. Both 0 and 1 are accepted.
    EXPECT_NEAR(0.0f, std::min(std::fabs(edge.x), std::fabs(edge.x - 1.0f)), 1e-5f);
    // Depth grows away from the light.
    EXPECT_LT(project(Vector3f(0.0f, 0.0f, 0.0f)).z, centre.z);
}

TEST(ShadowMapSetupTest, CascadesFillTheirTilesAndStableSpheresStayWithinTheShadowDistance)
{
    struct Case
    {
        int32_t cascades;
        int32_t projectionMode;
        int32_t tileWidth;
        int32_t tileHeight;
    };
    // The map is 1024 x 1024, or 1024 x 512 for two cascades. One cascade takes all of it, two
    // stand side by side, and four form a grid of two by two, hence tiles of 512 x 512 in both of
    // the last layouts.
    for (const Case& c : {Case{1, 0, 1024, 1024}, Case{2, 1, 512, 512}, Case{4, 1, 512, 512}, Case{4, 0, 512, 512}})
    {
        HeaderForTest test;
        ShadowMapJobHeader& header = *test.header;
        SetupDirectionalHeader(header, *test.light, Vector3f::zero, c.cascades, c.projectionMode);
        ComputeShadowMapMatrices(header);
        EXPECT_EQ(c.tileWidth, header.cascadeWidth) << c.cascades;
        EXPECT_EQ(c.tileHeight, header.cascadeHeight) << c.cascades;
        // The cursor must have gone past each cascade once, valid or not.
        EXPECT_EQ(c.cascades, header.cascadeCursor);
        for (int32_t i = 0; i < c.cascades; ++i)
        {
            const ShadowCascade& cascade = header.cascades[i];
            ASSERT_TRUE(cascade.valid) << c.cascades << " cascades, " << i;
            // The shadow distance set by SetupDirectionalHeader is 40; the small allowance is for
            // rounding.
            EXPECT_LE(cascade.splitFar, 40.0f + 1e-4f);
            // The camera looks down -z: each sphere sits ahead of it.
            if (c.projectionMode == 1)
            {
                EXPECT_LT(cascade.sphere.z, 0.0f) << i;
            }
            // A point of the slice's middle lands inside the cascade's tile.
            const float depth = 0.5f * (cascade.splitNear + cascade.splitFar);
            const Vector3f point(0.0f, -1.0f, -depth);
            // No division by w is needed as in the spot test, because a directional light's
            // projection is orthographic.
            const Vector3f uv = header.worldToShadow[i].MultiplyPoint3(point);
            // Tiles are numbered along the rows. With two columns, cascade 3 is column 1 in row 1,
            // so both coordinates have to lie between 0.5 and 1.
            const int32_t column = i % header.cascadeColumns;
            const int32_t row = i / header.cascadeColumns;
            EXPECT_GE(uv.x, float(column) / float(header.cascadeColumns)) << i;
            EXPECT_LE(uv.x, float(column + 1) / float(header.cascadeColumns)) << i;
            EXPECT_GE(uv.y, float(row) / float(header.cascadeRows)) << i;
            EXPECT_LE(uv.y, float(row + 1) / float(header.cascadeRows)) << i;
        }
    }
}

TEST(ShadowMapSetupTest, InvalidCascadesRepeatTheFirstValidOne)
{
    HeaderForTest test;
    ShadowMapJobHeader& header = *test.header;
    SetupDirectionalHeader(header, *test.light, Vector3f::zero, 2, 0);
    // m = (D - n) / (F - n) is below 1e-5: no cascade is left, and the entries stay zero.
    header.cullData.shadowDistance = 0.3f + 1e-6f;
    // The distance was shortened after the set-up had worked out its splits, so this call has to
    // notice it by itself: 1e-6 / 99.7 is about 1e-8, far below the limit.
    ComputeShadowMapMatrices(header);
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(header.cascades[i].valid) << i;
        EXPECT_TRUE(CompareApproximatelyMatrix(Matrix4x4f().SetZero(), header.worldToShadow[i], 0.0f)) << i;
    }

    // Close fit with receivers only right in front of the camera: the far slices clip to nothing.
    SetupDirectionalHeader(header, *test.light, Vector3f::zero, 4, 0);
    // Set after SetupDirectionalHeader, which writes its own receiver box and also brings the
    // shadow distance back to 40. The receivers end at z -3, inside the first slice, which reaches
    // to about 4.27; the last one begins at about 20.15.
    header.receiverBounds = MinMaxAABB(Vector3f(-5.0f, -1.0f, -3.0f), Vector3f(5.0f, -1.0f, 0.0f));
    ComputeShadowMapMatrices(header);
    ASSERT_TRUE(header.cascades[0].valid);
    ASSERT_FALSE(header.cascades[3].valid);
    // Covers the slots up to the maximum, with a tolerance of zero because an invalid slot holds
    // an exact copy. Slots between the first and the last may be valid or not; only invalid ones
    // are compared.
    for (int32_t i = 1; i < kShadowMaxCascades; ++i)
    {
        if (!header.cascades[i].valid)
        {
            EXPECT_TRUE(CompareApproximatelyMatrix(header.worldToShadow[0], header.worldToShadow[i], 0.0f)) << i;
        }
    }
}

TEST(ShadowMapSetupTest, MovingTheCameraLessThanATexelMovesAStableCascadeByWholeTexels)
{
    HeaderForTest first;
    SetupDirectionalHeader(*first.header, *first.light, Vector3f::zero, 1, 1);
    ComputeShadowMapMatrices(*first.header);
    const ShadowCascade& base = first.header->cascades[0];
    ASSERT_TRUE(base.valid);
    // The light shines down -y, so its x and y axes span the horizontal plane. The camera's moves
    // in x and z therefore lie in the plane of the map, where snapping has to act.
    const Vector3f right = first.light->lightToWorld.GetAxisX();
    const Vector3f up = first.light->lightToWorld.GetAxisY();
    const float texel = base.texelSize[0];
    // Each step is compared with the map at the origin, not with the step before, so an error
    // cannot build up unseen. Steps 7, 14 and 21 do not move at all. The z part grows with the
    // step: step 20 moves 6/7 of a texel in x and about 8.6 texels in z.
    for (int32_t step = 1; step <= 24; ++step)
    {
        // Moves of a fraction of a texel in x and z, in both directions.
        const float s = texel * (float(step % 7) / 7.0f) * (step % 2 == 0 ? 1.0f : -1.0f);
        HeaderForTest moved;
        SetupDirectionalHeader(*moved.header, *moved.light, Vector3f(s, 0.0f, s * 0.5f * float(step)), 1, 1);
        ComputeShadowMapMatrices(*moved.header);
        const ShadowCascade& cascade = moved.header->cascades[0];
        ASSERT_TRUE(cascade.valid);
        // The texel must keep its size wherever the camera stands, or a shift counted in texels
        // would mean nothing.
        EXPECT_FLOAT_EQ(texel, cascade.texelSize[0]) << step;
        const Vector3f shift = cascade.lightBasis.GetPosition() - base.lightBasis.GetPosition();
        // Only the two axes across the map are checked; the position along the light's direction
        // is free to change.
        for (const Vector3f& axis : {right, up})
        {
            const float texels = Dot(shift, axis) / texel;
            EXPECT_NEAR(std::round(texels), texels, 1e-2f) << "step " << step;
        }
    }
}

// Bit i of a caster's mask stands for cascade i, so 1 is the nearest and 8 the fourth. By the
// splits the nearest ends at about 4.27 and the fourth runs from about 20.15 to 40, which puts the
// box at z -1.5 in the first and the one at z -35 in the last.
TEST(ShadowMapSetupTest, CastersOutsideACascadesSphereDoNotCarryItsBit)
{
    HeaderForTest test;
    ShadowMapJobHeader& header = *test.header;
    SetupDirectionalHeader(header, *test.light, Vector3f::zero, 4, 1);
    // The matrices come first, because the cascades they fill in are what the casters are tested
    // against.
    ComputeShadowMapMatrices(header);
    const AABB nearBox(Vector3f(0.0f, 0.0f, -1.5f), Vector3f(0.2f, 0.2f, 0.2f));
    const AABB farBox(Vector3f(0.0f, 0.0f, -35.0f), Vector3f(0.2f, 0.2f, 0.2f));
    header.casters.push_back(ShadowCaster{&nearBox, 0.0f, 0, 1u, 0, 0});
    // A caster holds only the address of its box, so both boxes must live until the last mask is
    // worked out. This one starts with the first cascade's bit set, which shows that the
    // calculation also takes bits away.
    header.casters.push_back(ShadowCaster{&farBox, 0.0f, 1, 1u, 0, 0});
    CalculateCascadeCasterMasks(header);
    EXPECT_NE(0u, header.casters[0].cascadeMask & 1u);
    EXPECT_EQ(0u, header.casters[1].cascadeMask & 1u);
    EXPECT_NE(0u, header.casters[1].cascadeMask & 8u);
    // One close-fit cascade draws every caster.
    SetupDirectionalHeader(header, *test.light, Vector3f::zero, 1, 0);
    // Put back to the starting value, since the run over four cascades has cleared this bit. The
    // far box lay outside the nearest sphere there, yet it must keep the bit now.
    header.casters[1].cascadeMask = 1u;
    CalculateCascadeCasterMasks(header);
    EXPECT_EQ(1u, header.casters[1].cascadeMask);
}
} // namespace
