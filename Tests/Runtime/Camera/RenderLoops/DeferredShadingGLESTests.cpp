// Deferred shading on the GLES device, with the path forced on: an object's DEFERRED pass fills
// the four targets of the geometry buffer, each light multiplies its colour into the lighting
// target, and the final pass composes that target over the camera's background.
#include "Tests/Runtime/Camera/RenderLoops/DeferredPathFixture.h"

#include <string>

#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Tests/Runtime/Camera/RenderLoops/ReflectionProbeFixture.h"

#include <cstring>

namespace forwardlooptest
{
namespace
{
const char kGBufferSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\n"
    "layout(location = 0) out vec4 rt0;\nlayout(location = 1) out vec4 rt1;\n"
    "layout(location = 2) out vec4 rt2;\nlayout(location = 3) out vec4 rt3;\n"
    "void main() { rt0 = vec4(1.0, 0.0, 0.0, 1.0); rt1 = vec4(0.0, 1.0, 0.0, 1.0);\n"
    "  rt2 = vec4(0.0, 0.0, 1.0, 1.0); rt3 = vec4(0.8, 0.6, 1.0, 1.0); }\n#endif\n";
// The lighting target over the background by its coverage.
const char kFinalSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nuniform sampler2D _LightBuffer;\nout vec4 color;\n"
    "void main() { color = texture(_LightBuffer, gl_FragCoord.xy / 64.0); }\n#endif\n";

class DeferredShadingGLESTest : public DeferredPathGLESTest
{
protected:
    void SetUp() override
    {
        DeferredPathGLESTest::SetUp();
        // No device of this system reports the path: the tests force it.
        m_Device->GetMutableCapabilities().supportsDeferredShading = true;
        PassDescription light{kDeferredLightColorSource, Lumisyn::kLightModeAlways, false};
        light.fullScreen = true;
        light.multiply = true;
        PassDescription final{kFinalSource, Lumisyn::kLightModeAlways, true};
        final.fullScreen = true;
        m_Graphics->m_Deferred.m_Shader = PPtr<Object>(&NewShader({light, final}));
    }
};

TEST_F(DeferredShadingGLESTest, TheDeferredPassFillsFourTargetsAndTheLightsMultiplyTheLightingTarget)
{
    EXPECT_EQ(8, m_Device->GetCapabilities().maxColorRenderTargets);
    EXPECT_TRUE(m_Device->GetCapabilities().renderTextureFormatSupported[int32_t(GfxRenderTextureFormat::ARGB2101010)]);
    NewQuad(NewMaterial(NewShader({{kGBufferSource, Lumisyn::kLightModeDeferred, false}}), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f,
            1.0f, 1.0f, 5.0f);
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredShading);
    ASSERT_EQ(Camera::kRenderingPathDeferredShading, camera.GetRenderingPath());
    KeepBuiltinTexturesAt(camera, kCameraEventAfterGBuffer);
    RenderCamera(camera);
    const Pixel expected[4] = {Pixel{255, 0, 0, 255}, Pixel{0, 255, 0, 255}, Pixel{0, 0, 255, 255}, Pixel{204, 153, 255, 255}};
    const char* names[4] = {"DeferredGBuffer0", "DeferredGBuffer1", "DeferredGBuffer2", "DeferredGBuffer3"};
    for (int32_t i = 0; i < 4; ++i)
    {
        ASSERT_NE(nullptr, s_Kept[kBuiltinGBuffer0 + i]) << i;
        EXPECT_EQ(std::string("Deferred GBuffer"), s_Kept[kBuiltinGBuffer0 + i]->GetName()) << i;
        const std::vector<Pixel> target = ReadBackFrame(names[i], s_Kept[kBuiltinGBuffer0 + i]);
        EXPECT_TRUE(NearRGB(At(target, 32, 32), expected[i][0], expected[i][1], expected[i][2])) << i << ": " << Describe(At(target, 32, 32));
        EXPECT_TRUE(NearRGB(At(target, 2, 2), 0, 0, 0)) << i << ": " << Describe(At(target, 2, 2));
    }
    EXPECT_EQ(int32_t(GfxRenderTextureFormat::ARGB2101010), s_Kept[kBuiltinGBuffer0 + 2]->GetColorFormat());
    EXPECT_EQ(int32_t(GfxRenderTextureFormat::ARGB2101010), s_Kept[kBuiltinGBuffer0 + 3]->GetColorFormat());
    // The final pass's shader tests the stencil against the drawn-object bit.
    const ShaderPropertySheet& globals = GetGlobalShaderPassContext()->properties;
    const int32_t stencilIndex = globals.FindIndex(kShaderPropFloat, ShaderPropertyName::Find("_StencilNonBackground"));
    ASSERT_GE(stencilIndex, 0);
    EXPECT_EQ(128.0f, globals.GetFloat(stencilIndex));
    std::vector<Pixel> pixels = ReadBackFrame("DeferredShadingNoLights");
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), 204, 153, 255)) << Describe(At(pixels, 32, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 2, 2), 51, 102, 153)) << Describe(At(pixels, 2, 2));

    AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    RenderCamera(camera);
    pixels = ReadBackFrame("DeferredShadingOneLight");
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), 204, 77, 64)) << Describe(At(pixels, 32, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 2, 2), 51, 102, 153)) << Describe(At(pixels, 2, 2));
    camera.GetCommandBuffers().RemoveAll();
}

