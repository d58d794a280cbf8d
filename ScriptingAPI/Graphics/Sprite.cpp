/*
 * Reads a sprite's properties from the engine; nothing is cached, so each getter makes a new call.
 * Scalars and textures come back as return values, whereas rectangles and vectors are written
 * through a reference by a second method whose name starts with INTERNAL or Internal. The public
 * getter of such a pair supplies a local, passes it down and returns it by value. Both halves of
 * each pair are registered with the managed class.
 */
#include "ScriptingAPI/Graphics/Sprite.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
Rect Sprite::GetRect()
{
    // The braces give the local defined contents before its address goes to the engine, which
    // fills it in place.
    Rect rect{};
    INTERNAL_get_rect(rect);
    return rect;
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
    // For a sprite that is not packed as a rectangle the VornaException leaves through this
    // method, so no rectangle is returned.
    Rect rect{};
    INTERNAL_get_textureRect(rect);
    return rect;
}

Vector2 Sprite::GetTextureRectOffset()
{
    Vector2 offset{};
    // Unlike the other reference-filling calls this one is static, so the sprite is an explicit
    // argument and also appears in the managed signature string.
    Internal_GetTextureRectOffset(this, offset);
    return offset;
}

Vector4 Sprite::GetBorder()
{
    Vector4 border{};
    INTERNAL_get_border(border);
    return border;
}

void Sprite::INTERNAL_get_rect(Rect& rect)
{
    static Managed::InternalCall<void(Sprite*, Rect*)> s_Call("VornaEngine.Sprite::INTERNAL_get_rect(VornaEngine.Rect&)");
    s_Call(this, &rect);
}

void Sprite::INTERNAL_get_textureRect(Rect& rect)
{
    static Managed::InternalCall<void(Sprite*, Rect*)> s_Call("VornaEngine.Sprite::INTERNAL_get_textureRect(VornaEngine.Rect&)");
    s_Call(this, &rect);
}

void Sprite::Internal_GetTextureRectOffset(Sprite* sprite, Vector2& offset)
{
    static Managed::InternalCall<void(Sprite*, Vector2*)> s_Call(
        "VornaEngine.Sprite::Internal_GetTextureRectOffset(VornaEngine.Sprite,VornaEngine.Vector2&)");
    s_Call(sprite, &offset);
}

void Sprite::INTERNAL_get_border(Vector4& border)
{
    static Managed::InternalCall<void(Sprite*, Vector4*)> s_Call("VornaEngine.Sprite::INTERNAL_get_border(VornaEngine.Vector4&)");
    s_Call(this, &border);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Sprite, "VornaEngine", "Sprite", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_rect", GetRect);
    VORNA_NAMED_METHOD("get_pixelsPerUnit", GetPixelsPerUnit);
    VORNA_NAMED_METHOD("get_texture", GetTexture);
    VORNA_NAMED_METHOD("get_associatedAlphaSplitTexture", GetAssociatedAlphaSplitTexture);
    VORNA_NAMED_METHOD("get_textureRect", GetTextureRect);
    // Registered as a plain method under its own name, not as a `get_` property accessor like the
    // other public getters here.
    VORNA_METHOD(GetTextureRectOffset);
    VORNA_NAMED_METHOD("get_border", GetBorder);
    VORNA_METHOD(INTERNAL_get_rect);
    VORNA_METHOD(INTERNAL_get_textureRect);
    VORNA_METHOD(Internal_GetTextureRectOffset);
    VORNA_METHOD(INTERNAL_get_border);
VORNA_CLASS_END
