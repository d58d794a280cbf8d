#include "ScriptingAPI/Graphics/Sprite.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace VornaEngine
{
Rect Sprite::GetRect()
{
    Rect value{};
    INTERNAL_get_rect(value);
    return value;
}

void Sprite::INTERNAL_get_rect(Rect& value)
{
    static Managed::InternalCall<void(Sprite*, Rect*)> s_Call("VornaEngine.Sprite::INTERNAL_get_rect(VornaEngine.Rect&)");
    s_Call(this, &value);
}

float Sprite::GetPixelsPerUnit()
{
    static Managed::InternalCall<float(Sprite*)> s_Call("VornaEngine.Sprite::get_pixelsPerUnit()");
    return s_Call(this);
}

Managed::Ref<Texture2D> Sprite::GetTexture()
{
    static Managed::InternalCall<Texture2D*(Sprite*)> s_Call("VornaEngine.Sprite::get_texture()");
    return s_Call(this);
}

Managed::Ref<Texture2D> Sprite::GetAssociatedAlphaSplitTexture()
{
    static Managed::InternalCall<Texture2D*(Sprite*)> s_Call("VornaEngine.Sprite::get_associatedAlphaSplitTexture()");
    return s_Call(this);
}

Rect Sprite::GetTextureRect()
{
    Rect value{};
    INTERNAL_get_textureRect(value);
    return value;
}

void Sprite::INTERNAL_get_textureRect(Rect& value)
{
    static Managed::InternalCall<void(Sprite*, Rect*)> s_Call("VornaEngine.Sprite::INTERNAL_get_textureRect(VornaEngine.Rect&)");
    s_Call(this, &value);
}

Vector2 Sprite::GetTextureRectOffset()
{
    Vector2 value{};
    Internal_GetTextureRectOffset(this, value);
    return value;
}

void Sprite::Internal_GetTextureRectOffset(Sprite* sprite, Vector2& value)
{
    static Managed::InternalCall<void(Sprite*, Vector2*)> s_Call(
        "VornaEngine.Sprite::Internal_GetTextureRectOffset(VornaEngine.Sprite,VornaEngine.Vector2&)");
    s_Call(sprite, &value);
}

Vector4 Sprite::GetBorder()
{
    Vector4 value{};
    INTERNAL_get_border(value);
    return value;
}

void Sprite::INTERNAL_get_border(Vector4& value)
{
    static Managed::InternalCall<void(Sprite*, Vector4*)> s_Call("VornaEngine.Sprite::INTERNAL_get_border(VornaEngine.Vector4&)");
    s_Call(this, &value);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Sprite, "VornaEngine", "Sprite", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_rect", GetRect);
    VORNA_METHOD(INTERNAL_get_rect);
    VORNA_NAMED_METHOD("get_pixelsPerUnit", GetPixelsPerUnit);
    VORNA_NAMED_METHOD("get_texture", GetTexture);
    VORNA_NAMED_METHOD("get_associatedAlphaSplitTexture", GetAssociatedAlphaSplitTexture);
    VORNA_NAMED_METHOD("get_textureRect", GetTextureRect);
    VORNA_METHOD(INTERNAL_get_textureRect);
    VORNA_METHOD(GetTextureRectOffset);
    VORNA_METHOD(Internal_GetTextureRectOffset);
    VORNA_NAMED_METHOD("get_border", GetBorder);
    VORNA_METHOD(INTERNAL_get_border);
VORNA_CLASS_END
