// Per-renderer built-in values reach every draw: two renderers sharing one material, each with its
// own value, drawn through the forward loop on the GLES device by a shader that shows the value as
// its colour, are each drawn with their own, whichever of the two is drawn first.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>

namespace forwardlooptest
{
namespace
{
// The uniform's name goes in twice, as the declaration and as the output colour, so the pixels
// show the value itself. The text is returned as a string of its own, and a caller that passes on
// its c_str() must keep that string alive meanwhile.
std::string ValueColorSource(const char* uniform)
{
    char source[1024];
    std::snprintf(source, sizeof(source),
                  "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
                  "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
                  "#ifdef FRAGMENT\nprecision highp float;\nuniform vec4 %s;\nout vec4 color;\n"
                  "void main() { color = %s; }\n#endif\n",
                  uniform, uniform);
    return source;
}

// The first argument of SetLightmapIndex tells the two setters apart: 0 here for baked, 1 for
// realtime.
void SetBakedScaleOffset(MeshRenderer& renderer, const Vector4f& value)
{
    renderer.SetLightmapIndex(0, 0);
    renderer.m_RenderData.lightmapScaleOffset = value;
}

void SetRealtimeScaleOffset(MeshRenderer& renderer, const Vector4f& value)
{
    renderer.SetLightmapIndex(1, 0);
    renderer.m_RenderData.realtimeLightmapScaleOffset = value;
}

// The name becomes part of the test's name and of the saved frame's name, so it must be unique and
// made of letters and digits, as GoogleTest requires of parameter names.
struct PerRendererCase
{
    const char* name;
    const char* uniform;
    void (*set)(MeshRenderer&, const Vector4f&);
};

const PerRendererCase kPerRendererCases[] = {
    {"BakedLightmapST", "vorna_LightmapST", &SetBakedScaleOffset},
    {"RealtimeLightmapST", "vorna_DynamicLightmapST", &SetRealtimeScaleOffset},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PerRendererCase; without it a failing case is printed as raw bytes.
void PrintTo(const PerRendererCase& c, std::ostream* out)
{
    *out << c.name;
}

// One step of tolerance per channel covers rounding: 0.5 is 127.5 in bytes and may be stored as
// 127 or 128, while 0.2 is 51 and accepts 50 to 52.
bool NearValue(const Pixel& pixel, const Vector4f& value)
{
    const float v[4] = {value.x, value.y, value.z, value.w};
    for (int32_t c = 0; c < 4; ++c)
        if (std::abs(int32_t(pixel[size_t(c)]) - int32_t(std::lround(v[c] * 255.0f))) > 1)
            return false;
    return true;
}

std::string Describe(const Pixel& pixel)
{
    return std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2]) + " " +
           std::to_string(pixel[3]);
}

// A case of the table, with either renderer nearer the camera (so either one is drawn first).
class PerRendererValueGLESTest : public ForwardLoopGLESTest,
                                 public testing::WithParamInterface<std::tuple<PerRendererCase, bool>>
{
};

TEST_P(PerRendererValueGLESTest, RenderersSharingAMaterialAreEachDrawnWithTheirOwnValue)
{
    const PerRendererCase& c = std::get<0>(GetParam());
    const bool leftNearer = std::get<1>(GetParam());
    // The eight channel values all differ, so swapped renderers, swapped channels or one value
    // used for both quads show up in the pixels.
    const Vector4f kLeft(0.2f, 0.4f, 0.6f, 0.8f);
    const Vector4f kRight(0.9f, 0.7f, 0.5f, 0.3f);
    const std::string source = ValueColorSource(c.uniform);
    Shader& shader = NewShader({{source.c_str(), Lumisyn::kLightModeAlways, false}});
    Material& material = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    // The quads split the 64-pixel frame at its middle without overlapping, so the depths 4 and 6
    // change only which is nearer, not what is visible. Columns 16 and 48 are the middles of the
    // halves.
    MeshRenderer& left = NewQuad(material, -1.0f, -1.0f, 0.0f, 1.0f, leftNearer ? 4.0f : 6.0f);
    MeshRenderer& right = NewQuad(material, 0.0f, -1.0f, 1.0f, 1.0f, leftNearer ? 6.0f : 4.0f);
    c.set(left, kLeft);
    c.set(right, kRight);
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::string frame = std::string("PerDraw") + c.name + (leftNearer ? "LeftFirst" : "RightFirst");
    const std::vector<Pixel> pixels = ReadBackFrame(frame.c_str());
    EXPECT_TRUE(NearValue(At(pixels, 16, 32), kLeft)) << Describe(At(pixels, 16, 32));
    EXPECT_TRUE(NearValue(At(pixels, 48, 32), kRight)) << Describe(At(pixels, 48, 32));
}

// Two table rows times two depth orders make four tests, with names such as
// "BakedLightmapSTLeftFirst".
INSTANTIATE_TEST_SUITE_P(PerRendererValues, PerRendererValueGLESTest,
                         testing::Combine(testing::ValuesIn(kPerRendererCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<PerRendererCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "LeftFirst" : "RightFirst");
                         });
} // namespace
} // namespace forwardlooptest
