// Billboard vertices from hand-made parameters: the screen-size clamp (with its collapse behind
// the camera), the four modes, texture-sheet rectangles, normals, alignment, pivots and the
// cases the renderer decides for itself (zero sizes, unknown modes).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"
#include "Tests/Runtime/ParticleSystem/ParticleArraysForTests.h"

namespace
{
// Particles at the positions with the given size, z rotation and velocity.
struct BillboardScene
{
    // Both the particle arrays and the render data are filled by hand because
    // GenerateParticleBillboards is called directly: no module runs and no parameters are
    // prepared. Size and colour are therefore written to both places.
    explicit BillboardScene(const std::vector<Vector3f>& positions, float size = 2.0f)
    {
        PlaceParticlesAtRestForTests(particles, positions);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            particles.rotation[2][i] = 0.0f;
            particles.size[0][i] = size;
            particles.color[i] = ColorRGBA32(10, 20, 30, 40);
        }
        data.Allocate(positions.size(), true, false);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            data.color[i] = particles.color[i];
            data.sizeX[i] = size;
            data.uvFrame[i] = 0.0f;
        }
        // No clamp: the maximum never binds, the minimum is 0.
        params.maxSizeOffset = 1e30f;
        // With no bend, the normal is the base alone. The bending tests override both fields.
        params.normalBend = 0.0f;
        params.normalBase = Vector3f(0.0f, 0.0f, 1.0f);
        // The two axes span the plane of the horizontal and vertical modes. They are set by hand
        // here, so both modes lie in the world xz plane whatever their name suggests; only the job
        // tests below derive them from a camera.
        params.axisRight = Vector3f(-1.0f, 0.0f, 0.0f);
        params.axisUp = Vector3f(0.0f, 0.0f, 1.0f);
    }
    ~BillboardScene() { data.Free(); }
    // Vertices 4 × i to 4 × i + 3 belong to particle i. The parameters and settings are read anew
    // on each call, so a test can change one and generate again from the same scene to compare the
    // two results.
    std::vector<ParticleVertex> Generate()
    {
        std::vector<ParticleVertex> out(4 * particles.GetParticleCount());
        GenerateParticleBillboards(params, settings, particles, data, out.data());
        return out;
    }

    ParticleArrays particles;
    ParticleRenderData data;
    ParticleRenderParams params;
    ParticleRendererSettings settings;
};

// The tolerance applies to each component separately, not to the distance between the points.
void ExpectNear(const Vector3f& want, const Vector3f& got, const char* what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(want.x, got.x, tolerance) << what;
    EXPECT_NEAR(want.y, got.y, tolerance) << what;
    EXPECT_NEAR(want.z, got.z, tolerance) << what;
}
}

