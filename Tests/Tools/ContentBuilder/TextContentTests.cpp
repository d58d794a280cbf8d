// The start scene's texts as the player loads them (a suite with its own build and engine): the
// sign's TextMesh with its mesh in the renderer and the SignText script, the title's GUIText in
// the GUI element registry under a main camera with a GUILayer; and on a real GLES device a
// GUIText in the built-in font drawn into a 64 x 64 target: anchored middle centre at (0.5, 0.5)
// the covered columns centre on the target, and a pixel offset of (10, 0) moves them exactly 10
// pixels right.
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <vector>

#include "Platform/Shell/ShellGLES.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIElementRegistry.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Fixtures/TextContent.h"

namespace
{
constexpr int32_t kTextTargetSize = 64;

class TextContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite()
    {
        StartGraphicsOnStartBuild();
        if (!s_EngineStarted || HasFatalFailure())
            return;
        LoadFirstScene();
    }
};

struct LogCaptureForText
{
    LogCaptureForText() { RegisterLogMessageCallback(&LogCaptureForText::Collect, this); }
    ~LogCaptureForText() { UnregisterLogMessageCallback(&LogCaptureForText::Collect, this); }
    static void Collect(const void* self, const char* message, const char*, LogType, bool)
    {
        const_cast<LogCaptureForText*>(static_cast<const LogCaptureForText*>(self))->lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

// The first and one past the last column with any light in the bound target; -1 when dark.
struct CoveredSpan
{
    int32_t first = -1;
    int32_t end = -1;
    int32_t firstRow = -1;
    int32_t endRow = -1;
};

CoveredSpan ReadCoveredSpan()
{
    // Read what the device draws into: its current draw framebuffer.
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(drawn));
    std::vector<uint8_t> texels(size_t(kTextTargetSize) * kTextTargetSize * 4);
    glReadPixels(0, 0, kTextTargetSize, kTextTargetSize, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    CoveredSpan span;
    for (int32_t y = 0; y < kTextTargetSize; ++y)
        for (int32_t x = 0; x < kTextTargetSize; ++x)
        {
            const uint8_t* texel = &texels[(size_t(y) * kTextTargetSize + size_t(x)) * 4];
            if (texel[0] < 64)
                continue;
            span.first = span.first < 0 ? x : std::min(span.first, x);
            span.end = std::max(span.end, x + 1);
            span.firstRow = span.firstRow < 0 ? y : std::min(span.firstRow, y);
            span.endRow = std::max(span.endRow, y + 1);
        }
    return span;
}
}

TEST_F(TextContentTest, TheSignsTextMeshFeedsItsRendererAndTheTitleIsListedUnderTheMainCamerasLayer)
{
    Transform* signTransform = FindGameObjectByPath(kSignName);
    ASSERT_NE(nullptr, signTransform);
    GameObject* sign = &signTransform->GetGameObject();
    auto* text = static_cast<TextMesh*>(sign->QueryComponentByClassID(TextMesh::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(sign->QueryComponentByClassID(MeshRenderer::kClassID));
    ASSERT_NE(nullptr, text);
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(kSignText, text->GetText());
    EXPECT_EQ(nullptr, text->m_Font.Get());
    ASSERT_NE(nullptr, text->GetFont());
    EXPECT_STREQ(kDefaultFontName, text->GetFont()->GetName());
    EXPECT_EQ(text->GetMesh()->GetInstanceID(), renderer->GetSharedMeshID());
    EXPECT_EQ(4u * 6u, text->GetMesh()->GetVertexCount());
    EXPECT_NE(nullptr, sign->QueryComponent<GameBehaviour>());

    Transform* titleTransform = FindGameObjectByPath(kTitleName);
    ASSERT_NE(nullptr, titleTransform);
    GameObject* title = &titleTransform->GetGameObject();
    auto* label = static_cast<GUIText*>(title->QueryComponentByClassID(GUIText::kClassID));
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(kTitleText, label->m_Text);
    Camera* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    auto* layer = static_cast<GUILayer*>(camera->GetGameObject().QueryComponentByClassID(GUILayer::kClassID));
    ASSERT_NE(nullptr, layer);
    layer->Render();
    EXPECT_EQ(1u, GetGUIElementRegistry()->GetElements().count(label->GetInstanceID()));
}

TEST_F(TextContentTest, OnGLESAGUITextCentresOnItsPointAndItsPixelOffsetMovesItsColumnsExactly)
{
    GfxDevice* gles = MakeShellGLESDevice();
    ASSERT_NE(nullptr, gles);
    InstallGfxDevice(gles);
    // Loaded by the file's own path with the GLES device current, so this copy's text shader makes
    // its programs for it.
    Font* font = Load<Font>(kBuiltinResourcesFile, kDefaultFontPathID);
    ASSERT_NE(nullptr, font);
    ASSERT_TRUE(font->ResetCachedTexture());
    Material* material = font->m_DefaultMaterial.Get();
    ASSERT_NE(nullptr, material);
    ASSERT_GT(material->GetPassCount(), 0);

    RenderSurfaceBase* target =
        gles->NewColorSurface(gles->NewTextureId(), kTextTargetSize, kTextTargetSize, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32,
                              RenderSurfaceFlags::None);
    RenderSurfaceSetup setup;
    std::memset(&setup, 0, sizeof(setup));
    setup.color[0] = target;
    setup.colorCount = 1;
    setup.cubemapFace = -1;
    setup.depthSlice = -1;
    gles->SetRenderTargets(setup);
    gles->SetViewport(GfxRectInt{0, 0, kTextTargetSize, kTextTargetSize});
    const float black[4] = {0, 0, 0, 1};

    GameObject* gameObject = CreateGameObject("Label");
    gameObject->GetTransform<Transform>()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    auto& label = *static_cast<GUIText*>(AddComponentByClassID(*gameObject, GUIText::kClassID));
    label.m_Text = "HH";
    label.m_Anchor = 4;
    label.SetFont(font->GetInstanceID());
    const Rectf cameraRect(0.0f, 0.0f, float(kTextTargetSize), float(kTextTargetSize));

    gles->Clear(GfxClearFlags::Color, black, 1.0f, 0);
    LogCaptureForText log;
    label.RenderGUIElement(cameraRect);
    for (const std::string& line : log.lines)
        ADD_FAILURE() << line;
    const CoveredSpan centred = ReadCoveredSpan();
    ASSERT_GE(centred.first, 0);
    EXPECT_NEAR(32.0f, float(centred.first + centred.end) / 2.0f, 2.0f) << centred.first << " " << centred.end;
    EXPECT_NEAR(32.0f, float(centred.firstRow + centred.endRow) / 2.0f, 4.0f) << centred.firstRow << " " << centred.endRow;

    label.m_PixelOffset = Vector2f(10.0f, 0.0f);
    gles->Clear(GfxClearFlags::Color, black, 1.0f, 0);
    label.RenderGUIElement(cameraRect);
    const CoveredSpan shifted = ReadCoveredSpan();
    EXPECT_EQ(centred.first + 10, shifted.first);
    EXPECT_EQ(centred.end + 10, shifted.end);
    EXPECT_EQ(centred.firstRow, shifted.firstRow);
    EXPECT_EQ(centred.endRow, shifted.endRow);

    DestroyObjectHighLevel(gameObject);
    GetGUIElementRegistry()->ApplyPending();
    gles->DeleteSurface(&target);
    // The text meshes cached for the label hold buffers of this device: they go while it is the
    // current one (freed through the recording device they corrupted its heap).
    FlushTextGeneratorCache();
    InstallGfxDevice(s_Device);
    EXPECT_TRUE(font->ResetCachedTexture());
    VORNA_DELETE(gles, kMemGfxDevice);
}
