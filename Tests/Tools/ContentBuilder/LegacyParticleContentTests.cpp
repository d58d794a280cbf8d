// The start scene's legacy sparks as the player loads them: the emitter, the fading animator and
// the renderer with the dust's additive material; one second of frame updates leaves the
// particles one second of emission gives, and the renderer joins the scene with a box holding them.
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleEmitters.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/Renderer/ParticleRenderer.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Fixtures/LegacyParticleContent.h"
#include "Tools/ContentBuilder/Fixtures/ParticleContent.h"

namespace
{
using LegacyParticleContentTest = BuiltContentTest;
}

TEST_F(LegacyParticleContentTest, TheSparksEmitFadeAndJoinTheSceneInsideTheirBox)
{
    PlayerLoadFirstScene(false);
    Transform* sparks = FindGameObjectByPath(kLegacySparksPath);
    ASSERT_NE(nullptr, sparks);
    GameObject& object = sparks->GetGameObject();
    auto* emitter = object.QueryComponent<EllipsoidParticleEmitter>();
    auto* animator = object.QueryComponent<ParticleAnimator>();
    auto* renderer = object.QueryComponent<ParticleRenderer>();
    ASSERT_NE(nullptr, emitter);
    ASSERT_NE(nullptr, animator);
    ASSERT_NE(nullptr, renderer);
    const LegacySparkValues& values = GetLegacySparkValues();
    EXPECT_EQ(values.maxEmission, emitter->m_MaxEmission);
    EXPECT_TRUE(emitter->IsListed());
    // Opaque in the middle of the life, gone at its end.
    EXPECT_EQ(255, animator->m_ColorAnimation[1].a);
    EXPECT_EQ(0, animator->m_ColorAnimation[ParticleAnimator::kColorKeyCount - 1].a);
    ASSERT_EQ(1u, renderer->GetMaterials().size());
    Material* material = renderer->GetMaterials()[0];
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_STREQ(kDustMaterialShader, material->GetShader()->GetName());

    for (int32_t frame = 0; frame < 60; ++frame)
        LegacyParticleEmitters::UpdateAllWithDelta(1.0f / 60.0f);
    const dynamic_array<EmittedParticle>& particles = emitter->GetParticles();
    // Each lives at least minEnergy: at least that long's emission at the lowest rate is alive.
    EXPECT_GE(particles.size(), size_t(values.minEmission * values.minEnergy) - 1);
    EXPECT_LE(particles.size(), size_t(values.maxEmission) + 1);

    RendererScene::ForEachDirty(true);
    EXPECT_TRUE(renderer->IsInScene());
    AABB box;
    renderer->SetTransformDirty();
    renderer->GetWorldAABB(box);
    for (const EmittedParticle& particle : particles)
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_GE(particle.position[axis], box.m_Center[axis] - box.m_Extent[axis] - 1e-4f) << axis;
            EXPECT_LE(particle.position[axis], box.m_Center[axis] + box.m_Extent[axis] + 1e-4f) << axis;
        }
}