TEST(ParticleSizeClamp, CoefficientsReplaceWhatIsNotFinite)
{
    // The slope is minus the screen fraction times far-plane width over far distance: −0.1 × 20 /
    // 100 = −0.02 and −0.5 × 20 / 100 = −0.1. It is negative because depth is negative in front of
    // the camera, so slope × depth gives a positive size there.
    const ParticleSizeClamp perspective = ComputeParticleSizeClamp(false, 20.0f, 100.0f, 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(-0.02f, perspective.minSlope);
    EXPECT_FLOAT_EQ(-0.1f, perspective.maxSlope);
    EXPECT_EQ(0.0f, perspective.minOffset);
    // A far distance of 0 would divide by zero. The replacements are the largest finite float for
    // the minimum and the smallest normal float for the maximum, both positive.
    const ParticleSizeClamp farZero = ComputeParticleSizeClamp(false, 20.0f, 0.0f, 0.1f, 0.5f);
    EXPECT_EQ(3.4028235e38f, farZero.minSlope);
    EXPECT_EQ(1.1754944e-38f, farZero.maxSlope);
    // A minimum of 0 gives −0, which the clamp treats as 0.
    const ParticleSizeClamp noMinimum = ComputeParticleSizeClamp(false, 20.0f, 100.0f, 0.0f, 0.5f);
    // The sign bit is tested because −0 compares equal to 0, so an equality check could not tell
    // them apart.
    EXPECT_TRUE(std::signbit(noMinimum.minSlope));
    // Orthographic size does not depend on depth, so the limits move from the slopes to the
    // offsets: 0.1 × 10 = 1 and 0.5 × 10 = 5. The far distance of 100 has no part in it.
    const ParticleSizeClamp orthographic = ComputeParticleSizeClamp(true, 10.0f, 100.0f, 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(1.0f, orthographic.minOffset);
    EXPECT_FLOAT_EQ(5.0f, orthographic.maxOffset);
    EXPECT_EQ(0.0f, orthographic.minSlope);
}

TEST(ParticleBillboards, ViewFacingQuadsWithTheirCornersColourAndSizeClamp)
{
    // The default size of 2 puts the corners 1 unit either side of the centre (1, 2): x from 0 to
    // 2 and y from 1 to 3.
    BillboardScene scene({Vector3f(1.0f, 2.0f, -10.0f)});
    const std::vector<ParticleVertex> quad = scene.Generate();
    ExpectNear(Vector3f(0.0f, 3.0f, -10.0f), quad[0].position, "left top");
    ExpectNear(Vector3f(2.0f, 3.0f, -10.0f), quad[1].position, "right top");
    ExpectNear(Vector3f(2.0f, 1.0f, -10.0f), quad[2].position, "right bottom");
    ExpectNear(Vector3f(0.0f, 1.0f, -10.0f), quad[3].position, "left bottom");
    // The corners run left top, right top, right bottom, left bottom, and v is 1 at the top. Other
    // tests pick vertices by this order.
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(us[k], quad[k].u) << k;
        EXPECT_EQ(vs[k], quad[k].v) << k;
        EXPECT_EQ(0.0f, quad[k].blend);
        EXPECT_EQ(ColorRGBA32(10, 20, 30, 40).GetUInt32(), quad[k].color.GetUInt32());
    }

    // Behind a perspective camera (depth above 0) a positive minimum collapses the particle; a
    // minimum of 0 (−0) keeps its size.
    struct Case
    {
        float minSize;
        float wantHalf;
    };
    for (const Case c : {Case{0.1f, 0.0f}, Case{0.0f, 1.0f}})
    {
        BillboardScene behind({Vector3f(0.0f, 0.0f, 5.0f)});
        // This weight makes depth follow the view z. At z = 5 the slope −0.02 gives a negative
        // minimum of −0.1, while the slope −0 of the second case gives −0 and leaves the half size
        // of 1 alone.
        behind.params.depthRow[2] = 1.0f;
        const ParticleSizeClamp clamp = ComputeParticleSizeClamp(false, 20.0f, 100.0f, c.minSize, 0.5f);
        behind.params.minSizeSlope = clamp.minSlope;
        const std::vector<ParticleVertex> collapsed = behind.Generate();
        EXPECT_NEAR(c.wantHalf, collapsed[1].position.x, 1e-6f) << c.minSize;
    }

    // The maximum limits a particle to half the view width at its distance: 0.5 × 20 / 100 × 10.
    BillboardScene large({Vector3f(0.0f, 0.0f, -10.0f)}, 8.0f);
    // The slope −0.1 at depth −10 allows a full size of 1, hence the half width of 0.5 instead of
    // the unclamped 4.
    large.params.depthRow[2] = 1.0f;
    const ParticleSizeClamp clamp = ComputeParticleSizeClamp(false, 20.0f, 100.0f, 0.0f, 0.5f);
    large.params.maxSizeSlope = clamp.maxSlope;
    // The scene's huge offset has to go, or it would swamp the slope term and the maximum would
    // not bind.
    large.params.maxSizeOffset = 0.0f;
    EXPECT_NEAR(0.5f, large.Generate()[1].position.x, 1e-5f);
}

TEST(ParticleBillboards, DecisionsForZeroSizesAndUnknownModes)
{
    // The particle sits away from the origin so that a quad collapsed onto it, expected here,
    // differs from the all-zero vertices expected of the unknown mode.
    BillboardScene zero({Vector3f(3.0f, 0.0f, -1.0f)}, 0.0f);
    for (const ParticleVertex& v : zero.Generate())
        ExpectNear(Vector3f(3.0f, 0.0f, -1.0f), v.position, "degenerate at the particle");
    BillboardScene unknown({Vector3f(3.0f, 0.0f, -1.0f)});
    unknown.settings.renderMode = 5;
    for (const ParticleVertex& v : unknown.Generate())
        ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), v.position, "nothing drawn");
}

