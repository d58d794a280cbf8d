#include "ScriptingAPI/Text/GUIElement.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
void GUIElement::INTERNAL_CALL_GetScreenRect(GUIElement* element, Object* camera, Rect& rect)
{
    static Managed::InternalCall<void(GUIElement*, Object*, Rect*)> s_Call(
        "VornaEngine.GUIElement::INTERNAL_CALL_GetScreenRect(VornaEngine.GUIElement,VornaEngine.Camera,VornaEngine.Rect&)");
    s_Call(element, camera, &rect);
}

Rect GUIElement::GetScreenRect(Object* camera)
{
    Rect rect{};
    INTERNAL_CALL_GetScreenRect(this, camera, rect);
    return rect;
}

Managed::Ref<System::String> GUIText::GetText()
{
    static Managed::InternalCall<System::String*(GUIText*)> s_Call("VornaEngine.GUIText::get_text()");
    return s_Call(this);
}

void GUIText::SetText(System::String* text)
{
    static Managed::InternalCall<void(GUIText*, System::String*)> s_Call("VornaEngine.GUIText::set_text(System.String)");
    s_Call(this, text);
}

Managed::Ref<Object> GUIText::GetMaterial()
{
    static Managed::InternalCall<Object*(GUIText*)> s_Call("VornaEngine.GUIText::get_material()");
    return s_Call(this);
}

Managed::Ref<Font> GUIText::GetFont()
{
    static Managed::InternalCall<Font*(GUIText*)> s_Call("VornaEngine.GUIText::get_font()");
    return s_Call(this);
}

void GUIText::SetFont(Font* font)
{
    static Managed::InternalCall<void(GUIText*, Font*)> s_Call("VornaEngine.GUIText::set_font(VornaEngine.Font)");
    s_Call(this, font);
}

int32_t GUIText::GetAlignment()
{
    static Managed::InternalCall<int32_t(GUIText*)> s_Call("VornaEngine.GUIText::get_alignment()");
    return s_Call(this);
}

void GUIText::SetAlignment(int32_t alignment)
{
    static Managed::InternalCall<void(GUIText*, int32_t)> s_Call("VornaEngine.GUIText::set_alignment(VornaEngine.TextAlignment)");
    s_Call(this, alignment);
}

void GUIText::SetColor(const Color& color)
{
    static Managed::InternalCall<void(GUIText*, Color*)> s_Call("VornaEngine.GUIText::INTERNAL_set_color(VornaEngine.Color&)");
    Color copy = color;
    s_Call(this, &copy);
}

void GUITexture::SetColor(const Color& color)
{
    static Managed::InternalCall<void(GUITexture*, Color*)> s_Call("VornaEngine.GUITexture::INTERNAL_set_color(VornaEngine.Color&)");
    Color copy = color;
    s_Call(this, &copy);
}

Managed::Ref<Texture> GUITexture::GetTexture()
{
    static Managed::InternalCall<Texture*(GUITexture*)> s_Call("VornaEngine.GUITexture::get_texture()");
    return s_Call(this);
}

void GUITexture::SetTexture(Texture* texture)
{
    static Managed::InternalCall<void(GUITexture*, Texture*)> s_Call("VornaEngine.GUITexture::set_texture(VornaEngine.Texture)");
    s_Call(this, texture);
}

Managed::Ref<GUIElement> GUILayer::HitTest(const Vector3& screenPosition)
{
    static Managed::InternalCall<GUIElement*(GUILayer*, Vector3*)> s_Call(
        "VornaEngine.GUILayer::INTERNAL_CALL_HitTest(VornaEngine.GUILayer,VornaEngine.Vector3&)");
    Vector3 copy{screenPosition.x, screenPosition.y, screenPosition.z};
    return s_Call(this, &copy);
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUIElement, "VornaEngine", "GUIElement", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_METHOD(INTERNAL_CALL_GetScreenRect);
    VORNA_METHOD(GetScreenRect);
    VORNA_NAMED_METHOD("GetScreenRect", GetScreenRectDefault);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUIText, "VornaEngine", "GUIText", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_text", GetText);
    VORNA_NAMED_METHOD("set_text", SetText);
    VORNA_NAMED_METHOD("get_material", GetMaterial);
    VORNA_NAMED_METHOD("get_font", GetFont);
    VORNA_NAMED_METHOD("set_font", SetFont);
    VORNA_NAMED_METHOD("get_alignment", GetAlignment);
    VORNA_NAMED_METHOD("set_alignment", SetAlignment);
    VORNA_NAMED_METHOD("set_color", SetColor);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUITexture, "VornaEngine", "GUITexture", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("set_color", SetColor);
    VORNA_NAMED_METHOD("get_texture", GetTexture);
    VORNA_NAMED_METHOD("set_texture", SetTexture);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUILayer, "VornaEngine", "GUILayer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(HitTest);
VORNA_CLASS_END
