// VornaEngine.GUIElement, GUIText, GUITexture and GUILayer: the legacy screen-space elements, the
// text and image elements' members, and the camera component's hit test.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Text/Font.h"

namespace VornaEngine
{
class GUIElement : public Behaviour
{
    VORNA_CLASS(GUIElement, Behaviour)
public:
    // In screen pixels as the camera sees it; a null camera measures against the whole screen.
    static void INTERNAL_CALL_GetScreenRect(GUIElement* element, Object* camera, Rect& rect);
    Rect GetScreenRect(Object* camera);
    Rect GetScreenRectDefault() { return GetScreenRect(nullptr); }
};

class GUIText : public GUIElement
{
    VORNA_CLASS(GUIText, GUIElement)
public:
    Managed::Ref<System::String> GetText();
    void SetText(System::String* text);
    // The element's own copy of its material, made on first access.
    Managed::Ref<Object> GetMaterial();
    Managed::Ref<Font> GetFont();
    void SetFont(Font* font);
    int32_t GetAlignment();
    void SetAlignment(int32_t alignment);
    void SetColor(const Color& color);
};

class GUITexture : public GUIElement
{
    VORNA_CLASS(GUITexture, GUIElement)
public:
    void SetColor(const Color& color);
    // Null when none.
    Managed::Ref<Texture> GetTexture();
    // Null clears it.
    void SetTexture(Texture* texture);
};

class GUILayer : public Behaviour
{
    VORNA_CLASS(GUILayer, Behaviour)
public:
    // The topmost element under the screen point, or null.
    Managed::Ref<GUIElement> HitTest(const Vector3& screenPosition);
};
}