TEST(ParticleBillboards, SheetFramesAndTheNextFrameBelowTheSheet)
{
    struct Case
    {
        // The left, top and blend values are read from vertex 0, the left top corner; nextBottom
        // comes from vertex 3, the left bottom one.
        uint32_t tilesX, tilesY;
        float frame;
        float left, top, nextLeft, nextTop, nextBottom, blend;
    };
    // Frames are fractions of the whole sheet, and tiles count from the top left, row by row. In
    // the second case 0.875 × 4 = 3.5 gives tile 3 with blend 0.5; the next index, 4, is column 0
    // of row 2, which spans v from 0 down to −0.5 because the index does not wrap to tile 0.
    const Case cases[] = {
        // 2 × 2, frame 1.5 of 4: tile 1 (top right), next tile 2 (bottom left), blend 0.5.
        {2, 2, 0.375f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f, 0.5f},
        // The last tile: the next one lies below the sheet.
        {2, 2, 0.875f, 0.5f, 0.5f, 0.0f, 0.0f, -0.5f, 0.5f},
        // One tile: texture coordinates 0 stay the unit square, the next spans v −1 to 0.
        {1, 1, 0.25f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.25f},
    };
    for (const Case& c : cases)
    {
        BillboardScene scene({Vector3f(0.0f, 0.0f, -1.0f)});
        // Both tile counts and the channel bits share one integer: tilesX in the low bits, tilesY
        // shifted above it. The frame count and the inverse tile counts must agree with it, as
        // nothing derives them here.
        scene.params.textureSheetInfo = c.tilesX | c.tilesY << kParticleSheetTilesYShift | kParticleSheetChannel0 | kParticleSheetChannel1;
        scene.params.frameCount = float(c.tilesX * c.tilesY);
        scene.params.invTilesX = 1.0f / float(c.tilesX);
        scene.params.invTilesY = 1.0f / float(c.tilesY);
        scene.data.uvFrame[0] = c.frame;
        const std::vector<ParticleVertex> quad = scene.Generate();
        EXPECT_FLOAT_EQ(c.left, quad[0].u) << c.frame;
        EXPECT_FLOAT_EQ(c.top, quad[0].v) << c.frame;
        EXPECT_FLOAT_EQ(c.nextLeft, quad[0].nextU) << c.frame;
        EXPECT_FLOAT_EQ(c.nextTop, quad[0].nextV) << c.frame;
        EXPECT_FLOAT_EQ(c.nextBottom, quad[3].nextV) << c.frame;
        EXPECT_FLOAT_EQ(c.blend, quad[0].blend) << c.frame;
    }
}

TEST(ParticleBillboards, NormalsBendTowardsTheCornersAndAlignmentFollowsItsSpace)
{
    // Normal direction 0: the normals point from the centre to the corners, scaled by 0.70710677.
    BillboardScene bent({Vector3f(0.0f, 0.0f, -1.0f)});
    // The direction to a corner has unit length before scaling: (−0.7071, 0.7071) × 0.7071 =
    // (−0.5, 0.5). A base of zero leaves just this bend in the result.
    bent.params.normalBend = 0.70710677f;
    bent.params.normalBase = Vector3f(0.0f, 0.0f, 0.0f);
    const std::vector<ParticleVertex> quad = bent.Generate();
    ExpectNear(Vector3f(-0.5f, 0.5f, 0.0f), quad[0].normal, "corner 0");
    ExpectNear(Vector3f(0.5f, -0.5f, 0.0f), quad[2].normal, "corner 2");

    // World alignment ignores the camera's turn; view alignment follows it.
    for (int32_t alignment : {int32_t(kParticleAlignWorld), int32_t(kParticleAlignView)})
    {
        BillboardScene scene({Vector3f(0.0f, 0.0f, 0.0f)});
        scene.settings.renderAlignment = alignment;
        // A camera turned 90 degrees about y.
        scene.params.cameraToWorld.SetBasis(Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(1, 0, 0));
        // Vertex 2 is one unit right and one unit down. With the camera's right axis at (0, 0, −1)
        // that is (0, −1, −1) for view alignment, and (1, −1, 0) when the world axes are used.
        const std::vector<ParticleVertex> turned = scene.Generate();
        if (alignment == kParticleAlignWorld)
            ExpectNear(Vector3f(1.0f, -1.0f, 0.0f), turned[2].position, "world xy plane");
        else
            ExpectNear(Vector3f(0.0f, -1.0f, -1.0f), turned[2].position, "camera plane");
    }
}

