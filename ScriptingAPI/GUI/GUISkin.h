// VornaEngine.GUISkin: a script asset holding a font, twenty built-in styles, any number of
// custom styles and the text-editing settings. Styles are found by name, ignoring case; a
// custom style shadows a built-in one of the same name. The current skin gives the controls
// their default styles.
#pragma once

#include <string>
#include <unordered_map>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/ScriptableObject.h"

namespace VornaEngine
{
class Font;
class GUISettings;
class GUIStyle;

// The built-in slots in field order: member, lookup name.
#define GUISKIN_SLOTS(X)                                                                                      \
    X(Box, "box") X(Button, "button") X(Toggle, "toggle") X(Label, "label") X(TextField, "textField")         \
    X(TextArea, "textArea") X(Window, "window") X(HorizontalSlider, "horizontalSlider")                     \
    X(HorizontalSliderThumb, "horizontalSliderThumb") X(VerticalSlider, "verticalSlider")                   \
    X(VerticalSliderThumb, "verticalSliderThumb") X(HorizontalScrollbar, "horizontalScrollbar")             \
    X(HorizontalScrollbarThumb, "horizontalScrollbarThumb")                                                  \
    X(HorizontalScrollbarLeftButton, "horizontalScrollbarLeftButton")                                        \
    X(HorizontalScrollbarRightButton, "horizontalScrollbarRightButton") X(VerticalScrollbar, "verticalScrollbar") \
    X(VerticalScrollbarThumb, "verticalScrollbarThumb") X(VerticalScrollbarUpButton, "verticalScrollbarUpButton") \
    X(VerticalScrollbarDownButton, "verticalScrollbarDownButton") X(ScrollView, "scrollView")

class GUISkin : public ScriptableObject
{
    VORNA_CLASS(GUISkin, ScriptableObject)
public:
    static constexpr int32_t kSlotCount = 20;

    // VornaEngine.GUISkin/SkinChangedDelegate: told when another skin becomes current.
    class SkinChangedDelegate : public System::MulticastDelegate
    {
        VORNA_CLASS(SkinChangedDelegate, System::MulticastDelegate)
    };

    void Construct();
    void OnEnable() { Apply(); }
    void Apply();

    Font* GetFont() const { return m_Font.Get(); }
    void SetFont(Font* font);
#define GUISKIN_SLOT_ACCESSORS(Member, Name)                  \
    GUIStyle* Get##Member() const { return m_##Member.Get(); } \
    void Set##Member(GUIStyle* style)                         \
    {                                                         \
        m_##Member = style;                                   \
        Apply();                                              \
    }
    GUISKIN_SLOTS(GUISKIN_SLOT_ACCESSORS)
#undef GUISKIN_SLOT_ACCESSORS
    System::Array* GetCustomStyles() const { return m_CustomStyles.Get(); }
    void SetCustomStyles(System::Array* styles);
    GUISettings* GetSettings() const { return m_Settings.Get(); }

    void BuildStyleCache();
    // Null for an unknown name; an error and null for a destroyed skin.
    GUIStyle* FindStyle(System::String* name);
    // An unknown name warns and answers the error style.
    GUIStyle* GetStyle(System::String* name);
    GUIStyle* GetStyle(const char* name);
    // Makes this the current skin and its font the styles' default font.
    void MakeCurrent();
    class StyleEnumerator;
    // Steps through every style of the cache, built first when missing.
    Managed::Ref<StyleEnumerator> GetEnumerator();

    static GUISkin* GetCurrent() { return s_Current.Get(); }
    // The current skin; none raises the null-reference exception.
    static GUISkin* GetCurrentChecked();
    // The style answered for unknown names: red text, stretching vertically.
    static GUIStyle* GetError();
    static void ResetStatics();
    static void AddSkinChangedListener(SkinChangedDelegate* listener);

    static Managed::Ref<GUISkin> s_Current;
    static Managed::Ref<GUIStyle> s_Error;
    static Managed::Ref<SkinChangedDelegate> s_SkinChanged;

private:
    Managed::Ref<GUIStyle>* Slot(int32_t index);

    Managed::Ref<Font> m_Font;
#define GUISKIN_SLOT_FIELD(Member, Name) Managed::Ref<GUIStyle> m_##Member;
    GUISKIN_SLOTS(GUISKIN_SLOT_FIELD)
#undef GUISKIN_SLOT_FIELD
    Managed::Ref<System::Array> m_CustomStyles;
    Managed::Ref<GUISettings> m_Settings;
    // Lower-cased names; not serialized.
    std::unordered_map<std::string, Managed::Ref<GUIStyle>> m_Styles;
    bool m_HasCache;
};

// Steps through the styles the cache held when the enumeration began.
class GUISkin::StyleEnumerator final : public System::Object
{
    VORNA_CLASS(StyleEnumerator, System::Object)
public:
    void Construct(System::Array* styles);
    bool MoveNext();
    // Raises the invalid-operation exception before the first step and after the end.
    Managed::Ref<System::Object> GetCurrent();
    void Reset() { m_Index = -1; }

private:
    Managed::Ref<System::Array> m_Styles;
    int32_t m_Index;
};
}
