// Realtime GI's drawing on the GLES device: a system's renderer drawn with its Meta pass over the
// left half of its lightmap rectangle gives albedo of exactly its colour there, dilated one texel
// and nothing beyond; emission drawn by the material's lightmap flags, zero with realtime
// lightmaps off; the default material's Meta pass for a material without one; and a six-pass
// skybox captured face by face into the environment cube.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <memory>

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/GI/RadiosityData.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GI/GITestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
using forwardlooptest::PassDescription;

// The lightmap coordinates as positions under the pass's 0..1 projection, in one flat colour.
const char kMetaSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\nuniform vec4 vorna_DynamicLightmapST;\n"
    "void main() { vec2 uv = in_TEXCOORD0 * vorna_DynamicLightmapST.xy + vorna_DynamicLightmapST.zw;\n"
    "  gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nout vec4 color;\n"
    "void main() { color = vec4(204.0, 102.0, 51.0, 255.0) / 255.0; }\n#endif\n";

// Skybox pass k: (k + 1) / 8 in red; pass 0 shows the sun's direction and colour instead, pass 1
// a ramp up the face.
const char kSkyboxSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nuniform vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\nout vec4 color;\n"
    "void main() { color = vec4(PASS_RED, 0.0, 0.0, 1.0);\n"
    "#if PASS == 0\n  color = vec4(-_WorldSpaceLightPos0.z, _LightColor0.x + 0.25, 0.0, 1.0);\n#endif\n"
    "#if PASS == 1\n  color = vec4(0.5, floor(gl_FragCoord.y) / 8.0, 0.0, 1.0);\n#endif\n"
    "}\n#endif\n";

class GIMetaPassGLESTest : public GLESContextTest, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        StartForwardLoop();
        m_Settings.emplace();
        m_Lightmaps = &m_Settings->lightmaps;
        m_Render = &m_Settings->render;
        m_Manager = std::make_unique<EnlightenRuntimeManager>();
        m_Manager->SetProcessorCount(2);
    }
    void TearDown() override
    {
        m_Manager.reset();
        m_Settings.reset();
        DestroySceneAndStop(m_Objects, m_Assets);
    }

    // One 64 x 64 system (32 x 32 albedo) whose one renderer is a unit quad placed over the left
    // half of its rectangle.
    MeshRenderer& MapSystemWithQuad(Material& material)
    {
        const Hash128 guid(0x5150, 1), data(0x5151, 2);
        EXPECT_TRUE(gitest::WriteSystemFiles(m_Folder.path, data, guid, 64));
        EnlightenSceneMapping& mapping = m_Lightmaps->GetGISceneData();
        EnlightenSystemInformation system;
        system.rendererSize = 1;
        system.inputSystemHash.hash = guid;
        system.radiositySystemHash.hash = data;
        mapping.m_Systems.push_back(system);
        EnlightenSystemAtlasInformation atlas;
        atlas.atlasSize = 64;
        atlas.atlasHash.hash = Hash128(0xA7, 5);
        mapping.m_SystemAtlases.push_back(atlas);
        MeshRenderer& quad = m_Scene.NewQuad(material, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
        EnlightenRendererInformation entry;
        entry.renderer = PPtr<Object>(&quad);
        entry.dynamicLightmapSTInSystem = Vector4f(0.5f, 1.0f, 0.0f, 0.0f);
        entry.instanceHash.hash = guid;
        mapping.m_Renderers.push_back(entry);
        mapping.RebuildSystemIndex();
        m_Manager->SyncSystems(m_Folder.path.c_str());
        m_Guid = guid;
        m_Data = m_Manager->GetDataStore().FindSystemData(data);
        return quad;
    }
    Material& NewMetaMaterial(uint32_t lightmapFlags)
    {
        Material& material = m_Scene.NewMaterial(m_Scene.NewShader({{kMetaSource, Lumisyn::kLightModeMeta, false}}), nullptr, Vector4f(1, 1, 1, 1));
        material.SetLightmapFlags(lightmapFlags);
        return material;
    }
    static uint32_t TexelOf(const uint8_t* data, int32_t x, int32_t y)
    {
        uint32_t texel;
        std::memcpy(&texel, data + (size_t(y) * 32 + size_t(x)) * 4, 4);
        return texel;
    }
    static bool IsZero(const uint8_t* data)
    {
        for (int32_t i = 0; i < 32 * 32 * 4; ++i)
            if (data[i] != 0)
                return false;
        return true;
    }

    gitest::TemporaryFolder m_Folder;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    forwardlooptest::ForwardLoopScene m_Scene{m_Objects, m_Assets};
    LightmapSettings* m_Lightmaps = nullptr;
    RenderSettings* m_Render = nullptr;
    std::optional<gitest::SettingsInContext> m_Settings;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
    Hash128 m_Guid;
    RadiosityData* m_Data = nullptr;
};