TEST(ParticleBillboards, StretchedAtRestDegeneratesAndMovingStretchesBehind)
{
    // Without velocity there is no direction to stretch along, so all four vertices fall on the
    // particle.
    BillboardScene rest({Vector3f(0.0f, 0.0f, -10.0f)});
    rest.settings.renderMode = kParticleRenderStretched;
    const std::vector<ParticleVertex> still = rest.Generate();
    for (const ParticleVertex& v : still)
        ExpectNear(Vector3f(0.0f, 0.0f, -10.0f), v.position, "at rest");

    BillboardScene moving({Vector3f(0.0f, 0.0f, -10.0f)});
    moving.settings.renderMode = kParticleRenderStretched;
    // Velocity is indexed by axis first, then by particle, so this is the x speed of particle 0.
    moving.particles.velocity[0][0] = 4.0f;
    moving.settings.velocityScale = 0.5f;
    const std::vector<ParticleVertex> stretched = moving.Generate();
    // Length |v| × 0.5 + 2 × size = 6 behind the head along −x; half width 1.
    EXPECT_NEAR(0.0f, stretched[0].position.x, 1e-5f);
    // Vertices 0 and 3 form the head at the particle, 1 and 2 the tail: 4 × 0.5 + 2 × 2 = 6 units
    // back against the motion.
    EXPECT_NEAR(-6.0f, stretched[1].position.x, 1e-5f);
    // The absolute value leaves open which side of the quad comes first.
    EXPECT_NEAR(2.0f, std::fabs(stretched[0].position.y - stretched[3].position.y), 1e-5f);
}

// A stretched quad's normals bend along its side: both vertices of a side share one normal.
TEST(ParticleBillboards, StretchedNormalsBendAlongTheSide)
{
    BillboardScene moving({Vector3f(0.0f, 0.0f, -10.0f)});
    moving.settings.renderMode = kParticleRenderStretched;
    moving.particles.velocity[0][0] = 4.0f;
    moving.params.normalBend = 0.5f;
    moving.params.normalBase = Vector3f(0.0f, 0.0f, 1.0f);
    const std::vector<ParticleVertex> quad = moving.Generate();
    // The side runs along y (the quad stretches along x): head and tail of a side move alike.
    const Vector3f bend = Normalize(quad[0].position - quad[3].position) * 0.5f;
    // The expected normals are built from the quad's own side direction, so the test holds for
    // either side order. The sum is not normalized: a bend of 0.5 on a base of 1 stays longer than
    // one unit.
    ExpectNear(moving.params.normalBase + bend, quad[0].normal, "head, first side");
    ExpectNear(moving.params.normalBase + bend, quad[1].normal, "tail, first side");
    ExpectNear(moving.params.normalBase - bend, quad[2].normal, "tail, second side");
    ExpectNear(moving.params.normalBase - bend, quad[3].normal, "head, second side");
    // As the bend was taken from the generated quad, this separate check pins it to the y axis.
    EXPECT_NEAR(0.5f, std::fabs(bend.y), 1e-5f);
}

TEST(ParticleBillboards, FlatModesTurnTheirSquareAndTheGeneralFormAgrees)
{
    for (uint16_t mode : {uint16_t(kParticleRenderHorizontal), uint16_t(kParticleRenderVertical)})
    {
        BillboardScene square({Vector3f(0.0f, 0.0f, 0.0f)});
        square.settings.renderMode = mode;
        // A turned square makes the plain and the general path prove that they rotate the same
        // way.
        square.particles.rotation[2][0] = 0.3f;
        const std::vector<ParticleVertex> plain = square.Generate();
        // The half-diagonal is the half size.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(1.0f, Magnitude(plain[k].position), 1e-5f) << k;
        // A pivot just above the threshold takes the general rectangle: the same corners, moved.
        square.settings.pivot = Vector3f(0.004f, 0.0f, 0.0f);
        const std::vector<ParticleVertex> general = square.Generate();
        // The pivot scales with the particle size: 0.004 × 2 = 0.008 along the right axis. That is
        // far above the tolerance, so a dropped pivot would fail.
        const Vector3f shift = square.params.axisRight * (0.004f * 2.0f);
        for (int k = 0; k < 4; ++k)
            ExpectNear(plain[k].position + shift, general[k].position, "general form", 1e-5f);
    }
}

