// Particles a test puts into a system, drawn through the camera's geometry jobs, render node and
// draw into a 64 x 64 target on llvmpipe: billboards and cube meshes against a plain projection
// of their corners (the background stays exact, inner pixels carry the particle's colour), and
// two blended billboards in distance order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSorting.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/ParticleSystem/ParticleDrawGLESFixture.h"
#include "Tests/Runtime/ParticleSystem/Renderer/MeshParticleTestSupport.h"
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
    // A perspective view from the origin down +z on the target; the world-to-clip matrix.
    Matrix4x4f UseView(Camera& camera)
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        m_Gles->SetViewMatrix(camera.GetWorldToCameraMatrix());
        m_Gles->SetProjectionMatrix(projection);
        m_Gles->SetWorldMatrix(Matrix4x4f());
        projection.Multiply(camera.GetWorldToCameraMatrix());
        return projection;
    }
    void Draw(Camera& camera, ParticleSystemRenderer& renderer, const VertexInputBindings& pass)
    {
        Prepare(camera, {&renderer});
        ASSERT_EQ(0, renderer.WriteRenderNode(m_Nodes, RenderNodeWriteRequest{&renderer, 0.0f, 0, &m_Allocator}));
        const uint32_t node = 0;
        ParticleSystemRenderer::DrawNodes(m_Nodes, &node, 1, pass);
        glFinish();
        ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    }
    // The target as read back (bottom row first), written as a PNG under frames/.
    void WriteFrame(const char* name)
    {
        std::vector<uint8_t> pixels;
        for (int32_t y = 0; y < glestest::VertexColorTarget::kSize; ++y)
            for (int32_t x = 0; x < glestest::VertexColorTarget::kSize; ++x)
            {
                const glestest::Texel t = Read(x, y);
                pixels.insert(pixels.end(), t.begin(), t.end());
            }
        EXPECT_TRUE(WriteFramePNG(name, glestest::VertexColorTarget::kSize, glestest::VertexColorTarget::kSize, pixels));
    }
};

using Point2 = std::array<float, 2>;

// The window positions of the points, as their convex hull in counter-clockwise order.
std::vector<Point2> ProjectHull(const Matrix4x4f& worldToClip, const std::vector<Vector3f>& points)
{
    std::vector<Point2> p;
    for (const Vector3f& v : points)
    {
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = worldToClip.Get(row, 0) * v.x + worldToClip.Get(row, 1) * v.y + worldToClip.Get(row, 2) * v.z + worldToClip.Get(row, 3);
        p.push_back({(clip[0] / clip[3] + 1.0f) * 0.5f * glestest::VertexColorTarget::kSize,
                     (clip[1] / clip[3] + 1.0f) * 0.5f * glestest::VertexColorTarget::kSize});
    }
    std::sort(p.begin(), p.end());
    auto cross = [](const Point2& o, const Point2& a, const Point2& b) { return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]); };
    std::vector<Point2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i)
    {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// Distance of (x, y) inside the hull (negative outside), from its nearest edge line.
float InsideBy(const std::vector<Point2>& hull, float x, float y)
{
    float inside = 1e9f;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        const float ex = b[0] - a[0], ey = b[1] - a[1];
        inside = std::min(inside, (ex * (y - a[1]) - ey * (x - a[0])) / std::sqrt(ex * ex + ey * ey));
    }
    return inside;
}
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
    const Matrix4x4f worldToClip = UseView(camera);
    const VertexInputBindings pass = UseProgram();
    ASSERT_NO_FATAL_FAILURE(Draw(camera, renderer, pass));

    std::vector<PixelRect> quads;
    std::vector<std::array<int32_t, 3>> colours;
    for (const TestParticle& p : particles)
    {
        quads.push_back(ProjectSquare(worldToClip, p.position, p.size));
        colours.push_back({p.color.r, p.color.g, p.color.b});
    }
    EXPECT_GT(ExpectSquaresDrawn(quads, colours), 100);
}

TEST_F(ParticleGLESTest, CubeParticlesCoverTheirProjectedCornersInTheirColours)
{
    ParticleSystem& system = MakeSystem("cubes");
    system.GetSettings().moveWithTransform = false;
    const std::vector<TestParticle> particles = {
        {Vector3f(-1.0f, 0.5f, 5.0f), 1.0f, ColorRGBA32(255, 0, 0, 255)},
        {Vector3f(0.9f, -0.7f, 5.0f), 0.8f, ColorRGBA32(0, 255, 0, 255)},
        {Vector3f(0.3f, 1.0f, 6.0f), 0.6f, ColorRGBA32(0, 0, 255, 255)},
    };
    SetTestParticles(system, particles);
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.SetRenderMode(kParticleRenderMesh);
    renderer.SetMesh(0, meshparticletest::MakeCube().GetInstanceID());
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    const Matrix4x4f worldToClip = UseView(camera);
    const VertexInputBindings pass = UseProgram();
    ASSERT_NO_FATAL_FAILURE(Draw(camera, renderer, pass));
    WriteFrame("particle-mesh-cubes");

    std::vector<std::vector<Point2>> hulls;
    for (const TestParticle& p : particles)
    {
        std::vector<Vector3f> corners;
        for (int c = 0; c < 8; ++c)
            corners.push_back(p.position + Vector3f((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f) * p.size);
        hulls.push_back(ProjectHull(worldToClip, corners));
    }
    std::vector<std::array<int32_t, 3>> colours;
    for (const TestParticle& p : particles)
        colours.push_back({p.color.r, p.color.g, p.color.b});
    const int32_t inner = ExpectRegionsDrawn([&](size_t q, float x, float y) { return InsideBy(hulls[q], x, y); }, colours);
    EXPECT_GT(inner, 100);
}

// Half-transparent red near and green far, listed near first: sorted by distance the far one
// is drawn first and the near one blends over it where they overlap.
TEST_F(ParticleGLESTest, DistanceSortDrawsTheNearerBlendedBillboardLast)
{
    ParticleSystem& system = MakeSystem("sorted");
    system.GetSettings().moveWithTransform = false;
    SetTestParticles(system, {{Vector3f(-0.3f, 0.0f, 4.0f), 1.0f, ColorRGBA32(255, 0, 0, 128)},
                              {Vector3f(0.3f, 0.0f, 4.5f), 1.0f, ColorRGBA32(0, 255, 0, 128)}});
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.SetSortMode(kParticleSortByDistance);
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    UseView(camera);
    const VertexInputBindings pass = UseProgram();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ASSERT_NO_FATAL_FAILURE(Draw(camera, renderer, pass));
    glDisable(GL_BLEND);
    WriteFrame("particle-sorted-billboards");
    // The overlap at the centre: green at half, then red at half over it.
    const glestest::Texel overlap = Read(32, 32);
    EXPECT_NEAR(128, overlap[0], 3);
    EXPECT_NEAR(64, overlap[1], 3);
    EXPECT_EQ(0, overlap[2]);
    // The sort moved the far particle to the front of the arrays.
    EXPECT_EQ(0, system.GetParticles().color[0].r);
}
