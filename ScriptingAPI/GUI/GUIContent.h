// VornaEngine.GUIContent: what a control shows, a text, an image and a tooltip. The engine reads
// the three fields in place (pointer-size each, in this order). Four shared contents serve calls
// that turn a plain text or image into content; they hold until the GUI pass ends.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
class Texture;

class GUIContent : public System::Object
{
    VORNA_CLASS(GUIContent, System::Object)
public:
    void Construct();
    void ConstructWithText(System::String* text);
    // A null content raises the null-reference exception.
    void ConstructCopy(GUIContent* other);

    System::String* GetText() const { return m_Text.Get(); }
    void SetText(System::String* text) { m_Text = text; }
    Texture* GetImage() const { return m_Image.Get(); }
    void SetImage(Texture* image) { m_Image = image; }
    System::String* GetTooltip() const { return m_Tooltip.Get(); }
    void SetTooltip(System::String* tooltip) { m_Tooltip = tooltip; }

    static GUIContent* TempFromText(System::String* text);
    static GUIContent* TempFromImage(Texture* image);
    static GUIContent* TempFromTextAndImage(System::String* text, Texture* image);
    // The empty content (text "").
    static GUIContent* GetNone();
    // Run at the end of every GUI pass.
    static void ClearTemporaries();

    static Managed::Ref<GUIContent> s_Text;
    static Managed::Ref<GUIContent> s_Image;
    static Managed::Ref<GUIContent> s_TextImage;
    static Managed::Ref<GUIContent> s_None;

private:
    Managed::Ref<System::String> m_Text;
    Managed::Ref<Texture> m_Image;
    Managed::Ref<System::String> m_Tooltip;
};
}