TEST_F(GIMetaPassGLESTest, TheMetaPassCoversTheLeftHalfOfTheRectangle)
{
    MapSystemWithQuad(NewMetaMaterial(1));
    ASSERT_NE(nullptr, m_Data);
    m_Lightmaps->GetGISettings().m_AlbedoBoost = 2.0f;
    ASSERT_TRUE(m_Manager->RebuildSystemMaterials(m_Guid));
    const uint8_t* albedo = m_Data->albedoTextureData;
    ASSERT_NE(nullptr, albedo);
    WriteFramePNG("GIMetaPassAlbedo", 32, 32, std::vector<uint8_t>(albedo, albedo + 32 * 32 * 4));
    const uint32_t colour = 204u | 102u << 8 | 51u << 16 | 255u << 24;
    for (int32_t y = 0; y < 32; ++y)
    {
        for (int32_t x = 0; x < 16; ++x)
            ASSERT_EQ(colour, TexelOf(albedo, x, y)) << x << ", " << y;
        // Half of the next texel is the dilated ring, then nothing.
        EXPECT_NE(0u, TexelOf(albedo, 16, y)) << y;
        for (int32_t x = 17; x < 32; ++x)
            ASSERT_EQ(0u, TexelOf(albedo, x, y)) << x << ", " << y;
    }
    // Realtime emissive (flags 1): the emission is drawn too.
    EXPECT_EQ(colour, TexelOf(m_Data->emissiveTextureData, 0, 0));
    EXPECT_EQ(0u, TexelOf(m_Data->emissiveTextureData, 20, 0));
    // The pass's globals as the emission draw left them, then an albedo draw's.
    auto global = [](const char* name) {
        const ShaderPropertySheet& sheet = GetGlobalShaderPassContext()->properties;
        const int32_t id = ShaderPropertyName::Find(name);
        const int32_t vector = sheet.FindIndex(kShaderPropVector, id);
        if (vector >= 0)
            return sheet.GetVector(vector);
        const int32_t scalar = sheet.FindIndex(kShaderPropFloat, id);
        return scalar >= 0 ? Vector4f(sheet.GetFloat(scalar), 0, 0, 0) : Vector4f(-1, -1, -1, -1);
    };
    EXPECT_EQ(Vector4f(0, 1, 0, 0), global("vorna_MetaVertexControl"));
    EXPECT_EQ(Vector4f(0, 1, 0, 0), global("vorna_MetaFragmentControl"));
    EXPECT_EQ(0.5f, global("vorna_OneOverOutputBoost").x);
    EXPECT_EQ(0.97f, global("vorna_MaxOutputValue").x);
    EXPECT_EQ(0.0f, global("vorna_UseLinearSpace").x);
    dynamic_array<MetaPassItem> none(kMemTempAlloc);
    std::vector<uint8_t> scratch(8 * 8 * 4);
    ASSERT_TRUE(RenderAlbedoMetaPass(8, 8, none, scratch.data(), 1, 1, kMetaAlbedo | kMetaVertexControl, 1, nullptr));
    EXPECT_EQ(Vector4f(1, 0, 0, 0), global("vorna_MetaVertexControl"));
    EXPECT_EQ(Vector4f(1, 0, 0, 0), global("vorna_MetaFragmentControl"));
    // The manager's frame: the rebuilt system is issued to the kit.
    m_Manager->Update();
    EXPECT_EQ(1, m_Manager->GetAlbedoUpdateCount());
}

