// The start scene's dust as the player loads it: 60 frames of 1/60 s through the particle
// frame hooks leave one second of emission at 30 per second alive, inside the system's bounds,
// and a restart emits the same particles again.
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Fixtures/ParticleContent.h"

namespace
{
using ParticleContentTest = BuiltContentTest;

// Advances all particle systems by a fixed 1/60 s per pass, closing each update before the next
// begins. The simulated time depends on the frame count alone and not on the clock: 60 frames make
// 60 * 1/60 = 1 second.
void RunParticleFrames(int32_t frames)
{
    for (int32_t frame = 0; frame < frames; ++frame)
    {
        ParticleSystem::BeginUpdateAllWithDelta(1.0f / 60.0f);
        ParticleSystem::EndUpdateAll();
    }
}

std::vector<float> PositionsX(const ParticleArrays& particles)
{
    // Returns a copy cut off at the live particle count, so a later clear or restart of the system
    // can't change it.
    return std::vector<float>(particles.position[0].begin(), particles.position[0].begin() + particles.GetParticleCount());
}
}

TEST_F(ParticleContentTest, SixtyFramesLeaveThirtyParticlesInsideTheBoundsAndRestartsRepeatThem)
{
    PlayerLoadFirstScene(false);
    Transform* dust = FindGameObjectByPath(kParticleContentPath);
    ASSERT_NE(nullptr, dust);
    ParticleSystem* system = dust->GetGameObject().QueryComponent<ParticleSystem>();
    ASSERT_NE(nullptr, system);
    // The repeat check at the end rests on this: with a fixed seed, each restart can draw the same
    // random values.
    EXPECT_FALSE(system->GetSettings().autoRandomSeed);
    EXPECT_EQ(GetParticleContentValues().seed, system->GetSettings().randomSeed);
    // Drawn additively with the generated dust texture.
    auto* renderer = dust->GetGameObject().QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(1u, renderer->GetMaterials().size());
    Material* material = renderer->GetMaterials()[0];
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_STREQ(kDustMaterialShader, material->GetShader()->GetName());
    // The material holds its texture as an instance ID; the pointer lookup resolves it, and the
    // cast gives null if the object is of another type.
    const int32_t textureID = material->GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].texture.GetInstanceID();
    auto* texture = dynamic_cast<Texture2D*>(PPtr<Object>(textureID).Get());
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(kDustTextureSize, texture->GetDataWidth());
    // These two call the generator function itself, not the loaded texture: bright in the middle,
    // zero at the corner.
    EXPECT_GT(DustTexel(kDustTextureSize / 2, kDustTextureSize / 2), 200);
    EXPECT_EQ(0, DustTexel(0, 0));

    // Fading out and growing over the life.
    EXPECT_TRUE(system->GetColorModule().m_Enabled);
    EXPECT_EQ(0, system->GetColorModule().m_Gradient.GetMaxGradient().Evaluate(1.0f).a);
    EXPECT_EQ(255, system->GetColorModule().m_Gradient.GetMaxGradient().Evaluate(0.0f).a);
    EXPECT_TRUE(system->GetSizeModule().m_Enabled);
    EXPECT_NEAR(GetParticleContentValues().sizeAtBirth, system->GetSizeModule().m_Curve.Evaluate(0.0f, 0.0f), 1e-5f);
    EXPECT_NEAR(1.0f, system->GetSizeModule().m_Curve.Evaluate(1.0f, 0.0f), 1e-5f);

    // Loading the scene may already have started the system, so it is emptied and played anew;
    // otherwise older particles would add to the count below.
    system->Stop();
    system->Clear(kParticleClearUpdateBounds);
    system->Play(true);

    RunParticleFrames(60);
    const ParticleArrays& particles = system->GetParticles();
    // 30 per second over 1 second gives 30; the tolerance of one allows for an emission falling
    // just to either side of the last frame.
    EXPECT_NEAR(30.0, double(particles.GetParticleCount()), 1.0);
    // The extents are half sizes, so the box runs from center - extents to center + extents on
    // each axis.
    const auto [center, extents] = system->GetWorldBounds();
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        // Positions are local to the emitter, which moves with its transform.
        const Vector3f world = system->GetState().localToWorld.MultiplyPoint3(
            Vector3f(particles.position[0][i], particles.position[1][i], particles.position[2][i]));
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_GE(world[axis], center[axis] - extents[axis] - 1e-4f) << "particle " << i << " axis " << axis;
            EXPECT_LE(world[axis], center[axis] + extents[axis] + 1e-4f) << "particle " << i << " axis " << axis;
        }
    }

    // Must be taken before the clear, since `particles` refers to the system's own arrays.
    const std::vector<float> first = PositionsX(particles);
    system->Stop();
    system->Clear(kParticleClearUpdateBounds);
    system->Play(true);
    RunParticleFrames(60);
    // Compares the count and each x exactly, with no tolerance; y and z are not compared.
    EXPECT_EQ(first, PositionsX(system->GetParticles()));
}
