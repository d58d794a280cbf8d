// Images and texts on the GLES device: a nine-sliced image of an 8 x 8 sprite whose 3-texel
// corners have texels of their own keeps those corners texel for texel at two sizes; a text in
// the built-in font puts its ink only inside its rectangle.
#include "Tests/ScriptingAPI/UI/Graphics/opengles/UIFrameworkGLESScene.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/Text.h"

using VornaEngine::Color;
using VornaEngine::Vector2;

namespace
{
constexpr int32_t kSpriteSize = 8;
constexpr int32_t kBorder = 3;

// Corner texels: red and green by position, blue marking the corner; the rest mid grey.
Texel CornerTexel(int32_t x, int32_t y)
{
    const bool left = x < kBorder, right = x >= kSpriteSize - kBorder, bottom = y < kBorder, top = y >= kSpriteSize - kBorder;
    if (!((left || right) && (bottom || top)))
        return {128, 128, 128, 255};
    const int32_t corner = (right ? 1 : 0) + (top ? 2 : 0);
    return {40 + 70 * (x % kBorder), 40 + 70 * (y % kBorder), 60 * corner + 40, 255};
}

class ImageTextDraw : public UIFrameworkGLESScene
{
protected:
    void SetUp() override
    {
        UIFrameworkGLESScene::SetUp();
        m_Texture = Managed::New<VornaEngine::Texture2D>();
        m_Texture->ConstructWithFormat(kSpriteSize, kSpriteSize, int32_t(kTexFormatRGBA32), false);
        for (int32_t y = 0; y < kSpriteSize; ++y)
            for (int32_t x = 0; x < kSpriteSize; ++x)
            {
                const Texel t = CornerTexel(x, y);
                m_Texture->SetPixel(x, y, Color{t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, 1.0f});
            }
        m_Texture->Apply(false, false);
        // Drawn at its pixel size: no anisotropic filtering (a quality level forcing it blurs on llvmpipe).
        m_Texture->SetAnisoLevel(0);
        m_Sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Sprite->m_Rect = Rectf(0, 0, kSpriteSize, kSpriteSize);
        m_Sprite->m_Border = Vector4f(kBorder, kBorder, kBorder, kBorder);
        m_Sprite->GetRenderData().texture = static_cast<Texture2D*>(m_Texture->GetCachedPtr());
        m_Sprite->GetRenderData().textureRect = m_Sprite->m_Rect;
    }
    void TearDown() override
    {
        UIFrameworkGLESScene::TearDown();
        DestroySingleObject(m_Sprite);
        VornaEngine::Object::DestroyImmediate(m_Texture.Get(), false);
    }
    // A nine-sliced image of the sprite over the pixels (x, y) to (x + width, y + height).
    void SlicedImage(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("Sliced").Get());
        object->GetTransform()->SetParent(m_Canvas->GetTransform().Get(), false);
        Managed::Ref<VornaEngine::UI::Image> image = object->AddComponentOfType<VornaEngine::UI::Image>();
        image->SetSourceSprite(static_cast<VornaEngine::Sprite*>(GetOrCreateScriptingWrapper(m_Sprite)));
        image->SetImageKind(VornaEngine::UI::ImageKind::NineSlice);
        Place(image->GetOwnRectTransform(), x, y, width, height);
    }
    static void Place(VornaEngine::RectTransform* rect, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        rect->SetAnchorMin(Vector2{0, 0});
        rect->SetAnchorMax(Vector2{0, 0});
        rect->SetPivot(Vector2{0, 0});
        rect->SetAnchoredPosition(Vector2{float(x), float(y)});
        rect->SetSizeDelta(Vector2{float(width), float(height)});
    }
    // The four corners of the image at (x, y), width x height, read texel for texel.
    void ExpectCorners(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        for (int32_t ty = 0; ty < kSpriteSize; ++ty)
            for (int32_t tx = 0; tx < kSpriteSize; ++tx)
            {
                const bool inX = tx < kBorder || tx >= kSpriteSize - kBorder, inY = ty < kBorder || ty >= kSpriteSize - kBorder;
                if (!inX || !inY)
                    continue;
                const int32_t px = tx < kBorder ? x + tx : x + width - (kSpriteSize - tx);
                const int32_t py = ty < kBorder ? y + ty : y + height - (kSpriteSize - ty);
                EXPECT_EQ(At(px, py), CornerTexel(tx, ty)) << "texel (" << tx << ", " << ty << ") at pixel (" << px << ", " << py << ")";
            }
    }

    Managed::Ref<VornaEngine::Texture2D> m_Texture;
    Sprite* m_Sprite = nullptr;
};
}

TEST_F(ImageTextDraw, ANineSlicedImageKeepsItsCornerTexelsAtTwoSizes)
{
    SlicedImage(4, 4, 16, 12);
    SlicedImage(24, 20, 36, 40);
    Draw("UIFrameworkSlicedImage");
    ExpectCorners(4, 4, 16, 12);
    ExpectCorners(24, 20, 36, 40);
    // The stretched middle is the grey centre.
    EXPECT_EQ(At(40, 40), (Texel{128, 128, 128, 255}));
}

TEST_F(ImageTextDraw, ATextInTheBuiltInFontInksOnlyItsRectangle)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("Label").Get());
    object->GetTransform()->SetParent(m_Canvas->GetTransform().Get(), false);
    Managed::Ref<VornaEngine::UI::Text> text = object->AddComponentOfType<VornaEngine::UI::Text>();
    text->AssignBuiltinFont();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(text->GetFontAsset()));
    text->SetShownText(System::String::New("Vorna").Get());
    text->SetTextSize(14);
    text->SetAnchor(4);
    const int32_t x0 = 4, y0 = 22, width = 56, height = 20;
    Place(text->GetOwnRectTransform(), x0, y0, width, height);
    Draw("UIFrameworkText");
    int32_t inside = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            if (At(x, y) == kBlackTexel)
                continue;
            const bool within = x >= x0 && x < x0 + width && y >= y0 && y < y0 + height;
            ASSERT_TRUE(within) << "ink at pixel (" << x << ", " << y << ")";
            ++inside;
        }
    EXPECT_GT(inside, 60);
}