namespace
{
// A job record over local modules and particles, as the scheduler fills it.
struct PreparedJob
{
    // All three particles start with the same rotation, which the uniform-rotation result depends
    // on; a test breaks it by changing one of them.
    explicit PreparedJob(uint16_t mode, float normalDirection)
    {
        particles.Reserve(3);
        particles.Resize(3);
        for (size_t i = 0; i < 3; ++i)
        {
            particles.rotation[2][i] = 0.25f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.size[0][i] = 1.0f;
            particles.agePercent[i] = 0.0f;
            particles.randomSeed[i] = uint32_t(i);
            for (int axis = 0; axis < 3; ++axis)
                particles.velocity[axis][i] = particles.animatedVelocity[axis][i] = 0.0f;
        }
        // The initializer is positional, so the order must match the record's members. It holds
        // plain pointers into this object, which must outlive any use of the job.
        job.shared = {&particles, &color, &colorBySpeed, &initial, &rotation, &rotationBySpeed, &size, &sizeBySpeed, &uv};
        job.settings.renderMode = mode;
        job.settings.normalDirection = normalDirection;
        job.params.textureSheetInfo = 1u | 1u << kParticleSheetTilesYShift;
    }
    ~PreparedJob() { job.renderData.Free(); }
    // Set modules, rotations and matrices before calling this, since PrepareParams derives the
    // parameters from what it finds at that moment.
    void Prepare(bool sheet = false)
    {
        job.renderData.Allocate(particles.GetParticleCount(), sheet, false);
        job.PrepareParams();
    }

    ParticleArrays particles;
    ColorModule color;
    ColorBySpeedModule colorBySpeed;
    InitialModule initial;
    RotationModule rotation;
    RotationBySpeedModule rotationBySpeed;
    SizeModule size;
    SizeBySpeedModule sizeBySpeed;
    UVModule uv;
    // Declared last, so it is destroyed first, while the modules and particles it points to still
    // exist.
    ParticleGeometryJob job;
};
}

TEST(ParticleRenderParams, NormalsAxesSheetBitsAndUniformRotationOnTheJob)
{
    struct Row
    {
        uint16_t mode;
        float normalDirection;
        float bend;
        float base;
    };
    // The normal direction scales a quarter turn: bend is the cosine, base the sine. At 0.5, a
    // billboard gets 0.7071 × 0.7071 = 0.5 for the bend, while a stretched one goes without the
    // extra factor and keeps 0.7071.
    const Row rows[] = {
        {kParticleRenderBillboard, 1.0f, std::cos(1.5707963f) * 0.70710677f, 1.0f},
        {kParticleRenderBillboard, 0.5f, std::cos(0.78539816f) * 0.70710677f, std::sin(0.78539816f)},
        {kParticleRenderStretched, 0.5f, std::cos(0.78539816f), std::sin(0.78539816f)},
    };
    for (const Row& row : rows)
    {
        PreparedJob prepared(row.mode, row.normalDirection);
        prepared.Prepare();
        const ParticleRenderParams& p = prepared.job.params;
        EXPECT_NEAR(row.bend, p.normalBend, 1e-6f) << row.mode << " " << row.normalDirection;
        EXPECT_NEAR(row.base, p.normalBase.z, 1e-6f) << row.mode << " " << row.normalDirection;
        EXPECT_EQ(1.0f, p.frameCount);
        // No sheet: no channel bits.
        EXPECT_EQ(0u, p.textureSheetInfo >> kParticleSheetChannelShift);
        // Constant start rotation, no rotation modules, equal rotations: one rotation for all.
        EXPECT_TRUE(p.uniformRotation);
    }

    // A camera turned about y: vertical billboards stand up, their right axis across the view.
    PreparedJob vertical(kParticleRenderVertical, 1.0f);
    // This basis is the inverse of the turned camera in the alignment test above, because the
    // matrix goes from world to camera.
    vertical.job.params.worldToCamera.SetBasis(Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(-1, 0, 0));
    // One particle at 0.5 among others at 0.25 is enough to rule out a shared rotation.
    vertical.particles.rotation[2][1] = 0.5f;
    vertical.uv.m_Enabled = true;
    // Both low mask bits are set and are expected back above the channel shift, in contrast to the
    // rows without a sheet.
    vertical.uv.m_UVChannelMask = 3;
    vertical.Prepare(true);
    const ParticleRenderParams& v = vertical.job.params;
    EXPECT_NEAR(1.0f, Magnitude(v.axisRight), 1e-5f);
    EXPECT_NEAR(0.0f, Dot(v.axisRight, v.axisUp), 1e-5f);
    EXPECT_EQ(3u, v.textureSheetInfo >> kParticleSheetChannelShift);
    EXPECT_FALSE(v.uniformRotation);
}
