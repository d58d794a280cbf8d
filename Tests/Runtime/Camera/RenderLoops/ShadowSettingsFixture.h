// Forward-loop GLES tests with shadows on: a build that has shadows (soft and local ones too),
// fresh graphics settings, and every quality level at soft shadows, distance 40, one cascade;
// the shadow scenes' caster cube and the check of the square shadow it leaves on a plane.
#pragma once

#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Utilities/Logging.h"

namespace forwardlooptest
{
// The vertex stage of shadow receivers: world position out for the shadow lookup.
#define SHADOW_RECEIVER_VERTEX                                                                                            \
    "#version 300 es\n"                                                                                                   \
    "#ifdef VERTEX\n"                                                                                                     \
    "in vec4 in_POSITION0;\nuniform mat4 vorna_ObjectToWorld;\nuniform mat4 vorna_MatrixVP;\nout vec4 worldPosition;\n" \
    "void main() { worldPosition = vorna_ObjectToWorld * in_POSITION0; gl_Position = vorna_MatrixVP * worldPosition; }\n" \
    "#endif\n"

// The vertex stage of world-space geometry that needs nothing but its position.
#define WORLD_GEOMETRY_VERTEX                                                                                             \
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nuniform mat4 vorna_ObjectToWorld;\nuniform mat4 vorna_MatrixVP;\n"     \
    "void main() { gl_Position = vorna_MatrixVP * (vorna_ObjectToWorld * in_POSITION0); }\n#endif\n"

// White where the map's depth comparison under "vorna_WorldToShadow0" passes, black where
// something nearer the light is.
inline constexpr char kShadowSamplingSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\n"
    "precision highp float;\nprecision highp sampler2DShadow;\nuniform sampler2DShadow _ShadowMapTexture;\n"
    "uniform mat4 vorna_WorldToShadow0;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { float lit = textureProj(_ShadowMapTexture, vorna_WorldToShadow0 * worldPosition);\n"
    "  color = vec4(lit, lit, lit, 1.0); }\n"
    "#endif\n";

// A shader whose only pass is a depth-only caster pass, found by its light-mode tag; the keyed
// source is its variant for the keywords.
inline Shader& NewShadowCasterShader(ForwardLoopScene& scene, int32_t queue = -1, const char* keyedSource = nullptr,
                                     const char* keywords = nullptr)
{
    static const char kCasterSource[] =
        WORLD_GEOMETRY_VERTEX
        "#ifdef FRAGMENT\n"
        "precision highp float;\nout vec4 color;\nvoid main() { color = vec4(0.0); }\n"
        "#endif\n";
    Shader& caster = scene.NewShader({{kCasterSource, Lumisyn::kLightModeShadowCaster, false, keyedSource, keywords}}, queue);
    Lumisyn::SubShader& sub = caster.GetRuntimeShader()->GetSubShader(0);
    sub.GetPass(0)->tags[kShaderTagLightMode] = ShaderTagMap::GetTagId("SHADOWCASTER");
    sub.shadowCasterPass = sub.FindShadowCasterPass();
    return caster;
}

// The name of the texture the camera's shadow-map cache holds for a light when the camera
// reaches an event ("none" without one), recorded by a command buffer added to the camera.
struct CachedShadowAtEvent
{
    static void Watch(Camera& camera, int32_t lightID, int32_t event)
    {
        CachedShadowAtEvent& seen = Seen();
        seen.camera = &camera;
        seen.lightID = lightID;
        seen.name = "none";
        RenderingCommandBuffer* buffer = new RenderingCommandBuffer();
        RenderingCommandWriter(*buffer).RunPluginCallback(&Record, 0);
        camera.GetCommandBuffers().Add(event, buffer);
        buffer->Release();
    }
    static const std::string& Name() { return Seen().name; }

private:
    static CachedShadowAtEvent& Seen()
    {
        static CachedShadowAtEvent s_Seen;
        return s_Seen;
    }
    static void Record(int32_t)
    {
        CachedShadowAtEvent& seen = Seen();
        const CachedShadowMap* cached = seen.camera->GetShadowMapCache().Find(seen.lightID);
        seen.name = cached != nullptr && cached->shadowMap != nullptr ? cached->shadowMap->GetName() : "none";
    }