// With HDR the lighting target is the camera's own: the pool gives three targets, the lights
// multiply the camera target where the stencil marks the quad, no final pass runs (the background
// keeps the clear colour), and the depth texture a camera asks for is a copy of the depth buffer.
// HDR with the path is forced like the path.
TEST_F(DeferredShadingGLESTest, WithHDRTheLightsDrawIntoTheCameraTargetWithoutAFinalPass)
{
    m_Device->GetMutableCapabilities().supportsHDRWithDeferredShading = true;
    NewQuad(NewMaterial(NewShader({{kGBufferSource, Lumisyn::kLightModeDeferred, false}}), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f,
            1.0f, 1.0f, 5.0f);
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredShading);
    camera.SetHDR(true);
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth);
    KeepBuiltinTexturesAt(camera, kCameraEventAfterForwardAlpha);
    AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    RenderCamera(camera);
    ASSERT_TRUE(camera.GetUsingHDR());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NE(nullptr, s_Kept[kBuiltinGBuffer0 + i]) << i;
    EXPECT_EQ(nullptr, s_Kept[kBuiltinGBuffer0 + 3]);
    ASSERT_NE(nullptr, s_Kept[kBuiltinDeferredDepth]);
    EXPECT_EQ(std::string("Deferred Depth"), s_Kept[kBuiltinDeferredDepth]->GetName());
    const std::vector<Pixel> pixels = ReadBackFrame("DeferredShadingHDROneLight");
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), 204, 77, 64)) << Describe(At(pixels, 32, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 2, 2), 51, 102, 153)) << Describe(At(pixels, 2, 2));
    camera.GetCommandBuffers().RemoveAll();
}

// A point light's volume (a cube around the unit sphere standing in for the built-in spheres)
// lights the geometry buffer's quad inside its outline only.
TEST_F(DeferredShadingGLESTest, APointLightLightsInsideItsVolumeOnly)
{
    NewQuad(NewMaterial(NewShader({{kGBufferSource, Lumisyn::kLightModeDeferred, false}}), nullptr, Vector4f(1, 1, 1, 1)), -3.0f, -1.0f,
            3.0f, 1.0f, 5.0f);
    UseCubeLightVolumes();
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredShading);
    AddLight(kLightPoint, Vector3f(1.0f, 0.0f, 4.5f), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), 0.6f);
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("DeferredShadingPointLight");
    EXPECT_TRUE(NearRGB(At(pixels, 44, 32), 204, 77, 64)) << Describe(At(pixels, 44, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 20, 32), 204, 153, 255)) << Describe(At(pixels, 20, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 2, 2), 51, 102, 153)) << Describe(At(pixels, 2, 2));
}

