// The depth-and-normals texture of the lit fixture's camera on a deferred path, read back against
// the one its forward frame draws through the graphics settings' depth-normals shader.
#pragma once

#include <cmath>

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureReadback.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePathTest.h"

namespace litfixturetest
{
// The camera's depth-and-normals texture as the frame's last camera event sees it published.
class DepthNormalsReadBack
{
public:
    // A frame of the camera asking for the texture, on its own path; the texture's texels (rows
    // from the bottom), empty when none was published.
    static std::vector<uint8_t> Draw(litfixture::InProcessPlayer& player, Camera& camera)
    {
        s_Texels.clear();
        camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
        RenderingCommandBuffer* buffer = new RenderingCommandBuffer();
        RenderingCommandWriter(*buffer).RunPluginCallback(&Read, 0);
        camera.GetCommandBuffers().Add(kCameraEventAfterEverything, buffer);
        buffer->Release();
        player.RunFrame();
        camera.GetCommandBuffers().RemoveAllForEvent(kCameraEventAfterEverything);
        camera.SetDepthTextureMode(0);
        return s_Texels;
    }

private:
    static void Read(int32_t)
    {
        const ShaderPropertySheet& globals = GetGlobalShaderPassContext()->properties;
        const TextureProperty* texture =
            globals.GetTextureAtOffset(globals.FindPropertyOffset(ShaderPropertyName::Find("_CameraDepthNormalsTexture")));
        if (texture == nullptr || texture->textureID == 0)
            return;
        const auto name = GLuint(uintptr_t(CurrentGfxDevice()->GetNativeTexturePointer(texture->textureID)));
        s_Texels = glestest::ReadTexture(name, kScreenSize, kScreenSize);
    }
    static inline std::vector<uint8_t> s_Texels;
};

// The texture's encoding of a world direction seen by the camera: the view-space normal (z
// towards the camera) stereographically, scaled into red and green.
inline Rgba EncodedViewNormal(const Camera& camera, const Vector3f& worldNormal)
{
    const Vector3f n = camera.GetWorldToCameraMatrix().MultiplyVector3(worldNormal);
    const auto channel = [&](float v) { return int32_t(std::lround((v / (n.z + 1.0f) / 3.5554f + 0.5f) * 255.0f)); };
    return {channel(n.x), channel(n.y), 0, 0};
}

// The linear depth over the far distance that blue and alpha hold.
inline float DecodedDepth(const Rgba& texel)
{
    return texel.b / 255.0f + texel.a / (255.0f * 255.0f);
}
// Where the depth-normals frame is read: a point of the floor and of the cube's front face, and
// the background, which keeps the texture's clear.
struct DepthNormalsPoint
{
    const char* what;
    int32_t x, y;
    Vector3f worldNormal;
    bool background;
};
inline const DepthNormalsPoint kDepthNormalsPoints[] = {
    {"floor", 10, 15, Vector3f(0, 1, 0), false},
    {"front face", 32, 25, Vector3f(0, 0, -1), false},
    {"background", 4, 60, Vector3f(0, 0, 0), true},
};

// The depth-normals texture of the camera on its path, read back against the one its forward
// frame draws through the graphics settings' depth-normals shader (both written as PNGs): each
// point's normal as the camera sees it, the background as cleared, and every pixel's normal and
// depth the forward texture's within a few steps.
inline void ExpectTheDepthNormalsTextureMatchesTheForwardOne(litfixture::InProcessPlayer& player, Camera& camera, const char* pathName)
{
    const int32_t path = camera.GetRenderingPath();
    camera.SetRenderingPath(Camera::kRenderingPathForward);
    const std::vector<uint8_t> forward = DepthNormalsReadBack::Draw(player, camera);
    camera.SetRenderingPath(path);
    const std::vector<uint8_t> drawn = DepthNormalsReadBack::Draw(player, camera);
    ASSERT_EQ(size_t(kScreenSize * kScreenSize * 4), forward.size()) << "the forward camera published no depth-normals texture";
    ASSERT_EQ(size_t(kScreenSize * kScreenSize * 4), drawn.size()) << pathName << " published no depth-normals texture";
    EXPECT_TRUE(WriteFramePNG("LitFixtureForwardDepthNormals", kScreenSize, kScreenSize, forward));
    EXPECT_TRUE(WriteFramePNG(std::string(pathName) + "DepthNormals", kScreenSize, kScreenSize, drawn));
    for (const DepthNormalsPoint& point : kDepthNormalsPoints)
        for (const std::vector<uint8_t>* texels : {&forward, &drawn})
        {
            const Rgba texel = PixelAt(*texels, point.x, point.y);
            const char* which = texels == &forward ? "forward" : pathName;
            if (point.background)
            {
                EXPECT_TRUE(Matches(Rgba{128, 128, 255, 255}, texel, 1)) << which << ": " << point.what;
                continue;
            }
            const Rgba normal = EncodedViewNormal(camera, point.worldNormal);
            EXPECT_TRUE(Matches(Rgba{normal.r, normal.g, 0, 0}, Rgba{texel.r, texel.g, 0, 0}, 3)) << which << ": " << point.what;
            EXPECT_GT(DecodedDepth(texel), 0.0f) << which << ": " << point.what;
            EXPECT_LT(DecodedDepth(texel), 0.5f) << which << ": " << point.what;
        }
    int32_t worstNormal = 0;
    float worstDepth = 0.0f;
    for (int32_t y = 0; y < kScreenSize; ++y)
        for (int32_t x = 0; x < kScreenSize; ++x)
        {
            const Rgba a = PixelAt(forward, x, y), b = PixelAt(drawn, x, y);
            worstNormal = std::max({worstNormal, std::abs(a.r - b.r), std::abs(a.g - b.g)});
            worstDepth = std::max(worstDepth, std::fabs(DecodedDepth(a) - DecodedDepth(b)));
        }
    EXPECT_LE(worstNormal, 4) << pathName;
    EXPECT_LE(worstDepth, 0.002f) << pathName;
}
} // namespace litfixturetest
