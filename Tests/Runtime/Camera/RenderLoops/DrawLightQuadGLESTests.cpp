// The light quad on the GLES device: over a perspective camera's rectangle of the target, each
// pixel's interpolated normal is the camera-space point at the quad's distance through that pixel.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cmath>

#include "Runtime/Camera/RenderLoops/DrawLightQuad.h"
#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace forwardlooptest
{
namespace
{
// The ray mapped from -4 .. 4 into the colour.
const char kShowRaySource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec3 in_NORMAL0;\nuniform mat4 glstate_matrix_mvp;\nout vec3 ray;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; ray = in_NORMAL0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nin vec3 ray;\nout vec4 color;\n"
    "void main() { color = vec4((ray + 4.0) / 8.0, 1.0); }\n#endif\n";

using DrawLightQuadGLESTest = ForwardLoopGLESTest;

TEST_F(DrawLightQuadGLESTest, EachPixelCarriesTheCameraSpacePointThroughItAtTheDistance)
{
    // The shader writes the interpolated normal as a colour, so reading the target back gives the
    // camera-space point the quad carried to each pixel.
    PassDescription description{kShowRaySource, Lumisyn::kLightModeAlways, false};
    description.fullScreen = true;
    Material& material = NewMaterial(NewShader({description}), nullptr, Vector4f(1, 1, 1, 1));
    Camera& camera = NewCamera();
    camera.SetOrthographic(false);
    const float distance = 3.0f;
    // The second rectangle spans u 0.25 to 0.75 and v 0.5 to 0.75. On a 64 x 64 target that is
    // columns 16 to 47 and rows 32 to 47, so its edges fall between pixel centres and no pixel is
    // ambiguous.
    for (const Rectf& rect : {Rectf(0.0f, 0.0f, 1.0f, 1.0f), Rectf(0.25f, 0.5f, 0.5f, 0.25f)})
    {
        RenderTexture::SetActive(m_Target, 0, -1, 0, 0);
        const float black[4] = {0, 0, 0, 1};
        // Clearing for each rectangle matters: without it the full quad's colours would remain
        // around the smaller one, where black is expected.
        m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
        {
            const DeviceMatricesState saved(*m_Device);
            DeviceMatricesState::LoadUnitOrthographic(*m_Device);
            const VertexInputBindings* pass = material.SetPass(0, *GetGlobalShaderPassContext(), 0);
            // A fatal assertion returns from the test at once, so a null pass never reaches the
            // draw.
            ASSERT_NE(nullptr, pass);
            DrawLightQuad(*m_Device, camera, pass, rect, distance);
        }
        const std::vector<Pixel> pixels = ReadBackFrame(rect.width == 1.0f ? "LightQuadFull" : "LightQuadPart");
        int32_t wrong = 0;
        for (int32_t y = 0; y < m_Height; ++y)
            for (int32_t x = 0; x < m_Width; ++x)
            {
                // Pixel centres, where the rasteriser samples: column 0 of 64 has u = 0.5 / 64,
                // about 0.008.
                const float u = (float(x) + 0.5f) / float(m_Width), v = (float(y) + 0.5f) / float(m_Height);
                const bool inside = u > rect.x && u < rect.x + rect.width && v > rect.y && v < rect.y + rect.height;
                const Vector3f ray = camera.ViewportToCameraPoint(Vector3f(u, v, distance));
                const Pixel& pixel = At(pixels, x, y);
                for (int32_t c = 0; c < 3; ++c)
                {
                    // The shader's mapping in 8-bit units: a component of 0 gives 127.5 and one of
                    // 3 gives 223.1. It holds only for components within -4 .. 4, as the target
                    // clamps colours beyond them.
                    const float expected = inside ? (ray[c] + 4.0f) / 8.0f * 255.0f : 0.0f;
                    // Counts channels, not pixels, so one bad pixel can add three. Two steps of
                    // 255 are about 0.06 camera-space units.
                    wrong += std::fabs(float(pixel[size_t(c)]) - expected) > 2.0f;
                }
            }
        // Pixel (32, 40) lies inside both rectangles, so the message shows a drawn colour in
        // either case.
        EXPECT_EQ(0, wrong) << rect.x << " " << rect.y << " " << rect.width << " " << rect.height << ": centre " << int(At(pixels, 32, 40)[0])
                            << " " << int(At(pixels, 32, 40)[1]) << " " << int(At(pixels, 32, 40)[2]);
    }
}
} // namespace
} // namespace forwardlooptest