// An object whose shader has no DEFERRED pass stays out of the geometry buffer and is drawn by
// the forward loop after the path, over the composed image.
TEST_F(DeferredShadingGLESTest, AnObjectWithoutADeferredPassIsDrawnForwardAfterThePath)
{
    NewQuad(NewMaterial(NewShader({{kGBufferSource, Lumisyn::kLightModeDeferred, false}}), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f,
            1.0f, 1.0f, 5.0f);
    Texture2D& white = NewTexture(1, 1, {Pixel{255, 255, 255, 255}});
    NewQuad(NewMaterial(NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}}), &white, Vector4f(0, 1, 0, 1)), -0.5f, 1.2f, 0.5f,
            1.6f, 5.0f);
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredShading);
    KeepBuiltinTexturesAt(camera, kCameraEventAfterGBuffer);
    RenderCamera(camera);
    ASSERT_NE(nullptr, s_Kept[kBuiltinGBuffer0]);
    const std::vector<Pixel> gbuffer = ReadBackFrame("DeferredShadingLeftoverGBuffer0", s_Kept[kBuiltinGBuffer0]);
    EXPECT_TRUE(NearRGB(At(gbuffer, 32, 47), 0, 0, 0)) << Describe(At(gbuffer, 32, 47));
    const std::vector<Pixel> pixels = ReadBackFrame("DeferredShadingLeftover");
    EXPECT_TRUE(NearRGB(At(pixels, 32, 47), 0, 255, 0)) << Describe(At(pixels, 32, 47));
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), 204, 153, 255)) << Describe(At(pixels, 32, 32));
    camera.GetCommandBuffers().RemoveAll();
}

// What the probe shades with: its cube in the +X direction.
const char kProbeCubeSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nuniform samplerCube vorna_SpecCube0;\nout vec4 color;\n"
    "void main() { color = vec4(textureLod(vorna_SpecCube0, vec3(1.0, 0.0, 0.0), 0.0).rgb, 1.0); }\n#endif\n";
// The reflections buffer multiplied into the lighting target.
const char kCompositeSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nuniform sampler2D _CameraReflectionsTexture;\nout vec4 color;\n"
    "void main() { color = texture(_CameraReflectionsTexture, gl_FragCoord.xy / 64.0); }\n#endif\n";

