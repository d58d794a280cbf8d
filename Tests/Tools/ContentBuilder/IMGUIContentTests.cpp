// The immediate-mode GUI on the built content (a suite with its own build and engine): the GUI
// shaders listed by name, the default skin at its built-in path with its twenty styles over the
// drawn skin images and the built-in font, and on a real GLES device a
// style with a 2 x 2 background and borders drawn inside a group pushed at (8, 8, 32, 32) of a
// 64 x 64 target: exactly the group's pixels are covered, every other pixel keeps the clear colour;
// and script GUI code drawing a button and a toggle that answer a scripted click, the toggle's
// "on" background showing only once it is on.
#include "Platform/ManagedRuntime/ManagedHeap.h"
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
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Misc/GUIOwnerState.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISettings.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIStyleState.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/ContentBuilder/Assets/IMGUIContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"

namespace
{
constexpr int32_t kTargetSize = 64;

// A GLES device drawing into a cleared 64 x 64 render texture, and the recording device back
// afterwards. One serves the whole suite: shader programs and GUI materials made for one GLES
// device do not carry over to a second one.
class GLESGUITarget
{
public:
    // The device to put back afterwards.
    bool Start(GfxDevice* restore)
    {
        m_Previous = restore;
        m_Device = MakeShellGLESDevice();
        if (m_Device == nullptr)
            return false;
        InstallGfxDevice(m_Device);
        DynamicVBO::BeginFrame();
        m_Target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Target->Reset();
        m_Target->SetWidth(kTargetSize);
        m_Target->SetHeight(kTargetSize);
        m_Target->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        if (!RenderTexture::SetActive(m_Target, 0, -1, 0, 0))
            return false;
        Clear();
        return true;
    }
    // A new frame: the dynamic buffers start over and the target is black again.
    void Clear()
    {
        DynamicVBO::BeginFrame();
        const float black[4] = {0, 0, 0, 1};

        m_Device->Clear(GfxClearFlags::Color, black, 1.0f, 0);
    }
    Texture2D* MakeWhiteTexture()
    {
        Texture2D* texture = NewTexture2D(kAwakeFromLoadCreatedByCode, kMemBaseObject);
        texture->Allocate(2, 2, kTexFormatRGBA32, 0, 1, -1, nullptr);
        std::memset(const_cast<uint8_t*>(texture->GetTextureData()->GetImagePixels(0)), 255, 16);
        texture->UploadImageData();
        m_Textures.push_back(texture);
        return texture;
    }
    ~GLESGUITarget()
    {
        if (m_Device == nullptr)
            return;
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        if (m_Target != nullptr)
            DestroySingleObject(m_Target);
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
        InstallGfxDevice(m_Previous);
        VORNA_DELETE(m_Device, kMemGfxDevice);
    }

private:
    GfxDevice* m_Device = nullptr;
    GfxDevice* m_Previous = nullptr;
    RenderTexture* m_Target = nullptr;
    std::vector<Texture2D*> m_Textures;
};

class IMGUIContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartGraphicsOnStartBuild(); }
    static void TearDownTestSuite()
    {
        delete s_GLES;
        s_GLES = nullptr;
        BuiltContentTest::TearDownTestSuite();
    }
    // The suite's GLES target, started on first use and cleared for each test; null when it cannot start.
    static GLESGUITarget* GLES()
    {
        if (s_GLES == nullptr)
        {
            s_GLES = new GLESGUITarget;
            if (!s_GLES->Start(s_Device))
                return nullptr;
        }
        s_GLES->Clear();
        return s_GLES;
    }
    static inline GLESGUITarget* s_GLES = nullptr;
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