    Camera* camera = nullptr;
    int32_t lightID = 0;
    std::string name = "none";
};

// Build settings of a build that has shadows (soft and local ones too), in place of the
// context's own for one case.
class ShadowBuildSettings
{
public:
    void Install()
    {
        m_Previous = GetManagerFromContext(kBuildSettingsSlot);
        m_Build = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Build->Reset();
        m_Build->m_HasShadows = m_Build->m_HasSoftShadows = m_Build->m_HasLocalLightShadows = true;
        SetManagerInContext(kBuildSettingsSlot, m_Build);
    }
    void Restore()
    {
        SetManagerInContext(kBuildSettingsSlot, m_Previous);
        DestroySingleObject(m_Build);
        m_Build = nullptr;
    }

private:
    BuildSettings* m_Build = nullptr;
    Object* m_Previous = nullptr;
};

class ShadowSettingsGLESTest : public ForwardLightsGLESTest
{
protected:
    void SetUp() override
    {
        ForwardLightsGLESTest::SetUp();
        SetShadowQuality(2, 40.0f, 1);
        m_Build.Install();
        m_PreviousGraphics = GetManagerFromContext(kGraphicsSettingsSlot);
        m_Graphics = static_cast<GraphicsSettings*>(Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Graphics->Reset();
        SetManagerInContext(kGraphicsSettingsSlot, m_Graphics);
        ClearLogMessageOnce();
    }
    void TearDown() override
    {
        SetManagerInContext(kGraphicsSettingsSlot, m_PreviousGraphics);
        m_Build.Restore();
        DestroySingleObject(m_Graphics);
        ForwardLightsGLESTest::TearDown();
    }

    Shader& NewCasterShader(int32_t queue = -1, const char* keyedSource = nullptr, const char* keywords = nullptr)
    {
        return NewShadowCasterShader(m_Scene, queue, keyedSource, keywords);
    }

    // A cube of half-size 0.3 around z 3 with only the caster pass; by default it only casts
    // (shadow-casting mode 3).
    MeshRenderer& AddCasterCube(uint32_t castingMode = 3)
    {
        MeshRenderer& cube = NewCube(NewMaterial(NewCasterShader(), nullptr, Vector4f(1, 1, 1, 1)), Vector3f(0.0f, 0.0f, 3.0f), 0.3f);
        cube.SetShadowCastingMode(castingMode);
        return cube;
    }

    // A light at the origin of range 20 with hard shadows; a spot light's cone is 120 degrees.
    Light& AddShadowedLight(int32_t type)
    {
        Light& light = AddLight(type, Vector3f(0.0f, 0.0f, 0.0f), ColorRGBAf(1, 1, 1, 1), 20.0f);
        SharedLightData& data = light.GetWritableLightData();
        data.m_Shadows.m_Type = 1;
        data.m_SpotAngle = 120.0f;
        light.RefreshLightData();
        return light;
    }

    // The caster's shadow covers `half` around the centre: inside black, outside white.
    void ExpectShadowSquare(const std::vector<Pixel>& pixels, float half, const std::string& what)
    {
        ASSERT_EQ(size_t(m_Width * m_Height), pixels.size()) << what;
        int32_t wrong = 0;
        for (int32_t y = 0; y < m_Height; ++y)
            for (int32_t x = 0; x < m_Width; ++x)
            {
                // Pixel centres in view units; a texel of margin around the edge.
                const float u = (float(x) + 0.5f) / float(m_Width) * 2.0f - 1.0f;
                const float v = (float(y) + 0.5f) / float(m_Height) * 2.0f - 1.0f;
                const float edge = std::max(std::fabs(u), std::fabs(v));
                if (std::fabs(edge - half) < 0.08f)
                    continue;
                const int32_t expected = edge < half ? 0 : 255;
                wrong += At(pixels, x, y)[0] != expected;
            }
        EXPECT_EQ(0, wrong) << what << ": centre " << int(At(pixels, 32, 32)[0]) << ", corner " << int(At(pixels, 2, 2)[0]);
    }

    ShadowBuildSettings m_Build;
    GraphicsSettings* m_Graphics = nullptr;
    Object* m_PreviousGraphics = nullptr;
};
} // namespace forwardlooptest
