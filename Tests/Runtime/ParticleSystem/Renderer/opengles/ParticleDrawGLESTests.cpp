// Three particles a test puts into a system, drawn through the camera's geometry jobs, render
// node and billboard draw into a 64 x 64 target on llvmpipe, against the quads a plain
// projection of each particle's corners gives: the background stays exact, inner pixels carry
// the particle's colour.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/ParticleSystem/ParticleDrawGLESFixture.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
using glestest::PixelRect;
using glestest::ProjectSquare;

class ParticleGLESTest : public ParticleDrawGLESFixture<ParticleRendererTest>
{
protected:
    ParticleGLESTest() : ParticleDrawGLESFixture("particle GLES nodes") {}
    void TearDown() override
    {
        ParticleSystem::ReleaseGpuFence();
        ParticleDrawGLESFixture::TearDown();
    }
};
} // namespace

TEST_F(ParticleGLESTest, ThreeParticlesCoverTheirProjectedQuadsInTheirColours)
{
    ParticleSystem& system = MakeSystem("three");
    system.GetSettings().moveWithTransform = false;
    const std::vector<TestParticle> particles = {
        {Vector3f(-1.0f, 0.5f, 5.0f), 1.0f, ColorRGBA32(255, 0, 0, 255)},
        {Vector3f(0.8f, -0.6f, 5.0f), 0.8f, ColorRGBA32(0, 255, 0, 255)},
        {Vector3f(0.2f, 0.9f, 6.0f), 0.6f, ColorRGBA32(0, 0, 255, 255)},
    };
    SetTestParticles(system, particles);
    ParticleSystemRenderer& renderer = RendererOf(system);
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));

    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    m_Gles->SetViewMatrix(camera.GetWorldToCameraMatrix());
    m_Gles->SetProjectionMatrix(projection);
    m_Gles->SetWorldMatrix(Matrix4x4f());
    const VertexInputBindings pass = UseProgram();

    Prepare(camera, {&renderer});
    ASSERT_EQ(0, renderer.WriteRenderNode(m_Nodes, RenderNodeWriteRequest{&renderer, 0.0f, 0, &m_Allocator}));
    const uint32_t node = 0;
    ParticleSystemRenderer::DrawNodes(m_Nodes, &node, 1, pass);
    glFinish();
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());

    Matrix4x4f worldToClip = projection;
    worldToClip.Multiply(camera.GetWorldToCameraMatrix());
    std::vector<PixelRect> quads;
    std::vector<std::array<int32_t, 3>> colours;
    for (const TestParticle& p : particles)
    {
        quads.push_back(ProjectSquare(worldToClip, p.position, p.size));
        colours.push_back({p.color.r, p.color.g, p.color.b});
    }
    EXPECT_GT(ExpectSquaresDrawn(quads, colours), 100);
}