TEST_F(GIMetaPassGLESTest, EmissionFollowsTheLightmapFlags)
{
    Material& material = NewMetaMaterial(1);
    MapSystemWithQuad(material);
    ASSERT_NE(nullptr, m_Data);
    struct Case
    {
        uint32_t flags;
        bool drawn;
    };
    // Baked only (2) and realtime but marked off (5) draw nothing with the realtime flag.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{5, false}, Case{0, false}, Case{3, true}})
    {
        material.SetLightmapFlags(c.flags);
        ASSERT_TRUE(m_Manager->RebuildSystemMaterials(m_Guid)) << c.flags;
        EXPECT_EQ(c.drawn, !IsZero(m_Data->emissiveTextureData)) << c.flags;
        EXPECT_FALSE(IsZero(m_Data->albedoTextureData)) << c.flags;
    }
    // Baked emission is drawn when asked for.
    material.SetLightmapFlags(2);
    dynamic_array<MetaPassItem> items(kMemTempAlloc);
    MetaPassItem item;
    item.instanceID = uint32_t(m_Lightmaps->GetGISceneData().m_Renderers[0].renderer.GetInstanceID());
    items.push_back(item);
    std::vector<uint8_t> out(32 * 32 * 4, 0);
    ASSERT_TRUE(RenderEmissionMetaPass(64, 64, items, out.data(), 1, 1, kMetaRealtimeEmission | kMetaBakedEmission, 1, nullptr));
    EXPECT_FALSE(IsZero(out.data()));
    // Realtime lightmaps off: the emission is zero whatever the material says.
    material.SetLightmapFlags(1);
    m_Lightmaps->GetGISettings().m_EnableRealtimeLightmaps = false;
    ASSERT_TRUE(m_Manager->RebuildSystemMaterials(m_Guid));
    EXPECT_TRUE(IsZero(m_Data->emissiveTextureData));
    // Without post-processing the drawn texels come as they are, in R, G, B, A order.
    std::vector<uint8_t> raw(64 * 64 * 4, 0);
    ASSERT_TRUE(RenderAlbedoMetaPass(64, 64, items, raw.data(), 1, 1, kMetaAlbedo, 0, nullptr));
    EXPECT_EQ(204, raw[0]);
    EXPECT_EQ(102, raw[1]);
    EXPECT_EQ(51, raw[2]);
    EXPECT_EQ(255, raw[3]);
}

TEST_F(GIMetaPassGLESTest, AMaterialWithoutAMetaPassDrawsWithTheDefaultOne)
{
    Material& plain = m_Scene.NewMaterial(m_Scene.NewShader({{forwardlooptest::kUnlitSource, Lumisyn::kLightModeAlways, false}}), nullptr,
                                          Vector4f(1, 1, 1, 1));
    MapSystemWithQuad(plain);
    ASSERT_NE(nullptr, m_Data);
    Material* fallback = Material::GetDefaultStandardMaterial();
    ASSERT_NE(nullptr, fallback);
    Shader* previous = fallback->GetShader();
    // Without a Meta pass anywhere: the console line, nothing drawn.
    if (FindMetaPass(fallback) < 0)
    {
        ASSERT_TRUE(m_Manager->RebuildSystemMaterials(m_Guid));
        EXPECT_TRUE(IsZero(m_Data->albedoTextureData));
    }
    fallback->SetShader(&m_Scene.NewShader({{kMetaSource, Lumisyn::kLightModeMeta, false}}));
    EXPECT_EQ(0, FindMetaPass(fallback));
    EXPECT_EQ(-1, FindMetaPass(&plain));
    const bool rebuilt = m_Manager->RebuildSystemMaterials(m_Guid);
    const uint32_t texel = TexelOf(m_Data->albedoTextureData, 3, 3);
    fallback->SetShader(previous);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(204u | 102u << 8 | 51u << 16 | 255u << 24, texel);
}

