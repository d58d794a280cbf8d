// The render-time modules on a job's render data: colour and colour by speed with the integer
// multiply, size and size by speed floored at 0, the texture-sheet frame, and the copy that
// leaves the particle arrays alone.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleRenderData.h"
#include "Runtime/ParticleSystem/ParticleSharedModules.h"

namespace
{
// Particles with colour (200, 100, 50, 255), size 2, the given ages and x speeds and seeds.
struct RenderModuleFixture
{
    explicit RenderModuleFixture(const std::vector<float>& ages, const std::vector<float>& speeds = {}, bool size3D = false)
    {
        const size_t n = ages.size();
        particles.Reserve(n);
        particles.Resize(n);
        if (size3D)
            particles.Enable3DSize();
        for (size_t i = 0; i < n; ++i)
        {
            for (int axis = 0; axis < 3; ++axis)
                particles.velocity[axis][i] = particles.animatedVelocity[axis][i] = 0.0f;
            particles.velocity[0][i] = i < speeds.size() ? speeds[i] : 0.0f;
            particles.agePercent[i] = ages[i];
            particles.randomSeed[i] = 77u + uint32_t(i);
            particles.color[i] = ColorRGBA32(200, 100, 50, 255);
            particles.size[0][i] = 2.0f;
            if (size3D)
            {
                particles.size[1][i] = 3.0f;
                particles.size[2][i] = 4.0f;
            }
        }
        data.Allocate(n, true, size3D);
        std::copy(particles.color.begin(), particles.color.end(), data.color);
        for (size_t i = 0; i < n; ++i)
        {
            data.sizeX[i] = particles.size[0][i];
            data.sizeY[i] = size3D ? particles.size[1][i] : data.sizeX[i];
            data.sizeZ[i] = size3D ? particles.size[2][i] : data.sizeX[i];
        }
    }
    ~RenderModuleFixture() { data.Free(); }
    float* const* Sizes()
    {
        sizes[0] = data.sizeX;
        sizes[1] = data.sizeY;
        sizes[2] = data.sizeZ;
        return sizes;
    }

    ParticleArrays particles;
    ParticleRenderData data;
    float* sizes[3] = {};
};

void SetRamp(MinMaxCurve& curve, float from, float to)
{
    Keyframe keys[2] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
    keys[0].outSlope = keys[1].inSlope = to - from;
    curve.GetMaxCurve().Assign(keys, keys + 2);
    curve.SetScalar(1.0f);
    curve.SetMode(kMinMaxCurveCurve);
}
}

TEST(ParticleColorModules, TheModuleColourMultipliesTheRenderCopy)
{
    struct Row
    {
        ColorRGBA32 module;
        ColorRGBA32 want;
    };
    const Row rows[] = {
        {ColorRGBA32(128, 128, 128, 128), ColorRGBA32(100, 50, 25, 128)},
        {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(200, 100, 50, 255)},
        {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0)},
    };
    for (const Row& row : rows)
    {
        RenderModuleFixture f({10.0f});
        ColorModule module;
        module.m_Gradient.m_MinMaxState = kMinMaxGradientColor;
        module.m_Gradient.m_MaxColor = row.module;
        module.m_Gradient.m_MinColor = ColorRGBA32(1, 2, 3, 4);
        module.Apply(f.particles, f.data.color);
        EXPECT_EQ(row.want.GetUInt32(), f.data.color[0].GetUInt32()) << int(row.module.r);
        // The particle's own colour never changes.
        EXPECT_EQ(ColorRGBA32(200, 100, 50, 255).GetUInt32(), f.particles.color[0].GetUInt32());
    }
}

