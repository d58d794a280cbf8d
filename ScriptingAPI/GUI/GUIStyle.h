// VornaEngine.GUIStyle: how a control looks, a handle of the engine's style record. The state
// and offset wrappers are made on first access and bound to this style; their setters copy the
// given object's data. The engine runs InternalOnAfterDeserialize after it reads a style field.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Font;
class GUIContent;
class GUIStyleState;
class RectOffset;
class Texture;

// A style's fields that the automatic layout reads (GUIStyle::LayoutFieldsOf).
struct GUIStyleLayoutFields
{
    float fixedWidth;
    float fixedHeight;
    int32_t imagePosition;
    bool wordWrap;
    bool stretchWidth;
    bool stretchHeight;
};

class GUIStyle : public System::Object
{
    VORNA_CLASS(GUIStyle, System::Object)
public:
    // State indices 0-7: normal, hover, active, focused, then their "on" forms.
    static constexpr int32_t kStateCount = 8;
    // Offset indices: border 0, margin 1, padding 2, overflow 3.
    enum OffsetIndex : int32_t
    {
        kBorder = 0,
        kMargin = 1,
        kPadding = 2,
        kOverflow = 3
    };

    void Construct();
    void ConstructCopy(GUIStyle* other);
    void Finalize() override;

    Managed::Ref<System::String> GetName();
    void SetName(System::String* name);
    GUIStyleState* GetState(int32_t index);
    void SetState(int32_t index, GUIStyleState* state);
    GUIStyleState* GetNormal() { return GetState(0); }
    void SetNormal(GUIStyleState* state) { SetState(0, state); }
    RectOffset* GetOffset(int32_t index);
    void SetOffset(int32_t index, RectOffset* offset);
    // The wrapper made on first use (layout passes ask for margins and paddings of every element).
    RectOffset* GetBorder() { return m_Border ? m_Border.Get() : GetOffset(kBorder); }
    RectOffset* GetMargin() { return m_Margin ? m_Margin.Get() : GetOffset(kMargin); }
    RectOffset* GetPadding() { return m_Padding ? m_Padding.Get() : GetOffset(kPadding); }
    RectOffset* GetOverflow() { return m_Overflow ? m_Overflow.Get() : GetOffset(kOverflow); }
    void SetMargin(RectOffset* offset) { SetOffset(kMargin, offset); }
    void SetPadding(RectOffset* offset) { SetOffset(kPadding, offset); }

    int32_t GetImagePosition();
    void SetImagePosition(int32_t value);
    int32_t GetAlignment();
    void SetAlignment(int32_t value);
    bool GetWordWrap();
    void SetWordWrap(bool value);
    int32_t GetClipping();
    void SetClipping(int32_t value);
    float GetFixedWidth();
    void SetFixedWidth(float value);
    float GetFixedHeight();
    void SetFixedHeight(float value);
    bool GetStretchWidth();
    void SetStretchWidth(bool value);
    bool GetStretchHeight();
    void SetStretchHeight(bool value);
    int32_t GetFontSize();
    void SetFontSize(int32_t value);
    int32_t GetFontStyle();
    void SetFontStyle(int32_t value);
    bool GetRichText();
    void SetRichText(bool value);
    Vector2 GetContentOffset();
    void SetContentOffset(const Vector2& value);
    Vector2 GetClipOffset();
    void SetClipOffset(const Vector2& value);
    float GetLineHeight();

    // The fields the automatic layout reads of the style of every request and group, read once
    // and kept. The record's fields change only through this class's setters and by reading a
    // style field, which runs InternalOnAfterDeserialize: each forgets what was kept. A null
    // style raises as its getters do. Inline: every request of every layout event reads them.
    using LayoutFields = GUIStyleLayoutFields;
    static const LayoutFields& LayoutFieldsOf(GUIStyle* style)
    {
        return style != nullptr && style->m_LayoutFieldsKept ? style->m_LayoutFields : ReadLayoutFields(style);
    }

    Managed::Ref<Font> GetFont();
    void SetFont(Font* font);
    static void SetDefaultFont(Font* font);

    void InternalOnAfterDeserialize();

    void DrawWithText(const Rect& position, System::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void DrawWithImage(const Rect& position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void DrawWithContent(const Rect& position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void DrawWithFlags(const Rect& position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    // A null content logs an error and draws nothing.
    void DrawForControl(const Rect& position, GUIContent* content, int32_t controlID, bool on);
    void DrawCursor(const Rect& position, GUIContent* content, int32_t controlID, int32_t character);
    void DrawWithTextSelection(const Rect& position, GUIContent* content, int32_t controlID, int32_t firstSelected,
                               int32_t lastSelected, bool drawSelectionAsComposition);
    // The cursor's colour now: the skin's cursor colour in the first half of each blink period.
    static Color CursorColorNow();

    Vector2 CalcSize(GUIContent* content);
    // Inline: every content request of every layout event measures.
    Vector2 CalcSizeWithConstraints(GUIContent* content, const Vector2& constraints)
    {
        static Managed::InternalCall<void(void*, GUIContent*, Vector2*, Vector2*)> s_Call(
            "VornaEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints");
        return CallForRecord<Vector2>(s_Call, m_Ptr, content, constraints);
    }
    float CalcHeight(GUIContent* content, float width);
    void CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth);
    Vector2 GetCursorPixelPosition(const Rect& position, GUIContent* content, int32_t cursorStringIndex);
    int32_t GetCursorStringIndex(const Rect& position, GUIContent* content, const Vector2& cursorPixelPosition);
    int32_t GetNumCharactersThatFitWithinWidth(System::String* text, float width);
    // The fixed size where one is set, else the content size plus padding, rounded up.
    Vector2 CalcScreenSize(const Vector2& contentSize);
    Managed::Ref<System::String> ToText();

    // The current skin's style of that name; without a current skin an error and the error style.
    static GUIStyle* FromStyleName(System::String* name);
    // The shared empty style.
    static GUIStyle* GetNone();
    static void ForgetNone() { s_None = nullptr; }

    void* GetNativePtr() const noexcept { return m_Ptr; }

    static bool s_ShowKeyboardFocus;
    static Managed::Ref<GUIStyle> s_None;

private:
    Managed::Ref<GUIStyleState>& StateSlot(int32_t index);
    Managed::Ref<RectOffset>& OffsetSlot(int32_t index);
    void* StatePointer(int32_t index);
    void Draw(GUIContent* content, const Rect& position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    static const LayoutFields& ReadLayoutFields(GUIStyle* style);

    void* m_Ptr;
    Managed::Ref<GUIStyleState> m_Normal;
    Managed::Ref<GUIStyleState> m_Hover;
    Managed::Ref<GUIStyleState> m_Active;
    Managed::Ref<GUIStyleState> m_Focused;
    Managed::Ref<GUIStyleState> m_OnNormal;
    Managed::Ref<GUIStyleState> m_OnHover;
    Managed::Ref<GUIStyleState> m_OnActive;
    Managed::Ref<GUIStyleState> m_OnFocused;
    Managed::Ref<RectOffset> m_Border;
    Managed::Ref<RectOffset> m_Padding;
    Managed::Ref<RectOffset> m_Margin;
    Managed::Ref<RectOffset> m_Overflow;
    Managed::Ref<Font> m_Font;
    // A new style (zero-filled) has kept nothing.
    LayoutFields m_LayoutFields;
    bool m_LayoutFieldsKept;
};
}