TEST_F(GIMetaPassGLESTest, ASixPassSkyboxIsCapturedFaceByFace)
{
    std::vector<PassDescription> passes;
    std::vector<std::string> sources;
    for (int32_t pass = 0; pass < 6; ++pass)
    {
        std::string source = kSkyboxSource;
        const std::string defines = "#define PASS " + std::to_string(pass) + "\n#define PASS_RED " + std::to_string(float(pass + 1) / 8.0f) + "\n";
        source.insert(source.find("#ifdef FRAGMENT\n") + 16, defines);
        sources.push_back(source);
    }
    for (const std::string& source : sources)
        passes.push_back(PassDescription{source.c_str(), Lumisyn::kLightModeAlways, false});
    for (PassDescription& pass : passes)
        pass.fullScreen = true;
    Material& skybox = m_Scene.NewMaterial(m_Scene.NewShader(passes), nullptr, Vector4f(1, 1, 1, 1));
    m_Render->SetAmbientMode(0);
    m_Render->SetAmbientIntensity(1.0f);
    m_Render->SetSkyboxMaterial(skybox.GetInstanceID());
    const int32_t r = 8;
    std::vector<float> buffer(size_t(6 * r * r * 4), -1.0f);
    RenderTexture* const active = RenderTexture::GetActive();
    ASSERT_TRUE(m_Manager->RenderEnvironment(r, buffer.data()));
    std::vector<uint8_t> strip;
    for (int32_t y = 0; y < r; ++y)
        for (int32_t face = 0; face < 6; ++face)
            for (int32_t x = 0; x < r; ++x)
                for (int32_t c = 0; c < 4; ++c)
                {
                    const float value = buffer[(size_t(face) * r * r + size_t(y) * r + size_t(x)) * 4 + size_t(c)];
                    strip.push_back(uint8_t(std::lround(std::fmin(1.0f, ShaderLinearToGamma(value)) * 255.0f)));
                }
    WriteFramePNG("GIEnvironmentFaces", 6 * r, r, strip);
    auto texel = [&](int32_t face, int32_t x, int32_t y) { return &buffer[(size_t(face) * r * r + size_t(y) * r + size_t(x)) * 4]; };
    // Faces +X, -X, +Y, -Y draw passes 2, 3, 4, 5, in gamma: (pass + 1) / 8, back in linear.
    const int32_t passOfFace[4] = {2, 3, 4, 5};
    for (int32_t face = 0; face < 4; ++face)
    {
        EXPECT_NEAR(ShaderGammaToLinear(float(passOfFace[face] + 1) / 8.0f), texel(face, 4, 4)[0], 0.01f) << face;
        EXPECT_EQ(0.0f, texel(face, 4, 4)[1]) << face;
        EXPECT_EQ(1.0f, texel(face, 4, 4)[3]) << face;
    }
    // +Z draws pass 0: the sun's direction (0, 0, -1) without a sun, and no light colour.
    EXPECT_NEAR(1.0f, texel(4, 4, 4)[0], 0.01f);
    EXPECT_NEAR(ShaderGammaToLinear(0.25f), texel(4, 4, 4)[1], 0.01f);
    // -Z draws pass 1: read bottom row first, flipped so the face's top row comes first.
    EXPECT_NEAR(ShaderGammaToLinear(0.5f), texel(5, 4, 4)[0], 0.01f);
    EXPECT_GT(texel(5, 4, 0)[1], texel(5, 4, 7)[1]);
    EXPECT_NEAR(ShaderGammaToLinear(7.0f / 8.0f), texel(5, 4, 0)[1], 0.01f);
    // The device's state comes back: the target bound before is bound again.
    EXPECT_EQ(active, RenderTexture::GetActive());
}
} // namespace
