// Three particles a test puts into a legacy emitter, snapshotted into the renderer's node and
// drawn by the node's draw into a 64 x 64 target on llvmpipe, against the squares a plain
// projection of each particle's corners gives: the background stays exact, inner pixels carry
// the particle's colour.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Tests/Runtime/ParticleSystem/Legacy/Renderer/LegacyRendererTestSupport.h"
#include "Tests/Runtime/ParticleSystem/ParticleDrawGLESFixture.h"

namespace
{
using glestest::PixelRect;
using glestest::ProjectSquare;

class LegacyParticleGLESTest : public ParticleDrawGLESFixture<LegacyRendererTest>
{
protected:
    LegacyParticleGLESTest() : ParticleDrawGLESFixture("legacy particle GLES nodes") {}
    void TearDown() override
    {
        if (m_Nodes[0].cleanup != nullptr)
            m_Nodes[0].cleanup(m_Nodes, 0);
        m_Pages.Release();
        ParticleDrawGLESFixture::TearDown();
    }
};

uint8_t ColorChannel(uint32_t color, int channel)
{
    return uint8_t(color >> (8 * channel));
}
} // namespace

TEST_F(LegacyParticleGLESTest, FaceCameraParticlesCoverTheirProjectedSquaresInTheirColours)
{
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    EllipsoidParticleEmitter& emitter = MakeEmitter("three");
    // Colours with r in the low byte.
    const std::vector<LegacyTestParticle> particles = {
        {Vector3f(-1.0f, 0.5f, 5.0f), 1.0f, 0xFF0000FFu},
        {Vector3f(0.8f, -0.6f, 5.0f), 0.8f, 0xFF00FF00u},
        {Vector3f(0.2f, 0.9f, 6.0f), 0.6f, 0xFFFF0000u},
    };
    SetLegacyTestParticles(emitter, particles);
    ParticleRenderer& renderer = RendererOf(emitter);
    renderer.AwakeFromLoad(kAwakeFromLoadDefault);

    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    m_Gles->SetViewMatrix(camera.GetWorldToCameraMatrix());
    m_Gles->SetProjectionMatrix(projection);
    // The draw sets the identity itself: the corners are in world space.
    Matrix4x4f shifted;
    shifted.SetTR(Vector3f(5.0f, 0.0f, 0.0f), Quaternionf::identity);
    m_Gles->SetWorldMatrix(shifted);
    ASSERT_EQ(0, renderer.WriteRenderNode(m_Nodes, RenderNodeWriteRequest{&renderer, 1.0f, 0, &m_Allocator}));
    // The live array moves on; the node draws what it copied.
    SetLegacyTestParticles(emitter, {});
    const VertexInputBindings pass = UseProgram();
    ParticleRenderer::DrawParticleNodeAt(m_Nodes[0], pass);
    glFinish();
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());

    Matrix4x4f worldToClip = projection;
    worldToClip.Multiply(camera.GetWorldToCameraMatrix());
    std::vector<PixelRect> squares;
    std::vector<std::array<int32_t, 3>> colours;
    for (const LegacyTestParticle& p : particles)
    {
        squares.push_back(ProjectSquare(worldToClip, p.position, p.size));
        colours.push_back({ColorChannel(p.color, 0), ColorChannel(p.color, 1), ColorChannel(p.color, 2)});
    }
    EXPECT_GT(ExpectSquaresDrawn(squares, colours), 100);
}
