/*
 * Checks the geometry that turns particles into quads, four vertices per particle, against corners
 * worked out by hand. QuadParticle and QuadData build the input record, Quads runs the builder on
 * it, and ExpectCorners compares positions. The tests cover the texture sheet rectangles and frame
 * totals, the size limit, back-to-front sorting, the shape of each quad mode and the choice of
 * sheet frame from a particle's remaining life. No engine objects or camera are needed, because
 * the render record carries the matrices and limits itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"

namespace
{
EmittedParticle QuadParticle(const Vector3f& position, float size, const Vector3f& velocity = Vector3f(0.0f, 0.0f, 0.0f))
{
    EmittedParticle p = {};
    p.position = position;
    p.velocity = velocity;
    p.size = size;
    // Energy equal to start energy means no life has passed, so a sheet would show its first
    // frame. Tests that need a later frame lower energy afterwards.
    p.energy = p.startEnergy = 1.0f;
    p.color = 0x11223344u;
    return p;
}

// A camera at the origin looking down −z, sizes unlimited unless set.
LegacyParticleRenderData QuadData(const std::vector<EmittedParticle>& particles, int32_t mode)
{
    // Zeroing leaves the velocity scale, the size limit slope and the sheet fields at 0, so quads
    // get the whole texture and a constant limit of 1000, far above the sizes used here.
    LegacyParticleRenderData data = {};
    data.worldToCamera = Matrix4x4f();
    data.localToWorld = Matrix4x4f();
    data.cameraRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    data.sizeLimitBase = 1000.0f;
    data.lengthScale = 2.0f;
    data.quadMode = mode;
    data.worldSpace = 1;
    data.particleCount = static_cast<int32_t>(particles.size());
    // The record borrows the vector's storage, so the particles must outlive every use of the
    // returned data.
    data.particles = particles.data();
    return data;
}

std::vector<LegacyParticleVertex> Quads(const LegacyParticleRenderData& data)
{
    // The builder writes through a raw pointer, so the output has to be sized up front: four
    // vertices for each particle.
    std::vector<LegacyParticleVertex> out(static_cast<size_t>(data.particleCount) * 4);
    BuildParticleQuads(out.data(), data);
    return out;
}

// Compares as many corners as are listed, starting at vertex first. A caller may pass fewer than
// four when the first ones already settle the size.
void ExpectCorners(const std::vector<LegacyParticleVertex>& v, size_t first, std::initializer_list<Vector3f> corners)
{
    size_t i = first;
    for (const Vector3f& c : corners)
    {
        EXPECT_NEAR(v[i].position.x, c.x, 1e-5f) << "corner " << i;
        EXPECT_NEAR(v[i].position.y, c.y, 1e-5f) << "corner " << i;
        EXPECT_NEAR(v[i].position.z, c.z, 1e-5f) << "corner " << i;
        ++i;
    }
}

TEST(LegacyParticleQuads, SheetRectanglesAndFrameTotals)
{
    dynamic_array<ParticleUVRect> rects(kMemTempAlloc);
    BuildLegacyUVRects(4, 2, rects);
    ASSERT_EQ(rects.size(), 8u);
    // Cells run left to right and from the top row down, while v grows upwards. Cell 5 of a 4 x 2
    // sheet is column 1, row 1, so u = 1/4 and v = 0; cell 0 in the top row has v = 0.5.
    EXPECT_FLOAT_EQ(rects[5].u, 0.25f);
    EXPECT_FLOAT_EQ(rects[5].v, 0.0f);
    EXPECT_FLOAT_EQ(rects[5].width, 0.25f);
    EXPECT_FLOAT_EQ(rects[5].height, 0.5f);
    EXPECT_FLOAT_EQ(rects[0].v, 0.5f);
    struct Case
    {
        int32_t x;
        int32_t y;
    } const empty[] = {{1, 1}, {0, -3}, {100000, 100000}, {std::numeric_limits<int32_t>::max(), 2}};
    for (const Case& c : empty)
    {
        // rects still holds eight cells on the first pass, so an empty result also shows that the
        // builder clears old contents. A single cell needs no rectangles, and 100000 x 100000 =
        // 10^10 does not fit in 32 bits, so it must give none instead of a wrapped count.
        BuildLegacyUVRects(c.x, c.y, rects);
        EXPECT_TRUE(rects.empty()) << c.x << " x " << c.y;
    }
    // The total is cells times cycles, cut to a whole number: 8 x 2.5 = 20, and 8 x 0.1 = 0.8
    // gives 0. NaN gives 0 and a huge product stops at the largest int32, since converting either
    // directly to an integer is undefined in C++.
    EXPECT_EQ(LegacyParticleFrameTotal(8, 1.0f), 8);
    EXPECT_EQ(LegacyParticleFrameTotal(8, 2.5f), 20);
    EXPECT_EQ(LegacyParticleFrameTotal(8, 0.1f), 0);
    EXPECT_EQ(LegacyParticleFrameTotal(8, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(LegacyParticleFrameTotal(8, 1e30f), std::numeric_limits<int32_t>::max());
}

TEST(LegacyParticleQuads, FacingQuadsWithTheSizeLimitAndOtherModes)
{
    const std::vector<EmittedParticle> particles = {QuadParticle(Vector3f(0.0f, 0.0f, -10.0f), 2.0f)};
    // 9 and -1 match none of the named modes and must draw the same camera-facing quad.
    for (int32_t mode : {int32_t(kParticleQuadFaceCamera), int32_t(kParticleQuadFaceCameraSorted), 9, -1})
    {
        const std::vector<LegacyParticleVertex> v = Quads(QuadData(particles, mode));
        // Corners run top left, top right, bottom right, bottom left. Size 2 puts them 1 unit from
        // the centre.
        ExpectCorners(v, 0, {Vector3f(-1, 1, -10), Vector3f(1, 1, -10), Vector3f(1, -1, -10), Vector3f(-1, -1, -10)});
        EXPECT_EQ(v[0].normal, Vector3f(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(v[0].color, 0x11223344u);
        EXPECT_EQ(v[0].uv.x, 0.0f);
        EXPECT_EQ(v[0].uv.y, 1.0f);
        EXPECT_EQ(v[2].uv.x, 1.0f);
        EXPECT_EQ(v[2].uv.y, 0.0f);
    }
    // A perspective limit of a tenth of the depth: at 10 units at most 1 unit wide.
    LegacyParticleRenderData limited = QuadData(particles, kParticleQuadFaceCamera);
    // The limit is slope x camera z + base. Depths in front of the camera are negative, so the
    // slope is too: -0.1 x -10 + 0 = 1, which cuts the size from 2 to 1 and the half size to 0.5.
    limited.sizeLimitSlope = -0.1f;
    limited.sizeLimitBase = 0.0f;
    ExpectCorners(Quads(limited), 0, {Vector3f(-0.5f, 0.5f, -10), Vector3f(0.5f, 0.5f, -10)});
    // Size 0: a degenerate quad at the particle.
    const std::vector<EmittedParticle> dot = {QuadParticle(Vector3f(1.0f, 2.0f, -3.0f), 0.0f)};
    const std::vector<LegacyParticleVertex> v = Quads(QuadData(dot, kParticleQuadFaceCamera));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i].position, Vector3f(1.0f, 2.0f, -3.0f));
}

TEST(LegacyParticleQuads, SortedModeDrawsTheFarthestFirst)
{
    for (int count : {2, 300})
    {
        std::vector<EmittedParticle> particles;
        // Even and odd indices run through the depths in opposite directions, so the input is not
        // sorted already. With 300 particles the multipliers go 0, 299, 2, 297 and so on, with no
        // two equal.
        for (int i = 0; i < count; ++i)
            particles.push_back(QuadParticle(Vector3f(0.0f, 0.0f, -5.0f - 5.0f * static_cast<float>(i % 2 == 0 ? i : count - i)), 1.0f));
        // Quad i starts at vertex 4 x i. The camera looks down -z, so farthest first means z rises
        // from quad to quad.
        const std::vector<LegacyParticleVertex> v = Quads(QuadData(particles, kParticleQuadFaceCameraSorted));
        for (int i = 1; i < count; ++i)
            EXPECT_LE(v[4 * (i - 1)].position.z, v[4 * i].position.z) << count << " particles, quad " << i;
    }
}

TEST(LegacyParticleQuads, StretchedFlatAndUprightQuads)
{
    // Behind: velocity scale 0, length scale 2: the tail is 2 × size behind whatever the speed.
    const std::vector<EmittedParticle> moving = {QuadParticle(Vector3f(0.0f, 0.0f, -10.0f), 1.0f, Vector3f(7.0f, 0.0f, 0.0f))};
    ExpectCorners(Quads(QuadData(moving, kParticleQuadStretchBehind)), 0,
                  {Vector3f(0, -0.5f, -10), Vector3f(-2, -0.5f, -10), Vector3f(-2, 0.5f, -10), Vector3f(0, 0.5f, -10)});
    // Ahead, moving straight at the camera: a line of length 2h along the screen's y.
    const std::vector<EmittedParticle> towards = {QuadParticle(Vector3f(0.0f, 0.0f, -10.0f), 1.0f, Vector3f(0.0f, 0.0f, 1.0f))};
    // The far end lies length scale 2 x size 1 along the velocity, so z goes from -10 to -8. With
    // no sideways motion on screen, the width falls back to the y axis, 0.5 to either side.
    ExpectCorners(Quads(QuadData(towards, kParticleQuadStretchAheadOnScreen)), 0,
                  {Vector3f(0, 0.5f, -10), Vector3f(0, 0.5f, -8), Vector3f(0, -0.5f, -8), Vector3f(0, -0.5f, -10)});
    // Flat in the x–z plane, unrotated.
    const std::vector<EmittedParticle> still = {QuadParticle(Vector3f(0.0f, 0.0f, -10.0f), 2.0f)};
    // y stays at the particle's height, and size 2 spans 1 unit either way in x and z.
    ExpectCorners(Quads(QuadData(still, kParticleQuadLieFlat)), 0,
                  {Vector3f(-1, 0, -9), Vector3f(1, 0, -9), Vector3f(1, 0, -11), Vector3f(-1, 0, -11)});
    // Upright: the side is the up axis crossed with the camera's +z, (0, 1, 0) × (0, 0, 1) = (1, 0, 0).
    ExpectCorners(Quads(QuadData(still, kParticleQuadStandUpright)), 0,
                  {Vector3f(-1, 1, -10), Vector3f(1, 1, -10), Vector3f(1, -1, -10), Vector3f(-1, -1, -10)});
}

TEST(LegacyParticleQuads, SheetFrameFollowsTheLife)
{
    dynamic_array<ParticleUVRect> rects(kMemTempAlloc);
    BuildLegacyUVRects(4, 2, rects);
    std::vector<EmittedParticle> particles = {QuadParticle(Vector3f(0.0f, 0.0f, -10.0f), 1.0f)};
    // The frame is the spent share of life times the frame total: (1 - 0.5 / 1) x 8 = 4, which is
    // column 0, row 1 of the sheet.
    particles[0].energy = 0.5f;
    LegacyParticleRenderData data = QuadData(particles, kParticleQuadFaceCamera);
    data.uvRectCount = static_cast<int32_t>(rects.size());
    data.uvRects = rects.data();
    data.frameTotal = 8;
    // Half the life gone: frame 4, the bottom-left cell.
    const std::vector<LegacyParticleVertex> v = Quads(data);
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].uv.y, 0.5f);
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(v[2].uv.y, 0.0f);
}
// Every mode's quad takes its texture corners from the particle's sheet frame when there is a
// sheet, and the whole texture's otherwise.
TEST(LegacyParticleQuads, EveryModeTakesTheSheetFrameOrTheWholeTexture)
{
    dynamic_array<ParticleUVRect> rects(kMemTempAlloc);
    BuildLegacyUVRects(4, 2, rects);
    // The velocity has a part across the screen, so the stretched modes have a direction to work
    // with.
    std::vector<EmittedParticle> particles = {QuadParticle(Vector3f(0.0f, 0.0f, -10.0f), 1.0f, Vector3f(3.0f, 1.0f, 0.0f))};
    particles[0].energy = 0.5f;
    for (int32_t mode : {kParticleQuadFaceCamera, kParticleQuadStretchAheadOnScreen, kParticleQuadFaceCameraSorted,
                         kParticleQuadStretchBehind, kParticleQuadLieFlat, kParticleQuadStandUpright})
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        LegacyParticleRenderData data = QuadData(particles, mode);
        // Built before the sheet is attached, so it shows the whole-texture corners and serves as
        // the position reference for the framed quads.
        const std::vector<LegacyParticleVertex> whole = Quads(data);
        const Vector2f wholeCorners[4] = {Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f)};
        data.uvRectCount = static_cast<int32_t>(rects.size());
        data.uvRects = rects.data();
        data.frameTotal = 8;
        // Half the life gone: frame 4, the bottom-left cell.
        const std::vector<LegacyParticleVertex> framed = Quads(data);
        const Vector2f frameCorners[4] = {Vector2f(0.0f, 0.5f), Vector2f(0.25f, 0.5f), Vector2f(0.25f, 0.0f), Vector2f(0.0f, 0.0f)};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(whole[k].uv.x, wholeCorners[k].x) << "corner " << k;
            EXPECT_EQ(whole[k].uv.y, wholeCorners[k].y) << "corner " << k;
            EXPECT_FLOAT_EQ(framed[k].uv.x, frameCorners[k].x) << "corner " << k;
            EXPECT_FLOAT_EQ(framed[k].uv.y, frameCorners[k].y) << "corner " << k;
            // The sheet changes only the texture corners.
            EXPECT_EQ(0, std::memcmp(&whole[k].position, &framed[k].position, sizeof(Vector3f))) << "corner " << k;
        }
    }
}
}