TEST(ParticleColorModules, BySpeedReadsTheMappedSpeedAndRandomBlendsFollowTheSeedAndSalt)
{
    ColorBySpeedModule bySpeed;
    bySpeed.m_Range = Vector2f(0.0f, 10.0f);
    Gradient& gradient = bySpeed.m_Gradient.GetMaxGradient();
    gradient.SetNumColorKeys(2);
    gradient.SetKey(0, ColorRGBA32(0, 0, 0, 255));
    gradient.SetKey(1, ColorRGBA32(255, 255, 255, 255));
    gradient.SetColorTime(0, 0);
    gradient.SetColorTime(1, 65535);
    OptimizedGradient lookups[2];
    bySpeed.m_Gradient.BuildLookups(lookups);
    RenderModuleFixture f({0.0f, 0.0f, 0.0f}, {5.0f, 20.0f, 0.0f});
    bySpeed.Apply(f.particles, f.data.color);
    const float times[3] = {0.5f, 1.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        const ColorRGBA32 g = EvaluateGradientLookup(lookups[0], times[i]);
        EXPECT_EQ(uint32_t(200 * (g.r + 1) / 256), f.data.color[i].r) << i;
    }

    ColorBySpeedModule stored;
    stored.m_Range = Vector2f(5.0f, 2.0f);
    stored.CheckConsistency();
    EXPECT_FLOAT_EQ(1.999f, stored.m_Range.x);
    EXPECT_EQ(2.0f, stored.m_Range.y);

    // Random between black and white: equal seeds blend alike, the two modules' salts differ.
    RenderModuleFixture same({10.0f, 10.0f});
    same.particles.randomSeed[1] = same.particles.randomSeed[0];
    ColorModule overLife;
    overLife.m_Gradient.m_MinMaxState = kMinMaxGradientRandomBetweenColors;
    overLife.m_Gradient.m_MinColor = ColorRGBA32(0, 0, 0, 0);
    overLife.m_Gradient.m_MaxColor = ColorRGBA32(255, 255, 255, 255);
    ColorBySpeedModule bySpeedRandom;
    bySpeedRandom.m_Gradient = overLife.m_Gradient;
    RenderModuleFixture other({10.0f});
    overLife.Apply(same.particles, same.data.color);
    bySpeedRandom.Apply(other.particles, other.data.color);
    EXPECT_EQ(same.data.color[0].GetUInt32(), same.data.color[1].GetUInt32());
    EXPECT_NE(same.data.color[0].GetUInt32(), other.data.color[0].GetUInt32());
}

TEST(ParticleSizeModules, FactorsAreFlooredAtZeroAndAxesFollowTheThreeDimensionalSize)
{
    struct Row
    {
        bool size3D;
        bool separateAxes;
        float wantX, wantY, wantZ;
    };
    // The x curve runs 0.5 → 1 over the life (0.75 at half), y is 3 and z is −1 (floored).
    const Row rows[] = {
        {false, true, 1.5f, 1.5f, 1.5f},
        {true, false, 1.5f, 2.25f, 3.0f},
        {true, true, 1.5f, 9.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        RenderModuleFixture f({50.0f}, {}, row.size3D);
        SizeModule module;
        SetRamp(module.m_Curve, 0.5f, 1.0f);
        module.m_Y.SetScalar(3.0f);
        module.m_Y.SetMode(kMinMaxCurveConstant);
        module.m_Z.SetScalar(-1.0f);
        module.m_Z.SetMode(kMinMaxCurveConstant);
        module.m_SeparateAxes = row.separateAxes;
        module.Update(f.particles, f.Sizes());
        EXPECT_NEAR(row.wantX, f.data.sizeX[0], 1e-5f) << row.size3D << row.separateAxes;
        EXPECT_NEAR(row.wantY, f.data.sizeY[0], 1e-5f) << row.size3D << row.separateAxes;
        EXPECT_NEAR(row.wantZ, f.data.sizeZ[0], 1e-5f) << row.size3D << row.separateAxes;
        EXPECT_EQ(2.0f, f.particles.size[0][0]);
    }

    // By speed over (0, 10): 5 reads the curve at 0.5, 20 at 1; a negative constant draws size 0.
    RenderModuleFixture f({0.0f, 0.0f}, {5.0f, 20.0f});
    SizeBySpeedModule bySpeed;
    bySpeed.m_Range = Vector2f(0.0f, 10.0f);
    SetRamp(bySpeed.m_Curve, 0.0f, 1.0f);
    bySpeed.Update(f.particles, f.Sizes());
    EXPECT_NEAR(1.0f, f.data.sizeX[0], 1e-5f);
    EXPECT_NEAR(2.0f, f.data.sizeX[1], 1e-5f);
    SizeModule negative;
    negative.m_Curve.SetScalar(-2.0f);
    negative.m_Curve.SetMode(kMinMaxCurveConstant);
    negative.Update(f.particles, f.Sizes());
    EXPECT_EQ(0.0f, f.data.sizeX[0]);

    SizeBySpeedModule stored;
    stored.m_Range = Vector2f(3.0f, 2.0f);
    stored.CheckConsistency();
    EXPECT_FLOAT_EQ(1.999f, stored.m_Range.x);
}

TEST(ParticleSheetModule, FramesOverTheSheetOrOneRow)
{
    // Defaults: 0.9999 × the normalised age.
    RenderModuleFixture f({0.0f, 50.0f, 100.0f});
    UVModule defaults;
    defaults.Update(f.particles, f.data.uvFrame);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(0.9999f * f.particles.agePercent[i] * 0.01f, f.data.uvFrame[i], 1e-5f) << i;

    // Two cycles wrap at half the life.
    UVModule twice;
    twice.m_Cycles = 2.0f;
    twice.Update(f.particles, f.data.uvFrame);
    EXPECT_NEAR(0.9999f, f.data.uvFrame[1], 1e-5f);
    EXPECT_NEAR(2.0f * 0.9999f - 1.0f, f.data.uvFrame[2], 1e-5f);

    // Start frame 0.5 over a constant 0: the middle of the sheet for every particle.
    UVModule middle;
    middle.m_StartFrame.SetScalar(0.5f);
    middle.m_FrameOverTime.SetScalar(0.0f);
    middle.m_FrameOverTime.SetMode(kMinMaxCurveConstant);
    middle.Update(f.particles, f.data.uvFrame);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0.5f, f.data.uvFrame[i]);

    // One row, row 2 of 4 without a random row: from 0.5 to below 0.75.
    UVModule row;
    row.m_TilesY = 4;
    row.m_AnimationType = kUVAnimationSingleRow;
    row.m_RandomRow = false;
    row.m_RowIndex = 2;
    row.Update(f.particles, f.data.uvFrame);
    EXPECT_FLOAT_EQ(0.5f, f.data.uvFrame[0]);
    EXPECT_GT(f.data.uvFrame[2], 0.7f);
    EXPECT_LT(f.data.uvFrame[2], 0.75f);

    // A random row depends on the seed only.
    row.m_RandomRow = true;
    row.Update(f.particles, f.data.uvFrame);
    const float start = f.data.uvFrame[0];
    f.particles.agePercent[0] = 40.0f;
    row.Update(f.particles, f.data.uvFrame);
    EXPECT_EQ(std::floor(start * 4.0f), std::floor(f.data.uvFrame[0] * 4.0f));

    struct Stored
    {
        float cycles;
        int32_t rowIndex, tilesX, tilesY;
        float wantCycles;
        int32_t wantRow, wantTilesX;
    };
    for (const Stored s : {Stored{2.7f, 9, 0, 4, 2.0f, 3, 1}, Stored{0.0f, -1, 3, 4, 1.0f, 0, 3}})
    {
        UVModule module;
        module.m_Cycles = s.cycles;
        module.m_RowIndex = s.rowIndex;
        module.m_TilesX = s.tilesX;
        module.m_TilesY = s.tilesY;
        module.CheckConsistency();
        EXPECT_EQ(s.wantCycles, module.m_Cycles);
        EXPECT_EQ(s.wantRow, module.m_RowIndex);
        EXPECT_EQ(s.wantTilesX, module.m_TilesX);
    }
}