// A probe's box reaches into a wide quad of the geometry buffer: the box is marked in the stencil
// where the quad lies inside it and the probe's red cube is written there only (the buffer is
// cleared elsewhere, no default reflection being set); the composite multiplies the lighting
// target by the buffer, so the final pass shows the quad red inside the box and, where the
// buffer's coverage is 0, the background elsewhere.
TEST_F(DeferredShadingGLESTest, AProbeBoxWritesItsReflectionOnlyWhereTheSceneLiesInsideIt)
{
    NewQuad(NewMaterial(NewShader({{kGBufferSource, Lumisyn::kLightModeDeferred, false}}), nullptr, Vector4f(1, 1, 1, 1)), -3.0f, -2.0f,
            3.0f, 2.0f, 5.0f);
    PassDescription probePass{kProbeCubeSource, Lumisyn::kLightModeAlways, false};
    probePass.fullScreen = true;
    PassDescription composite{kCompositeSource, Lumisyn::kLightModeAlways, false};
    composite.fullScreen = true;
    composite.multiply = true;
    m_Graphics->m_DeferredReflections.m_Shader = PPtr<Object>(&NewShader({probePass, composite}));
    PassDescription mark{kDeferredLightColorSource, Lumisyn::kLightModeAlways, false};
    DestroySingleObject(Material::GetStencilWriteMaterial());
    m_Mapper->AddShader(&NewShader({mark}), "Hidden/Internal-StencilWrite");
    m_Assets.push_back(Material::GetStencilWriteMaterial());
    MeshRenderer& box = NewCube(NewMaterial(NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}}), nullptr, Vector4f(1, 1, 1, 1)),
                                Vector3f(0, 0, 0), 0.5f);
    box.GetTransform()->SetPosition(Vector3f(0, 0, -100));
    SetDeferredLightVolumeMesh("Cube.fbx", dynamic_cast<Mesh*>(Object::IDToPointer(box.GetSharedMeshID())));

    Cubemap* red = static_cast<Cubemap*>(Object::Produce(Cubemap::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(red);
    red->Reset();
    red->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    ASSERT_TRUE(red->Allocate(1, 1, kTexFormatRGBA32, 0, Cubemap::kFaceCount, 1, nullptr));
    const uint8_t colour[4] = {255, 0, 0, 255};
    for (int32_t face = 0; face < Cubemap::kFaceCount; ++face)
        std::memcpy(const_cast<uint8_t*>(red->GetTextureData()->GetImagePixels(face)), colour, 4);
    red->UploadImageData();
    probetest::ProbeRecordsForTests probes;
    ReflectionProbe& probe = probes.Add(Vector3f(1.5f, 0.0f, 5.0f), Vector3f(2.0f, 2.0f, 2.0f));
    probe.m_BakedTexture = red->GetInstanceID();
    probe.m_BlendDistance = 0.0f;

    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredShading);
    KeepBuiltinTexturesAt(camera, kCameraEventAfterReflections);
    RenderCamera(camera);
    ASSERT_NE(nullptr, s_Kept[14]);
    EXPECT_EQ(std::string("Deferred Reflections"), s_Kept[14]->GetName());
    const std::vector<Pixel> reflections = ReadBackFrame("DeferredReflectionsProbeBox", s_Kept[14]);
    // The quad spans x 5..59 and y 10..54 on screen; the box's part of it x 38..59, y 21..43.
    struct Probe
    {
        int32_t x, y;
        bool inside;
    };
    for (const Probe& p : {Probe{48, 32, true}, Probe{40, 24, true}, Probe{56, 40, true}, Probe{20, 32, false}, Probe{48, 14, false},
                           Probe{48, 50, false}, Probe{2, 2, false}})
        EXPECT_TRUE(NearRGB(At(reflections, p.x, p.y), p.inside ? 255 : 0, 0, 0)) << p.x << " " << p.y << ": " << Describe(At(reflections, p.x, p.y));
    const std::vector<Pixel> frame = ReadBackFrame("DeferredReflectionsComposite");
    EXPECT_TRUE(NearRGB(At(frame, 48, 32), 204, 0, 0)) << Describe(At(frame, 48, 32));
    EXPECT_TRUE(NearRGB(At(frame, 20, 32), 51, 102, 153)) << Describe(At(frame, 20, 32));
    EXPECT_TRUE(NearRGB(At(frame, 2, 2), 51, 102, 153)) << Describe(At(frame, 2, 2));
    camera.GetCommandBuffers().RemoveAll();
    SetDeferredLightVolumeMesh("Cube.fbx", nullptr);
}

TEST(DeferredShadingJobsTest, TheGeometryPassSplitsIntoJobsOfAtLeast128Items)
{
    struct Case
    {
        uint32_t count, jobs;
        std::vector<uint32_t> sizes;
    };
    const Case cases[] = {{300, 4, {128, 128, 44}}, {0, 4, {0}}, {1000, 4, {251, 251, 251, 247}}, {300, 1, {300}}};
    for (const Case& c : cases)
    {
        dynamic_array<DeferredJobSlice> slices(kMemTempAlloc);
        SplitDeferredGBufferJobs(c.count, c.jobs, slices);
        ASSERT_EQ(c.sizes.size(), slices.size()) << c.count << " " << c.jobs;
        uint32_t first = 0;
        for (size_t i = 0; i < slices.size(); ++i)
        {
            EXPECT_EQ(first, slices[i].first);
            EXPECT_EQ(c.sizes[i], slices[i].end - slices[i].first) << c.count << " job " << i;
            first = slices[i].end;
        }
    }
}
} // namespace
} // namespace forwardlooptest
