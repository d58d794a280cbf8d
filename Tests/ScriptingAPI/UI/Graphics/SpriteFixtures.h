// Sprites for the image tests, made in code: a readable RGBA texture whose texels the test
// paints, and an engine sprite over a rectangle of it with borders, padding (the texture
// rectangle inset into the sprite's rectangle), pixels per unit and optionally a separate alpha
// texture. Destroy releases both.
#pragma once

#include <functional>

#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace UIFrameworkTests
{
struct SpriteShape
{
    // The sprite's rectangle in its texture's pixels (a texture of exactly its size).
    float width = 100.0f;
    float height = 100.0f;
    // Left, bottom, right, top.
    VornaEngine::Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};
    VornaEngine::Vector4 padding{0.0f, 0.0f, 0.0f, 0.0f};
    float pixelsPerUnit = 100.0f;
    bool alphaSplit = false;
};

class TestSprite
{
public:
    // The texels default to opaque white; paint gives each texel's colour.
    explicit TestSprite(const SpriteShape& shape, const std::function<VornaEngine::Color(int32_t, int32_t)>& paint = nullptr)
    {
        const int32_t width = int32_t(shape.width), height = int32_t(shape.height);
        texture = Managed::New<VornaEngine::Texture2D>();
        texture->ConstructWithFormat(width, height, int32_t(kTexFormatRGBA32), false);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                texture->SetPixel(x, y, paint ? paint(x, y) : VornaEngine::Color::GetWhite());
        texture->Apply(false, false);
        auto& native = *static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Native = &native;
        native.m_Rect = Rectf(0.0f, 0.0f, shape.width, shape.height);
        native.m_Border = Vector4f(shape.border.x, shape.border.y, shape.border.z, shape.border.w);
        native.m_PixelsToUnits = shape.pixelsPerUnit;
        native.m_Pivot = Vector2f(0.5f, 0.5f);
        SpriteRenderData& data = native.GetRenderData();
        data.texture = static_cast<Texture2D*>(texture->GetCachedPtr());
        const VornaEngine::Vector4& p = shape.padding;
        data.textureRect = Rectf(p.x, p.y, shape.width - p.x - p.z, shape.height - p.y - p.w);
        data.textureRectOffset = Vector2f(p.x, p.y);
        if (shape.alphaSplit)
        {
            alpha = Managed::New<VornaEngine::Texture2D>();
            alpha->ConstructWithFormat(width, height, int32_t(kTexFormatRGBA32), false);
            data.alphaTexture = static_cast<Texture2D*>(alpha->GetCachedPtr());
        }
        sprite = Managed::Ref<VornaEngine::Sprite>(static_cast<VornaEngine::Sprite*>(GetOrCreateScriptingWrapper(&native)));
    }
    ~TestSprite()
    {
        sprite = nullptr;
        DestroySingleObject(m_Native);
        VornaEngine::Object::DestroyImmediate(texture.Get(), false);
        if (alpha != nullptr)
            VornaEngine::Object::DestroyImmediate(alpha.Get(), false);
    }
    TestSprite(const TestSprite&) = delete;
    TestSprite& operator=(const TestSprite&) = delete;

    Managed::Ref<VornaEngine::Texture2D> texture;
    Managed::Ref<VornaEngine::Texture2D> alpha;
    Managed::Ref<VornaEngine::Sprite> sprite;

private:
    Sprite* m_Native = nullptr;
};
}
