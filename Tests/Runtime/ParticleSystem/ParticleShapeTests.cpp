#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

namespace
{
constexpr size_t kShapeParticles = 64;

struct ShapeFixture
{
    ParticleArrays particles;
    PlaybackState state;
    Matrix4x4f identity;

    ShapeFixture()
    {
        identity.SetIdentity();
        particles.Reserve(kShapeParticles);
        particles.Resize(kShapeParticles);
        for (size_t i = 0; i < kShapeParticles; ++i)
            for (int axis = 0; axis < 3; ++axis)
            {
                particles.position[axis][i] = 0.0f;
                particles.velocity[axis][i] = axis == 2 ? 1.0f : 0.0f;
            }
    }
    Vector3f Position(size_t i) const
    {
        return Vector3f(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
    }
    Vector3f Velocity(size_t i) const
    {
        return Vector3f(particles.velocity[0][i], particles.velocity[1][i], particles.velocity[2][i]);
    }
};

float ShapeTestLength(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
}

TEST(ParticleShape, EveryPrimitiveCodePlacesInsideItsShape)
{
    struct Row
    {
        int32_t type;
        // Largest distance from the origin, and the z range.
        float maxRadius;
        float minZ;
        float maxZ;
        // Generator steps per particle without random direction.
        int steps;
    };
    const float r = 2.0f;
    const Row rows[] = {
        {kParticleShapeSphere, r, -r, r, 3},
        {kParticleShapeSphereShell, r, -r, r, 2},
        {kParticleShapeHemiSphere, r, 0.0f, r, 3},
        {kParticleShapeHemiSphereShell, r, 0.0f, r, 2},
        {kParticleShapeCone, r, 0.0f, 0.0f, 2},
        {kParticleShapeBox, std::sqrt(0.75f), -0.5f, 0.5f, 3},
        {kParticleShapeConeShell, r, 0.0f, 0.0f, 1},
        {kParticleShapeConeVolume, 100.0f, 0.0f, 5.0f, 3},
        {kParticleShapeConeVolumeShell, 100.0f, 0.0f, 5.0f, 2},
        {kParticleShapeCircle, r, 0.0f, 0.0f, 2},
        {kParticleShapeCircleEdge, r, 0.0f, 0.0f, 1},
        {kParticleShapeSingleSidedEdge, r, 0.0f, 0.0f, 1},
    };
    for (const Row& row : rows)
    {
        ShapeFixture fixture;
        ShapeModule shape;
        shape.m_Type = row.type;
        shape.m_Radius = r;
        shape.m_RandomDirection = false;
        shape.Reseed(3);
        shape.PlaceParticles(fixture.state, fixture.particles, fixture.identity, 0, false);
        for (size_t i = 0; i < kShapeParticles; ++i)
        {
            const Vector3f p = fixture.Position(i);
            ASSERT_LE(ShapeTestLength(p), row.maxRadius * 1.0001f) << row.type;
            ASSERT_GE(p.z, row.minZ - 1e-5f) << row.type;
            ASSERT_LE(p.z, row.maxZ + 1e-5f) << row.type;
            ASSERT_NEAR(ShapeTestLength(fixture.Velocity(i)), 1.0f, 1e-5f) << row.type;
        }
        if (row.type == kParticleShapeBox)
        {
            EXPECT_EQ(fixture.Velocity(0).z, 1.0f);
        }
        if (row.type == kParticleShapeSingleSidedEdge)
        {
            EXPECT_EQ(fixture.Velocity(0).y, 1.0f);
        }
        if (row.type == kParticleShapeCone)
        {
            // Directions lean at most the cone's 25° from the axis.
            for (size_t i = 0; i < kShapeParticles; ++i)
                EXPECT_GE(fixture.Velocity(i).z, std::cos(25.0f * 3.14159265f / 180.0f) - 1e-5f);
        }
        XorShift128 reference(3);
        for (size_t i = 0; i < kShapeParticles * size_t(row.steps); ++i)
            reference.Next();
        EXPECT_EQ(shape.m_Random.Next(), reference.Next()) << row.type;
    }
}

TEST(ParticleShape, RandomDirectionAndScaleAndUnknownCodes)
{
    {
        ShapeFixture fixture;
        ShapeModule shape;
        shape.m_Type = kParticleShapeBox;
        shape.m_RandomDirection = true;
        fixture.state.shapeScale = Vector3f(2.0f, 0.0f, 0.0f);
        shape.PlaceParticles(fixture.state, fixture.particles, fixture.identity, 0, false);
        bool leftAxis = false;
        for (size_t i = 0; i < kShapeParticles; ++i)
        {
            EXPECT_EQ(fixture.Position(i).y, 0.0f);
            EXPECT_LE(std::fabs(fixture.Position(i).x), 1.0f);
            leftAxis = leftAxis || fixture.Velocity(i).z < 0.99f;
        }
        EXPECT_TRUE(leftAxis);
    }
    for (int32_t type : {int32_t(kParticleShapeMesh), int32_t(kParticleShapeMeshRenderer), 15, -1})
    {
        ShapeFixture fixture;
        ShapeModule shape;
        shape.m_Type = type;
        shape.Reseed(3);
        shape.PlaceParticles(fixture.state, fixture.particles, fixture.identity, 0, false);
        EXPECT_EQ(fixture.Position(5).x, 0.0f) << type;
        EXPECT_EQ(fixture.Velocity(5).z, 1.0f) << type;
        XorShift128 reference(3);
        EXPECT_EQ(shape.m_Random.Next(), reference.Next()) << type;
    }
}
