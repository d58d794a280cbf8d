// The framework's drawing tests: the canvas fixture in the player on GLES (64 x 64, one player for
// the suite), with an overlay canvas above the fixture's on which a test builds its elements at
// run time (a black backdrop first, so only the test's elements show), then reads the frame back
// and writes it as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/UI/Canvas.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"

struct Texel
{
    int32_t r, g, b, a;
    bool operator==(const Texel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Texel& t)
{
    return out << "(" << t.r << ", " << t.g << ", " << t.b << ", " << t.a << ")";
}

inline constexpr Texel kBlackTexel{0, 0, 0, 255};
inline constexpr Texel kRedTexel{255, 0, 0, 255};

class UIFrameworkGLESScene : public testing::Test
{
protected:
    static constexpr int32_t kSize = litfixture::kScreenSize;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "canvas")) << "the content builder could not build the canvas fixture";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_Suite.IsRunning());
        m_Canvas = Managed::New<VornaEngine::GameObject>();
        m_Canvas->ConstructNamed(System::String::New("Test Canvas").Get());
        m_Canvas->AddComponentOfType<VornaEngine::RectTransform>();
        Managed::Ref<VornaEngine::Canvas> canvas = m_Canvas->AddComponentOfType<VornaEngine::Canvas>();
        auto& native = *static_cast<UI::Canvas*>(canvas->GetCachedPtr());
        native.SetRenderMode(kCanvasRenderOverlay);
        native.SetSortingOrder(100);
        Image("Backdrop", m_Canvas.Get(), {0, 0}, {1, 1}, VornaEngine::Color::GetBlack());
    }
    void TearDown() override
    {
        VornaEngine::Object::DestroyImmediate(m_Canvas.Get(), false);
        m_Canvas = nullptr;
    }
    // A white-textured raw image of the colour stretched between two anchors of its parent.
    static Managed::Ref<VornaEngine::UI::RawImage> Image(const char* name, VornaEngine::GameObject* parent, VornaEngine::Vector2 anchorMin,
                                                         VornaEngine::Vector2 anchorMax, VornaEngine::Color color)
    {
        Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New(name).Get());
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
        Managed::Ref<VornaEngine::UI::RawImage> image = object->AddComponentOfType<VornaEngine::UI::RawImage>();
        Stretch(image->GetOwnRectTransform(), anchorMin, anchorMax);
        image->SetTintColor(color);
        return image;
    }
    static void Stretch(VornaEngine::RectTransform* rect, VornaEngine::Vector2 anchorMin, VornaEngine::Vector2 anchorMax)
    {
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetSizeDelta(VornaEngine::Vector2{0, 0});
        rect->SetAnchoredPosition(VornaEngine::Vector2{0, 0});
    }
    // A few frames, then the back buffer, written as frames/<name>.png.
    void Draw(const char* name)
    {
        ASSERT_TRUE(s_Suite.RunFramesAndRead(2, m_Pixels));
        EXPECT_TRUE(WriteFramePNG(name, kSize, kSize, m_Pixels));
    }
    // Bottom row first.
    Texel At(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_Pixels.data() + (size_t(y) * kSize + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static inline litfixture::FixtureSuite s_Suite;
    Managed::Ref<VornaEngine::GameObject> m_Canvas;
    std::vector<uint8_t> m_Pixels;
};