TEST(ParticleRenderModules, TheCopyRunsTheEnabledModulesInOrderAndLeavesTheParticles)
{
    RenderModuleFixture f({50.0f});
    ParticleSharedModules shared;
    ColorModule color;
    ColorBySpeedModule colorBySpeed;
    InitialModule initial;
    RotationModule rotation;
    RotationBySpeedModule rotationBySpeed;
    SizeModule size;
    SizeBySpeedModule sizeBySpeed;
    UVModule uv;
    shared = {&f.particles, &color, &colorBySpeed, &initial, &rotation, &rotationBySpeed, &size, &sizeBySpeed, &uv};
    color.m_Enabled = true;
    color.m_Gradient.m_MinMaxState = kMinMaxGradientColor;
    color.m_Gradient.m_MaxColor = ColorRGBA32(128, 128, 128, 128);
    size.m_Enabled = true;
    SetRamp(size.m_Curve, 0.5f, 1.0f);
    uv.m_Enabled = true;
    // The render data starts from stale values: the copy replaces them.
    f.data.color[0] = ColorRGBA32(1, 1, 1, 1);
    f.data.sizeX[0] = 9.0f;
    ApplyParticleRenderModules(shared, f.particles, f.data);
    EXPECT_EQ(ColorRGBA32(100, 50, 25, 128).GetUInt32(), f.data.color[0].GetUInt32());
    EXPECT_NEAR(1.5f, f.data.sizeX[0], 1e-5f);
    EXPECT_NEAR(0.9999f * 0.5f, f.data.uvFrame[0], 1e-5f);
    EXPECT_EQ(ColorRGBA32(200, 100, 50, 255).GetUInt32(), f.particles.color[0].GetUInt32());
    EXPECT_EQ(2.0f, f.particles.size[0][0]);
}
