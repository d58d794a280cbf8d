// A line and a trail built by their per-camera jobs into the GLES device's dynamic buffer and
// drawn by their node draw into a 64 x 64 target on llvmpipe: the line covers the rows within
// half its width of its axis at both ends, each end in its own colour; the trail covers its path
// from the object's position back, its old end fading as its keys say.
#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Runtime/Camera/LineTrail/LineTrailTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/VertexColorTargetGLES.h"

namespace
{
using glestest::Texel;
constexpr int32_t kSize = glestest::VertexColorTarget::kSize;
// A 60° view of a square target: at depth 5 the view is ±5 · tan 30° wide.
const float kHalfView = 5.0f * std::tan(3.14159265f / 6.0f);

class LineTrailGLESTest : public LineTrailTest
{
protected:
    void SetUp() override
    {
        LineTrailTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(m_Draw.Start());
        m_Camera = &MakeViewCamera(Vector3f(0, 0, 0));
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        m_Draw.Device().SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
        m_Draw.Device().SetProjectionMatrix(projection);
    }
    void TearDown() override
    {
        m_Draw.Stop();
        LineTrailTest::TearDown();
    }
    // Writes the renderer's node and draws it with the vertex-colour program.
    void DrawNode(BaseRenderer& renderer)
    {
        RenderNodeQueue queue(kMemRenderer);
        FillQueue(queue, {&renderer});
        ASSERT_EQ(1u, queue.GetNodeCount());
        const VertexInputBindings pass = m_Draw.UseProgram();
        DrawLineOrTrailNode(queue, 0, pass, 0);
        glFinish();
        ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    }
    // World x and y at depth 5 of a pixel centre.
    static float WorldAt(int32_t pixel) { return ((float(pixel) + 0.5f) / (0.5f * float(kSize)) - 1.0f) * kHalfView; }
    static float PixelsPerUnit() { return 0.5f * float(kSize) / kHalfView; }

    glestest::VertexColorTarget m_Draw;
    Camera* m_Camera = nullptr;
};
}

TEST_F(LineTrailGLESTest, ALineCoversHalfItsWidthAboutItsAxisWithAColourAtEachEnd)
{
    LineRenderer& line = MakeLine("line", {Vector3f(-2.5f, 0, 5), Vector3f(2.5f, 0, 5)});
    line.SetWidth(1.0f, 2.0f);
    line.SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
    PrepareLines(*m_Camera, {&line});
    ASSERT_NO_FATAL_FAILURE(DrawNode(line));

    const float margin = 1.0f / PixelsPerUnit();
    int32_t covered = 0;
    for (int32_t x = 0; x < kSize; ++x)
    {
        const float wx = WorldAt(x);
        const float t = (wx + 2.5f) / 5.0f;
        const float half = 0.5f * (1.0f + t);
        for (int32_t y = 0; y < kSize; ++y)
        {
            const float wy = WorldAt(y);
            const Texel texel = m_Draw.Read(x, y);
            const bool inside = t > 0.0f && t < 1.0f && std::fabs(wy) < half;
            const bool nearEdge =
                std::fabs(std::fabs(wy) - half) <= margin || std::fabs(wx + 2.5f) <= margin || std::fabs(wx - 2.5f) <= margin;
            if (inside && !nearEdge)
            {
                ++covered;
                // The colour runs from red at the first position to blue at the last.
                EXPECT_NEAR(255.0f * (1.0f - t), float(texel[0]), 6.0f) << x << "," << y;
                EXPECT_NEAR(255.0f * t, float(texel[2]), 6.0f) << x << "," << y;
            }
            else if (!inside && !nearEdge)
            {
                EXPECT_EQ((Texel{0, 0, 0, 255}), texel) << x << "," << y;
            }
        }
    }
    // Both ends: the rows of the first (half width 0.5) and of the last (1.0) position.
    const int32_t left = int32_t((-2.3f / kHalfView + 1.0f) * 0.5f * float(kSize));
    const int32_t right = int32_t((2.3f / kHalfView + 1.0f) * 0.5f * float(kSize));
    EXPECT_GT(m_Draw.Read(left, kSize / 2 + int32_t(0.4f * PixelsPerUnit()))[0], 200);
    EXPECT_EQ(0, m_Draw.Read(left, kSize / 2 + int32_t(0.7f * PixelsPerUnit()))[0]);
    EXPECT_GT(m_Draw.Read(right, kSize / 2 + int32_t(0.9f * PixelsPerUnit()))[2], 200);
    EXPECT_EQ(0, m_Draw.Read(right, kSize / 2 + int32_t(1.2f * PixelsPerUnit()))[2]);
    EXPECT_GT(covered, 600);
}

TEST_F(LineTrailGLESTest, ATrailCoversItsPathFromTheObjectAndFadesTowardsItsOldEnd)
{
    TrailRenderer& trail = MakeTrail("trail", Vector3f(-2.0f, 0, 5));
    trail.SetTime(100.0f);
    trail.SetMinVertexDistance(0.1f);
    trail.SetStartWidth(1.0f);
    trail.SetEndWidth(1.0f);
    // Red from 255 at the object down to 40 at the old end.
    const uint8_t reds[5] = {255, 195, 135, 75, 40};
    for (int32_t k = 0; k < 5; ++k)
        trail.SetColorKey(k, ColorRGBA32(reds[k], 0, 0, 255));
    // Moved across the view, one step a frame.
    for (int32_t frame = 0; frame <= 8; ++frame)
    {
        AdvanceTime(0.1);
        MoveTo(trail, Vector3f(-2.0f + 0.5f * float(frame), 0, 5));
        trail.SyncSceneMembership();
    }
    ASSERT_EQ(9, trail.GetLivePointCount());
    PrepareTrails(*m_Camera, {&trail});
    ASSERT_NO_FATAL_FAILURE(DrawNode(trail));

    const int32_t row = kSize / 2;
    int32_t previousRed = 256;
    const float margin = 1.5f / PixelsPerUnit();
    for (int32_t x = kSize - 1; x >= 0; --x)
    {
        const float wx = WorldAt(x);
        const Texel texel = m_Draw.Read(x, row);
        if (wx > 2.0f + margin || wx < -2.0f - margin)
        {
            EXPECT_EQ((Texel{0, 0, 0, 255}), texel) << x;
            continue;
        }
        if (wx > 2.0f - margin || wx < -2.0f + margin)
            continue;
        // Covered, and fading from the head back. The head sits on the newest point: of the ten
        // positions (t = i / 9) the one at x is i = 1 + (2 − x) / 0.5.
        const float t = (1.0f + 2.0f * (2.0f - wx)) / 9.0f;
        const float segment = t * 4.0f;
        const int32_t k = std::min(int32_t(segment), 3);
        const float expected = float(reds[k]) + (float(reds[k + 1]) - float(reds[k])) * (segment - float(k));
        EXPECT_NEAR(expected, float(texel[0]), 6.0f) << x;
        EXPECT_LE(int32_t(texel[0]), previousRed + 2) << x;
        previousRed = texel[0];
    }
    // Above and below the ribbon (half width 0.5): background.
    EXPECT_EQ((Texel{0, 0, 0, 255}), m_Draw.Read(kSize / 2, row + int32_t(0.8f * PixelsPerUnit())));
    EXPECT_EQ((Texel{0, 0, 0, 255}), m_Draw.Read(kSize / 2, row - int32_t(0.8f * PixelsPerUnit())));
}
