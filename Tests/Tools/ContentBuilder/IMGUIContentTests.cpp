// The immediate-mode GUI on the built content (a suite with its own build and engine): the GUI
// shaders listed by name, the default skin at its built-in path, and on a real GLES device a
// style with a 2 x 2 background and borders drawn inside a group pushed at (8, 8, 32, 32) of a
// 64 x 64 target: exactly the group's pixels are covered, every other pixel keeps the clear colour.
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Platform/Shell/ShellGLES.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GLESTextureCodec.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ContentBuilder/IMGUIContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
constexpr int32_t kTargetSize = 64;

class IMGUIContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite()
    {
        BuiltContentTest::SetUpTestSuite();
        if (!s_EngineStarted)
            return;
        GetPersistentManager().SetPathRedirect("library/vorna default resources", (s_Folder + "/" + kBuiltinResourcesFile).c_str());
        ASSERT_TRUE(InitializeEngineGraphics());
    }
};

std::vector<uint8_t> ReadTarget()
{
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(drawn));
    std::vector<uint8_t> texels(size_t(kTargetSize) * kTargetSize * 4);
    glReadPixels(0, 0, kTargetSize, kTargetSize, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

TEST_F(IMGUIContentTest, TheGUIShadersAreListedByNameAndTheSkinSitsAtItsPath)
{
    ScriptMapper* mapper = GetScriptMapper();
    ASSERT_NE(nullptr, mapper);
    // By the stored names only: loading the shaders now would make their programs for the
    // recording device instead of the GLES one of the drawing test.
    std::set<std::string> listed;
    for (const auto& entry : mapper->GetObjectToName())
        listed.insert(entry.second.c_str());
    for (const char* name : {"Hidden/Internal-GUITexture", "Hidden/Internal-GUITextureClip", "Hidden/Internal-GUITextureBlit",
                             "Hidden/Internal-GUITextureClipText"})
        EXPECT_EQ(1u, listed.count(name)) << name;
    Object* skin = GetDefaultGUISkin();
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(GameBehaviour::kClassID, skin->GetClassID());
    EXPECT_EQ(skin, GetDefaultGUISkin());
}

TEST_F(IMGUIContentTest, OnGLESABorderedBackgroundInsideAGroupCoversExactlyTheGroup)
{
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    if (GetNativeTextureMap() == nullptr)
        CreateNativeTextureMap();
    InstallGLESTextureCodec();
    SetRenderingAPIFromShell(3);
    GfxDevice* gles = CreateBackendGfxDevice(kGfxRendererOpenGLES3x);
    SetRenderingAPIFromShell(0);
    ASSERT_NE(nullptr, gles);
    InstallGfxDevice(gles);
    DynamicVBO::BeginFrame();

    auto* target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    target->Reset();
    target->SetWidth(kTargetSize);
    target->SetHeight(kTargetSize);
    target->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0, 0));
    const float black[4] = {0, 0, 0, 1};
    gles->Clear(1, black, 1.0f, 0);

    Texture2D* background = NewTexture2D(kAwakeFromLoadCreatedByCode, kMemBaseObject);
    ASSERT_NE(nullptr, background);
    background->Allocate(2, 2, kTexFormatRGBA32, 0, 1, -1, nullptr);
    std::memset(const_cast<uint8_t*>(background->GetTextureData()->GetImagePixels(0)), 255, 16);
    background->UploadImageData();

    Material* clipMaterial = GetGUIClipMaterial();
    ASSERT_NE(nullptr, clipMaterial);
    ASSERT_NE(nullptr, clipMaterial->GetShader());
    EXPECT_TRUE(clipMaterial->GetShader()->IsSupported());
    GUIStyle style;
    style.m_Normal.background = background->GetInstanceID();
    style.m_Border = RectOffset{1, 1, 1, 1};
    GUIState& state = GetGUIState(0);
    InputEvent repaint(0);
    repaint.type = kInputEventRepaint;
    state.SetEvent(repaint);
    state.m_Color = ColorRGBAf(1, 1, 1, 1);
    state.m_BackgroundColor = ColorRGBAf(1, 1, 1, 1);
    state.m_Enabled = 1;
    InputEvent& event = state.GetEvent();
    state.m_Clip.BeginOnGUI(event);
    state.m_Clip.Push(event, Rectf(8, 8, 32, 32), Vector2f(0, 0), Vector2f(0, 0), false);
    // Far larger than the group on every side: only the clip texture keeps it inside.
    style.Draw(state, Rectf(-20, -20, 80, 80), GUIContent(), false, false, false, false);
    state.m_Clip.Pop(event);
    state.m_Clip.EndOnGUI(event);

    const std::vector<uint8_t> texels = ReadTarget();
    int32_t covered = 0, wrong = 0;
    for (int32_t y = 0; y < kTargetSize; ++y)
        for (int32_t x = 0; x < kTargetSize; ++x)
        {
            const uint8_t* texel = &texels[(size_t(y) * kTargetSize + size_t(x)) * 4];
            // The group in GUI space (y down) is rows 8 ... 39 from the top.
            const int32_t fromTop = kTargetSize - 1 - y;
            const bool inside = x >= 8 && x < 40 && fromTop >= 8 && fromTop < 40;
            const uint8_t expected = inside ? 255 : 0;
            if (texel[0] != expected || texel[1] != expected || texel[2] != expected)
            {
                if (++wrong <= 8)
                    ADD_FAILURE() << "pixel " << x << "," << fromTop << " from the top reads " << int(texel[0]);
            }
            covered += inside ? 1 : 0;
        }
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(32 * 32, covered);

    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    DestroySingleObject(target);
    DestroySingleObject(background);
    InstallGfxDevice(s_Device);
    VORNA_DELETE(gles, kMemGfxDevice);
}
}
