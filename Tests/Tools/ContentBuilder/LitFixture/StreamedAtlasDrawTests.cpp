// The game's UI atlas, the build's streamed texture, as the player has it on OpenGLES 3: its
// pixels were read from the stream file beside the global managers' assets and uploaded through
// the asynchronous upload queue; the player keeps no copy of them, and the device texture, drawn
// one to one into a render texture and read back, holds the stream file's pixels texel for texel.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "Game/GameNames.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/Assets/GameAtlasContent.h"

namespace
{
// Compares two byte arrays, the atlas's range of its stream file and a read-back of its device
// texture, over one player that the suite starts once and stops at the end. The test finds the
// loaded atlas by name, checks its streaming record and loads that range from disk. It then draws
// the atlas through the scripting API into a target of the same size and reads that back. Both
// arrays hold four bytes per texel in the same row order, so one index addresses the same channel
// in each.
constexpr int32_t kSize = GameNames::Atlas::kTextureSize;

class StreamedAtlasDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, nullptr)) << "the content builder could not build the game's content";
        std::vector<uint8_t> frame;
        ASSERT_TRUE(s_Suite.RunFramesAndRead(2, frame));
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    // A fatal failure here makes the test framework skip the test's body, so no case runs against
    // a player that did not start.
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static Texture2D* FindAtlas()
    {
        // The search is by class, which is what makes the static_cast below valid; the name then
        // picks the atlas out of the loaded textures. With no match the caller's assertion on null
        // ends the test.
        dynamic_array<Object*> textures(kMemTempAlloc);
        Object::FindObjectsOfType(Texture2D::kClassID, textures, true);
        for (Object* texture : textures)
            if (std::strcmp(texture->GetName(), kGameAtlasTextureName) == 0)
                return static_cast<Texture2D*>(texture);
        return nullptr;
    }

    static inline litfixture::FixtureSuite s_Suite;
};

TEST_F(StreamedAtlasDraw, TheDevicesAtlasHoldsTheStreamFilesPixelsAndThePlayerKeepsNoCopy)
{
    Texture2D* atlas = FindAtlas();
    ASSERT_NE(nullptr, atlas);
    const StreamingInfo& stream = atlas->GetStreamData();
    ASSERT_FALSE(stream.path.empty());
    // Four bytes a texel and a single level: a side of 256 would need exactly 262144 bytes. The
    // buffers below take their size from this value, so it must hold before the copy into frame.
    ASSERT_EQ(uint32_t(kSize * kSize * 4), stream.size);
    EXPECT_TRUE(atlas->IsUploaded());
    EXPECT_EQ(nullptr, atlas->GetTextureData());
    std::vector<uint8_t> stored(stream.size);
    std::ifstream file(s_Suite.Folder() + "/" + stream.path.c_str(), std::ios::binary);
    file.seekg(std::streamoff(stream.offset));
    // A file that did not open, a failed seek or a range cut short all leave the stream in a
    // failed state, so this one check covers them.
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(stored.data()), std::streamsize(stored.size())));

    // Drawn one to one into a render texture with the unlit texture shader (no blending).
    namespace VE = VornaEngine;
    using VE::GL;
    Managed::Ref<VE::Shader> shader = VE::Shader::Find(System::String::New("Vorna/Unlit Texture").Get());
    ASSERT_TRUE(VE::Object::OperatorBool(shader.Get()));
    Managed::Ref<VE::Material> material = Managed::New<VE::Material>();
    material->ConstructWithShader(shader.Get());
    material->SetMainTexture(reinterpret_cast<VE::Texture*>(GetOrCreateScriptingWrapper(atlas)));
    Managed::Ref<VE::RenderTexture> target = Managed::New<VE::RenderTexture>();
    target->ConstructWithDepth(kSize, kSize, 0);
    // The target stays active until ReadPixels is done, as both the quad and the read-back go
    // through the active target.
    VE::RenderTexture::SetActive(target.Get());
    GL::PushMatrix();
    GL::LoadOrtho();
    ASSERT_TRUE(material->SetPass(0));
    GL::BeginPrimitives(GL::kQuads);
    // Under LoadOrtho the unit square fills the target, so each corner serves as both position and
    // texture coordinate. The corners go round the edge, as a quad needs.
    for (const std::array<float, 2>& corner : {std::array<float, 2>{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}})
    {
        GL::TexCoord2(corner[0], corner[1]);
        GL::Vertex3(corner[0], corner[1], 0.0f);
    }
    GL::End();
    GL::PopMatrix();
    Managed::Ref<VE::Texture2D> readBack = Managed::New<VE::Texture2D>();
    readBack->ConstructWithFormat(kSize, kSize, VE::Texture2D::kDefaultFormat, false);
    readBack->ReadPixels(VE::Rect{0.0f, 0.0f, float(kSize), float(kSize)}, 0, 0);
    VE::RenderTexture::SetActive(nullptr);
    target->Release();
    auto* read = static_cast<::Texture2D*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(readBack.Get())));
    ASSERT_NE(nullptr, read);
    std::vector<ColorRGBA32> texels(size_t(kSize) * kSize);
    ASSERT_TRUE(read->GetPixels32(0, texels.data(), int32_t(texels.size())));
    std::vector<uint8_t> frame(stored.size());
    std::memcpy(frame.data(), texels.data(), frame.size());
    EXPECT_TRUE(WriteFramePNG("StreamedUIAtlas", kSize, kSize, frame));

    size_t differing = 0;
    size_t painted = 0;
    for (size_t i = 0; i < stored.size(); i += 4)
    {
        painted += stored[i + 3] != 0 ? 1 : 0;
        // A difference of one passes as rounding: 128 against 127 matches, 126 does not. The break
        // counts a texel once however many channels differ.
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int32_t(stored[i + c]) - int32_t(frame[i + c])) > 1)
            {
                ++differing;
                break;
            }
    }
    // Guards against a blank atlas matching trivially: with a side of 256, more than 3276 texels
    // need a non-zero alpha.
    EXPECT_GT(painted, size_t(kSize) * kSize / 20) << "the atlas holds almost no sprites";
    EXPECT_EQ(0u, differing) << "texels of the device's atlas differ from the stream file's";
}
} // namespace