// Pixels that are not white inside one of the rectangles (GUI space, y down) or not black
// outside them; the first few are reported.
int32_t CountWrongPixels(const std::vector<Rectf>& white)
{
    const std::vector<uint8_t> texels = ReadTarget();
    int32_t wrong = 0;
    for (int32_t y = 0; y < kTargetSize; ++y)
        for (int32_t x = 0; x < kTargetSize; ++x)
        {
            const uint8_t* texel = &texels[(size_t(y) * kTargetSize + size_t(x)) * 4];
            const int32_t fromTop = kTargetSize - 1 - y;
            bool inside = false;
            for (const Rectf& r : white)
                inside = inside || (float(x) >= r.x && float(x) < r.x + r.width && float(fromTop) >= r.y && float(fromTop) < r.y + r.height);
            const uint8_t expected = inside ? 255 : 0;
            if (texel[0] != expected || texel[1] != expected || texel[2] != expected)
            {
                if (++wrong <= 8)
                    ADD_FAILURE() << "pixel " << x << "," << fromTop << " from the top reads " << int(texel[0]);
            }
        }
    return wrong;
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

TEST_F(IMGUIContentTest, TheDefaultSkinHoldsItsTwentyStylesOverTheDrawnImagesAndTheBuiltInFont)
{
    auto* native = static_cast<GameBehaviour*>(GetDefaultGUISkin());
    ASSERT_NE(nullptr, native);
    auto* skin = Managed::Cast<VornaEngine::GUISkin>(static_cast<System::Object*>(native->GetInstance()));
    ASSERT_NE(nullptr, skin) << "the skin object runs the managed GUISkin";
    EXPECT_EQ(skin, VornaEngine::GUIUtility::DefaultSkinForMode()) << "no plain stand-in skin";
    // Every slot holds a style named as its slot, found again by that name.
    std::vector<std::string> names;
#define IMGUICONTENTTEST_SLOT(Member, Name)                                                       \
    ASSERT_NE(nullptr, skin->Get##Member()) << Name;                                            \
    names.push_back(static_cast<const GUIStyle*>(skin->Get##Member()->GetNativePtr())->m_Name.c_str()); \
    EXPECT_EQ(Name, names.back());                                                              \
    EXPECT_EQ(skin->Get##Member(), skin->FindStyle(System::String::New(Name).Get()));
    GUISKIN_SLOTS(IMGUICONTENTTEST_SLOT)
#undef IMGUICONTENTTEST_SLOT
    EXPECT_EQ(20u, names.size());

    // The button's states show the drawn images; the arrow buttons and the scroll view draw nothing.
    const auto& button = *static_cast<const GUIStyle*>(skin->GetButton()->GetNativePtr());
    const struct
    {
        int32_t background;
        const char* image;
    } kStates[] = {{button.m_Normal.background, "GameSkin/button.png"},
                   {button.m_Hover.background, "GameSkin/button hover.png"},
                   {button.m_Active.background, "GameSkin/button active.png"},
                   {button.m_OnNormal.background, "GameSkin/button on.png"},
                   {button.m_OnHover.background, "GameSkin/button on hover.png"}};
    for (const auto& state : kStates)
    {
        Texture2D* image = PPtr<Texture2D>(state.background).Get();
        ASSERT_NE(nullptr, image) << state.image;
        EXPECT_STREQ(state.image, image->GetName());
        EXPECT_EQ(image, GetBuiltinResourceManager().GetResource(Texture2D::kClassID, state.image));
    }
    EXPECT_EQ(0, static_cast<const GUIStyle*>(skin->GetVerticalScrollbarUpButton()->GetNativePtr())->m_Normal.background);
    EXPECT_EQ(0, static_cast<const GUIStyle*>(skin->GetScrollView()->GetNativePtr())->m_Normal.background);
    // The style's managed states were rebuilt when it was read.
    ASSERT_NE(nullptr, skin->GetButton()->GetNormal());
    EXPECT_EQ(skin->GetButton(), skin->GetButton()->GetNormal()->GetSourceStyle());
    EXPECT_EQ(15.0f, static_cast<const GUIStyle*>(skin->GetVerticalScrollbar()->GetNativePtr())->m_FixedWidth);

    for (const char* image : {"GameSkin/box.png", "GameSkin/slidert humb hover.png", "GameSkin/textfield hover.png"})
        EXPECT_NE(nullptr, GetBuiltinResourceManager().GetResource(Texture2D::kClassID, image)) << image;
    ASSERT_NE(nullptr, skin->GetFont());
    EXPECT_EQ(static_cast<Object*>(GetBuiltinDefaultFont()), static_cast<Object*>(skin->GetFont()->GetCachedPtr()));
    ASSERT_NE(nullptr, skin->GetSettings());
    EXPECT_TRUE(skin->GetSettings()->GetDoubleClickSelectsWord());
}

TEST_F(IMGUIContentTest, OnGLESABorderedBackgroundInsideAGroupCoversExactlyTheGroup)
{
    GLESGUITarget* gles = GLES();
    ASSERT_NE(nullptr, gles);
    Texture2D* background = gles->MakeWhiteTexture();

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

    EXPECT_EQ(0, CountWrongPixels({Rectf(8, 8, 32, 32)}));
}

// One GUI pass of script code as the dispatcher runs it for a behaviour without layout: the
// master event made current with the given type and pointer, the clip stack and the GUI depth
// around BeginGUI, the code and EndGUI.
template<class Code>
void RunScriptGUIPass(GUIOwnerState& owner, int32_t type, float x, float y, Code&& code, int32_t useLayout = 0)
{
    VornaEngine::Event::Internal_MakeMasterEventCurrent(0);
    auto& event = *static_cast<InputEvent*>(VornaEngine::Event::GetCurrent()->GetNativePtr());
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    GUIState& state = GetGUIState(0);
    state.m_Color = state.m_BackgroundColor = state.m_ContentColor = ColorRGBAf(1, 1, 1, 1);
    state.m_Enabled = 1;
    state.m_Clip.BeginOnGUI(event);
    state.BeginOnGUI(&owner);
    VornaEngine::GUIUtility::BeginGUI(0, 0, useLayout);
    code();
    VornaEngine::GUIUtility::EndGUI(useLayout);
    state.EndOnGUI();
    state.m_Clip.EndOnGUI(event);
}

TEST_F(IMGUIContentTest, OnGLESScriptCodeDrawsAButtonAndAToggleThatAnswerAScriptedClick)
{
    GLESGUITarget* gles = GLES();
    ASSERT_NE(nullptr, gles);
    Texture2D* white = gles->MakeWhiteTexture();
    // The button shows white in every state; the toggle only when on.
    Managed::Ref<VornaEngine::GUIStyle> buttonStyle = Managed::New<VornaEngine::GUIStyle>();
    auto& button = *static_cast<GUIStyle*>(buttonStyle->GetNativePtr());
    button.m_Normal.background = button.m_Hover.background = button.m_Active.background = white->GetInstanceID();
    Managed::Ref<VornaEngine::GUIStyle> toggleStyle = Managed::New<VornaEngine::GUIStyle>();
    auto& toggle = *static_cast<GUIStyle*>(toggleStyle->GetNativePtr());
    toggle.m_OnNormal.background = toggle.m_OnHover.background = toggle.m_OnActive.background = white->GetInstanceID();

    const VornaEngine::Rect buttonRect{8, 8, 20, 10};
    const VornaEngine::Rect toggleRect{8, 30, 16, 16};
    GUIOwnerState owner;
    int32_t clicks = 0;
    bool on = false;
    auto pass = [&](int32_t type, float x, float y) {
        RunScriptGUIPass(owner, type, x, y, [&] {
            if (VornaEngine::GUI::ButtonWithContent(buttonRect, VornaEngine::GUIContent::GetNone(), buttonStyle.Get()))
                ++clicks;
            on = VornaEngine::GUI::ToggleWithContent(toggleRect, on, VornaEngine::GUIContent::GetNone(), toggleStyle.Get());
        });
    };
    pass(kInputEventRepaint, 60, 60);
    EXPECT_EQ(0, CountWrongPixels({Rectf(8, 8, 20, 10)}));

    for (int32_t type : {kInputEventMouseDown, kInputEventMouseUp})
        pass(type, 12, 12);
    EXPECT_EQ(1, clicks);
    pass(kInputEventRepaint, 60, 60);
    EXPECT_EQ(1, clicks) << "a repaint is no click";

    for (int32_t type : {kInputEventMouseDown, kInputEventMouseUp})
        pass(type, 10, 35);
    EXPECT_TRUE(on);
    gles->Clear();
    pass(kInputEventRepaint, 60, 60);
    EXPECT_EQ(0, CountWrongPixels({Rectf(8, 8, 20, 10), Rectf(8, 30, 16, 16)}));

    for (int32_t type : {kInputEventMouseDown, kInputEventMouseUp})
        pass(type, 10, 35);
    EXPECT_FALSE(on);
    EXPECT_EQ(1, clicks);
}

TEST_F(IMGUIContentTest, OnGLESLayoutEventsDrawNothingAndOnlyAStyledGroupDrawsItsBackground)
{
    GLESGUITarget* gles = GLES();
    ASSERT_NE(nullptr, gles);
    Texture2D* white = gles->MakeWhiteTexture();
    Managed::Ref<VornaEngine::GUIStyle> whiteStyle = Managed::New<VornaEngine::GUIStyle>();
    static_cast<GUIStyle*>(whiteStyle->GetNativePtr())->m_Normal.background = white->GetInstanceID();
    GUIOwnerState owner;

    // A scroll view's background shows in a repaint, never in the layout event.
    const auto view = [&] {
        const VornaEngine::Vector2 scroll{0, 0};
        VornaEngine::GUI::BeginScrollViewCore(VornaEngine::Rect{8, 8, 32, 32}, scroll, VornaEngine::Rect{0, 0, 10, 10}, false, false,
                                              VornaEngine::GUIStyle::GetNone(), VornaEngine::GUIStyle::GetNone(), whiteStyle.Get());
        VornaEngine::GUI::EndScrollViewCore(true);
    };
    RunScriptGUIPass(owner, kInputEventLayout, 60, 60, view);
    EXPECT_EQ(0, CountWrongPixels({}));
    RunScriptGUIPass(owner, kInputEventRepaint, 60, 60, view);
    EXPECT_EQ(0, CountWrongPixels({Rectf(8, 8, 32, 32)}));

    // A laid-out group with the empty style and content draws nothing of its own.
    for (bool styled : {false, true})
    {
        gles->Clear();
        const auto group = [&] {
            VornaEngine::GUILayout::BeginAreaInRect(VornaEngine::Rect{8, 8, 32, 32});
            VornaEngine::GUILayout::BeginHorizontalGroupWithStyle(VornaEngine::GUIContent::GetNone(),
                                                                  styled ? whiteStyle.Get() : VornaEngine::GUIStyle::GetNone(), nullptr);
            VornaEngine::GUILayoutUtility::GetRectOfSize(10, 10, nullptr);
            VornaEngine::GUILayout::EndHorizontalGroup();
            VornaEngine::GUILayout::EndArea();
        };
        RunScriptGUIPass(owner, kInputEventLayout, 60, 60, group, 1);
        EXPECT_EQ(0, CountWrongPixels({})) << styled;
        RunScriptGUIPass(owner, kInputEventRepaint, 60, 60, group, 1);
        if (styled)
            EXPECT_EQ(0, CountWrongPixels({Rectf(8, 8, 32, 10)}));
        else
            EXPECT_EQ(0, CountWrongPixels({}));
    }
}
}
