/*
 * Gives scripts a handle on a style record that the engine owns: reads, writes, measuring and
 * drawing go through engine calls bound by name, most of them taking either the style object or
 * its bare record address m_Ptr. Around the record the style keeps wrappers for its eight states
 * and four offsets, made on demand or after loading, and a copy of the six fields the automatic
 * layout reads. That copy is valid only while m_LayoutFieldsKept is set, so code that changes one
 * of those fields must clear the flag. Cursor and selection drawing also depend on the current
 * skin's settings. The block at the end registers the members under their managed names.
 */
#include "ScriptingAPI/GUI/GUIStyle.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISettings.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyleState.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Text/Font.h"

namespace VornaEngine
{
// Masks the focus flag in DrawWithTextSelection only. The other draw methods pass on the caller's
// flag or the control ID without looking at it.
bool GUIStyle::s_ShowKeyboardFocus = true;
// Empty until GetNone first needs it, and emptied again by ForgetNone.
Managed::Ref<GUIStyle> GUIStyle::s_None;

namespace guistylecalls
{
// Managed VornaEngine.Internal_DrawArguments.
struct DrawArguments
{
    // Holds the style's m_Ptr, not the GUIStyle object. The engine reads this struct through a
    // pointer, so the order and width of the fields must stay equal to the managed struct's.
    void* target;
    Rect position;
    // The flags are 32-bit integers, not bool: each takes four bytes here, and a bool would shift
    // the fields after it.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};

// Managed VornaEngine.Internal_DrawWithTextSelectionArguments.
struct DrawWithTextSelectionArguments
{
    void* target;
    Rect position;
    int32_t firstPos;
    int32_t lastPos;
    // Two whole colours lie between the positions and the flags, so this struct is no extension of
    // DrawArguments and neither can stand in for the other.
    Color cursorColor;
    Color selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};
}

// The plain fields, one getter and setter each over the engine's record. Every setter forgets the
// layout's kept fields, also those of fields the layout does not keep: one rule for all.
#define GUISTYLE_PROPERTY(Getter, Setter, Type, Name)                                                  \
    Type GUIStyle::Getter()                                                                            \
    {                                                                                                  \
        static Managed::InternalCall<Type(GUIStyle*)> s_Call("VornaEngine.GUIStyle::get_" Name);       \
        return s_Call(this);                                                                           \
    }                                                                                                  \
    void GUIStyle::Setter(Type value)                                                                  \
    {                                                                                                  \
        static Managed::InternalCall<void(GUIStyle*, Type)> s_Call("VornaEngine.GUIStyle::set_" Name); \
        m_LayoutFieldsKept = false;                                                                    \
        s_Call(this, value);                                                                           \
    }
// Each line makes a getter and a setter with their own call object, bound to get_ or set_ plus the
// quoted name. A new field that the layout is to keep must also be added to GUIStyleLayoutFields
// and ReadLayoutFields. The setter drops the kept copy before the engine call, so the copy is gone
// even if that call raises.
GUISTYLE_PROPERTY(GetImagePosition, SetImagePosition, int32_t, "imagePosition")
GUISTYLE_PROPERTY(GetAlignment, SetAlignment, int32_t, "alignment")
GUISTYLE_PROPERTY(GetWordWrap, SetWordWrap, bool, "wordWrap")
GUISTYLE_PROPERTY(GetClipping, SetClipping, int32_t, "clipping")
GUISTYLE_PROPERTY(GetFixedWidth, SetFixedWidth, float, "fixedWidth")
GUISTYLE_PROPERTY(GetFixedHeight, SetFixedHeight, float, "fixedHeight")
GUISTYLE_PROPERTY(GetStretchWidth, SetStretchWidth, bool, "stretchWidth")
GUISTYLE_PROPERTY(GetStretchHeight, SetStretchHeight, bool, "stretchHeight")
GUISTYLE_PROPERTY(GetFontSize, SetFontSize, int32_t, "fontSize")
GUISTYLE_PROPERTY(GetFontStyle, SetFontStyle, int32_t, "fontStyle")
GUISTYLE_PROPERTY(GetRichText, SetRichText, bool, "richText")
#undef GUISTYLE_PROPERTY

// A constructor run again on a live style gives it a new record: what was kept is forgotten.
void GUIStyle::Construct()
{
    static Managed::InternalCall<void(GUIStyle*)> s_Call("VornaEngine.GUIStyle::Init");
    m_LayoutFieldsKept = false;
    s_Call(this);
}

void GUIStyle::ConstructCopy(GUIStyle* other)
{
    static Managed::InternalCall<void(GUIStyle*, GUIStyle*)> s_Call("VornaEngine.GUIStyle::InitCopy");
    // Only this style's copy is dropped. The other style's record is read, not its kept fields, so
    // its flag stays as it was.
    m_LayoutFieldsKept = false;
    s_Call(this, other);
}

void GUIStyle::Finalize()
{
    static Managed::InternalCall<void(GUIStyle*)> s_Call("VornaEngine.GUIStyle::Cleanup");
    // Cleared before the record is cleaned up, so that a later layout read asks the engine again
    // and does not answer from a copy of a record that is gone.
    m_LayoutFieldsKept = false;
    Managed::FinalizeAfter(*this, [&] { s_Call(this); });
}

Managed::Ref<System::String> GUIStyle::GetName()
{
    static Managed::InternalCall<System::String*(GUIStyle*)> s_Call("VornaEngine.GUIStyle::get_name");
    return s_Call(this);
}

void GUIStyle::SetName(System::String* name)
{
    static Managed::InternalCall<void(GUIStyle*, System::String*)> s_Call("VornaEngine.GUIStyle::set_name");
    s_Call(this, name);
}

Managed::Ref<GUIStyleState>& GUIStyle::StateSlot(int32_t index)
{
    // The order is the engine's state index, with the "on" form of a state four places after its
    // plain form: hover is 1, so index 5 gives m_OnHover. StatePointer passes the same index to
    // the engine, so reordering this table would pair wrappers with the wrong states.
    Managed::Ref<GUIStyleState>* const slots[kStateCount] = {&m_Normal, &m_Hover, &m_Active, &m_Focused,
                                                             &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused};
    if (index < 0 || index >= kStateCount)
        Managed::RaiseFormatted(System::ArgumentException::StaticClass(), "Style state index %d is outside 0-7.", index);
    return *slots[index];
}

Managed::Ref<RectOffset>& GUIStyle::OffsetSlot(int32_t index)
{
    // Follows OffsetIndex, where margin comes before padding, and not the order in which the
    // fields are declared. Index 2 is therefore m_Padding.
    Managed::Ref<RectOffset>* const slots[4] = {&m_Border, &m_Margin, &m_Padding, &m_Overflow};
    if (index < 0 || index >= 4)
        Managed::RaiseFormatted(System::ArgumentException::StaticClass(), "Rect offset index %d is outside 0-3.", index);
    return *slots[index];
}

void* GUIStyle::StatePointer(int32_t index)
{
    static Managed::InternalCall<void(GUIStyle*, int32_t, void**)> s_Call("VornaEngine.GUIStyle::INTERNAL_CALL_GetStyleStatePtr");
    // The engine answers through the third argument. Starting from null means that null is
    // returned if it writes nothing.
    void* record = nullptr;
    s_Call(this, index, &record);
    return record;
}

GUIStyleState* GUIStyle::GetState(int32_t index)
{
    Managed::Ref<GUIStyleState>& slot = StateSlot(index);
    if (!slot)
    {
        // The wrapper is finished in a local and stored last. If the background query raises, the
        // slot stays empty and the next GetState tries again, instead of handing out a wrapper
        // without its background.
        Managed::Ref<GUIStyleState> state = Managed::New<GUIStyleState>(this, StatePointer(index));
        state->SetBackgroundCache(state->GetBackgroundInternal().Get());
        slot = state;
    }
    return slot.Get();
}

void GUIStyle::SetState(int32_t index, GUIStyleState* state)
{
    // Called for its range check alone: a bad index raises here, before the engine sees it. The
    // slot is not replaced, so a wrapper handed out earlier by GetState remains this style's
    // wrapper.
    StateSlot(index);
    static Managed::InternalCall<void(GUIStyle*, int32_t, void*)> s_Call("VornaEngine.GUIStyle::AssignStyleState");
    // A null state reaches the engine as a null record pointer.
    s_Call(this, index, state != nullptr ? state->GetNativePtr() : nullptr);
}

RectOffset* GUIStyle::GetOffset(int32_t index)
{
    Managed::Ref<RectOffset>& slot = OffsetSlot(index);
    if (!slot)
    {
        // Same scheme as GetState: the engine gives the address of the offset inside this style's
        // record, and the wrapper is kept in the slot, so later calls return the same object
        // without an engine call. The inline getters in the header test the slot first and come
        // here only when it is empty.
        static Managed::InternalCall<void(GUIStyle*, int32_t, void**)> s_Call("VornaEngine.GUIStyle::INTERNAL_CALL_GetRectOffsetPtr");
        void* record = nullptr;
        s_Call(this, index, &record);
        slot = Managed::New<RectOffset>(static_cast<System::Object*>(this), record);
    }
    return slot.Get();
}

void GUIStyle::SetOffset(int32_t index, RectOffset* offset)
{
    // Again only the range check. The layout copy stays valid, because margins and paddings are
    // not among the kept fields.
    OffsetSlot(index);
    static Managed::InternalCall<void(GUIStyle*, int32_t, void*)> s_Call("VornaEngine.GUIStyle::AssignRectOffset");
    s_Call(this, index, offset != nullptr ? offset->GetNativePtr() : nullptr);
}

Vector2 GUIStyle::GetContentOffset()
{
    static Managed::InternalCall<void(GUIStyle*, Vector2*)> s_Call("VornaEngine.GUIStyle::INTERNAL_get_contentOffset");
    // CallForRecord supplies the trailing result pointer and returns what the engine wrote there.
    // The other methods here that return a Vector2 from the engine work the same way.
    return CallForRecord<Vector2>(s_Call, this);
}

void GUIStyle::SetContentOffset(const Vector2& value)
{
    // The content offset is not one of the fields in LayoutFields, so m_LayoutFieldsKept needs no
    // clearing here. The same holds for the clip offset below.
    static Managed::InternalCall<void(GUIStyle*, const Vector2*)> s_Call("VornaEngine.GUIStyle::INTERNAL_set_contentOffset");
    s_Call(this, &value);
}

Vector2 GUIStyle::GetClipOffset()
{
    static Managed::InternalCall<void(GUIStyle*, Vector2*)> s_Call("VornaEngine.GUIStyle::INTERNAL_get_Internal_clipOffset");
    return CallForRecord<Vector2>(s_Call, this);
}

void GUIStyle::SetClipOffset(const Vector2& value)
{
    static Managed::InternalCall<void(GUIStyle*, const Vector2*)> s_Call("VornaEngine.GUIStyle::INTERNAL_set_Internal_clipOffset");
    s_Call(this, &value);
}

// Whole pixels, halves to even.
float GUIStyle::GetLineHeight()
{
    static Managed::InternalCall<float(void*)> s_Call("VornaEngine.GUIStyle::Internal_GetLineHeight");
    // This call gets the bare record address instead of the style object, so a missing record is
    // caught here and raised as a null reference.
    if (m_Ptr == nullptr)
        Managed::Raise<System::NullReferenceException>("GetRef");
    // In the default rounding mode 12.5 gives 12 and 13.5 gives 14, where std::round would give 13
    // and 14.
    return std::nearbyint(s_Call(m_Ptr));
}

// Through the getters, all before anything is kept: a style whose record is gone raises at the
// first, as the layout's first read of it did.
const GUIStyle::LayoutFields& GUIStyle::ReadLayoutFields(GUIStyle* style)
{
    // LayoutFieldsOf sends a null style here too, so this check serves both.
    if (style == nullptr)
        Managed::Raise<System::NullReferenceException>("GetRef");
    LayoutFields read;
    read.fixedHeight = style->GetFixedHeight();
    read.wordWrap = style->GetWordWrap();
    read.imagePosition = style->GetImagePosition();
    read.fixedWidth = style->GetFixedWidth();
    read.stretchWidth = style->GetStretchWidth();
    read.stretchHeight = style->GetStretchHeight();
    style->m_LayoutFields = read;
    // Set after all six values are stored. Until one of the clearing methods runs, LayoutFieldsOf
    // answers from the copy without any engine call.
    style->m_LayoutFieldsKept = true;
    // The reference points into the style itself: it lives no longer than the style, and its
    // values change when the fields are read again.
    return style->m_LayoutFields;
}

Managed::Ref<Font> GUIStyle::GetFont()
{
    // Asks the engine each time and does not answer from m_Font, so the result follows the record.
    static Managed::InternalCall<System::Object*(GUIStyle*)> s_Call("VornaEngine.GUIStyle::GetFontInternal");
    return Managed::Cast<Font>(s_Call(this));
}

void GUIStyle::SetFont(Font* font)
{
    static Managed::InternalCall<void(GUIStyle*, Font*)> s_Call("VornaEngine.GUIStyle::SetFontInternal");
    // The engine call comes first, so if it raises, m_Font still holds the earlier font.
    s_Call(this, font);
    m_Font = font;
}

void GUIStyle::SetDefaultFont(Font* font)
{
    // Takes no style: the default font is one setting shared by all styles, which GUISkin sets
    // when a skin becomes current.
    static Managed::InternalCall<void(Font*)> s_Call("VornaEngine.GUIStyle::SetDefaultFont");
    s_Call(font);
}

// Loading-time form: only the queries that are safe while objects are being read.
void GUIStyle::InternalOnAfterDeserialize()
{
    static Managed::InternalCall<System::Object*(GUIStyle*)> s_Call("VornaEngine.GUIStyle::GetFontInternalDuringLoadingThread");
    // The record has just been filled with loaded data, without the setters, so any copy made
    // before is out of date.
    m_LayoutFieldsKept = false;
    m_Font = Managed::Cast<Font>(s_Call(this));
    // Unlike GetState, this makes all eight wrappers at once and replaces those already present. A
    // state pointer obtained before loading is then no longer the one GetState returns. The offset
    // wrappers are left to be made on demand.
    for (int32_t i = 0; i < kStateCount; ++i)
    {
        Managed::Ref<GUIStyleState> state = Managed::New<GUIStyleState>(this, StatePointer(i));
        // The loading-time query is needed here. GetBackgroundInternal, which GetState uses,
        // belongs to normal running.
        state->SetBackgroundCache(state->GetBackgroundInternalFromDeserialization().Get());
        StateSlot(i) = state;
    }
}

void GUIStyle::Draw(GUIContent* content, const Rect& position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    static Managed::InternalCall<void(GUIContent*, const guistylecalls::DrawArguments*)> s_Call("VornaEngine.GUIStyle::Internal_Draw");
    // The bool flags widen to 0 or 1 in the integer fields. The struct lives on the stack and is
    // valid only during the call.
    const guistylecalls::DrawArguments arguments{m_Ptr, position, isHover, isActive, on, hasKeyboardFocus};
    s_Call(content, &arguments);
}

void GUIStyle::DrawWithText(const Rect& position, System::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(GUIContent::TempFromText(text), position, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::DrawWithImage(const Rect& position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(GUIContent::TempFromImage(image), position, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::DrawWithContent(const Rect& position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(content, position, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::DrawWithFlags(const Rect& position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // Draws with the shared empty content, for callers that want the style alone without text or
    // image.
    Draw(GUIContent::GetNone(), position, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::DrawForControl(const Rect& position, GUIContent* content, int32_t controlID, bool on)
{
    if (content == nullptr)
    {
        Debug::LogErrorMessage(System::String::New("Style.Draw may not be called with GUIContent that is null.").Get());
        return;
    }
    static Managed::InternalCall<void(void*, const Rect*, GUIContent*, int32_t, bool)> s_Call(
        "VornaEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2");
    // The engine is given the control ID in place of the separate hover, active and focus flags
    // that Draw takes.
    s_Call(m_Ptr, &position, content, controlID, on);
}

Color GUIStyle::CursorColorNow()
{
    static Managed::InternalCall<float()> s_Offset("VornaEngine.GUIStyle::Internal_GetCursorFlashOffset");
    // Raises when there is no current skin, so DrawWithTextSelection, and DrawCursor during a
    // repaint, need one.
    GUISettings& settings = *GUISkin::GetCurrentChecked()->GetSettings();
    const float period = settings.GetCursorFlashSpeed();
    const Color color = settings.GetCursorColor();
    // Zero means a steady cursor. Without this exit fmod by zero would give NaN, the comparison
    // below would be false, and the cursor would stay invisible.
    if (period == 0.0f)
        return color;
    // Time since the flash offset, folded into one period and scaled to a fraction. With a period
    // of 2 seconds, 4.5 seconds elapsed leave 0.5, phase 0.25, and the cursor shows; 5.5 seconds
    // leave 1.5, phase 0.75, and the colour is fully transparent. A negative elapsed time gives a
    // phase of zero or less and also shows the cursor.
    const float phase = std::fmod(Time::GetRealtimeSinceStartup() - s_Offset(), period) / period;
    return phase < 0.5f ? color : Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void GUIStyle::DrawCursor(const Rect& position, GUIContent* content, int32_t, int32_t character)
{
    Event* current = Event::GetCurrent();
    // Tested before the colour is worked out, so other events neither draw nor need a current
    // skin.
    if (current == nullptr || current->GetType() != kEventRepaint)
        return;
    const Color color = CursorColorNow();
    static Managed::InternalCall<void(void*, const Rect*, GUIContent*, int32_t, const Color*)> s_Call(
        "VornaEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor");
    s_Call(m_Ptr, &position, content, character, &color);
}

void GUIStyle::DrawWithTextSelection(const Rect& position, GUIContent* content, int32_t controlID, int32_t firstSelected,
                                     int32_t lastSelected, bool drawSelectionAsComposition)
{
    guistylecalls::DrawWithTextSelectionArguments a{};
    a.target = m_Ptr;
    a.position = position;
    a.firstPos = firstSelected;
    a.lastPos = lastSelected;
    // The blink is applied through the colour: in the hidden half the engine still gets a cursor
    // position, but with a transparent colour.
    a.cursorColor = CursorColorNow();
    a.selectionColor = GUISkin::GetCurrentChecked()->GetSettings()->GetSelectionColor();
    Event* current = Event::GetCurrent();
    // Without a current event there is no mouse position to test, and the style counts as not
    // hovered.
    a.isHover = current != nullptr && position.ContainsPoint(current->GetMousePosition());
    a.isActive = controlID == GUIUtility::GetHotControl();
    a.on = 0;
    // Focus needs both the keyboard control to match and the shared switch to be on.
    a.hasKeyboardFocus = controlID == GUIUtility::GetKeyboardControl() && s_ShowKeyboardFocus;
    a.drawSelectionAsComposition = drawSelectionAsComposition;
    static Managed::InternalCall<void(GUIContent*, const guistylecalls::DrawWithTextSelectionArguments*)> s_Call(
        "VornaEngine.GUIStyle::Internal_DrawWithTextSelection");
    s_Call(content, &a);
}

Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    static Managed::InternalCall<void(void*, GUIContent*, Vector2*)> s_Call("VornaEngine.GUIStyle::Internal_CalcSize");
    return CallForRecord<Vector2>(s_Call, m_Ptr, content);
}

float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    static Managed::InternalCall<float(void*, GUIContent*, float)> s_Call("VornaEngine.GUIStyle::Internal_CalcHeight");
    return s_Call(m_Ptr, content, width);
}

void GUIStyle::CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth)
{
    static Managed::InternalCall<void(void*, GUIContent*, float*, float*)> s_Call("VornaEngine.GUIStyle::Internal_CalcMinMaxWidth");
    // Both results are cleared first, so they read as zero and not as the caller's old values if
    // the engine writes nothing.
    minWidth = 0.0f;
    maxWidth = 0.0f;
    s_Call(m_Ptr, content, &minWidth, &maxWidth);
}

Vector2 GUIStyle::GetCursorPixelPosition(const Rect& position, GUIContent* content, int32_t cursorStringIndex)
{
    static Managed::InternalCall<void(void*, Rect*, GUIContent*, int32_t, Vector2*)> s_Call(
        "VornaEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition");
    return CallForRecord<Vector2>(s_Call, m_Ptr, position, content, cursorStringIndex);
}

int32_t GUIStyle::GetCursorStringIndex(const Rect& position, GUIContent* content, const Vector2& cursorPixelPosition)
{
    // The reverse of GetCursorPixelPosition: from a point to an index in the text.
    static Managed::InternalCall<int32_t(void*, const Rect*, GUIContent*, const Vector2*)> s_Call(
        "VornaEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex");
    return s_Call(m_Ptr, &position, content, &cursorPixelPosition);
}

int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(System::String* text, float width)
{
    static Managed::InternalCall<int32_t(void*, System::String*, float)> s_Call(
        "VornaEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth");
    return s_Call(m_Ptr, text, width);
}

Vector2 GUIStyle::CalcScreenSize(const Vector2& contentSize)
{
    // GetPadding makes the wrapper on first use, so even this calculation can fill the m_Padding
    // slot.
    RectOffset& padding = *GetPadding();
    const float fixedWidth = GetFixedWidth();
    const float fixedHeight = GetFixedHeight();
    // Each axis is decided on its own, and zero means not fixed. With no fixed width, content
    // 50.25 wide and paddings of 4 and 6 give 60.25, rounded up to 61. With a fixed width of 80
    // the result is 80, whatever the content and padding. A fixed value is returned unrounded.
    return Vector2{fixedWidth != 0.0f ? fixedWidth : std::ceil(contentSize.x + float(padding.GetLeft()) + float(padding.GetRight())),
                   fixedHeight != 0.0f ? fixedHeight : std::ceil(contentSize.y + float(padding.GetTop()) + float(padding.GetBottom()))};
}

Managed::Ref<System::String> GUIStyle::ToText()
{
    return System::String::New("GUIStyle '" + System::String::ToUTF8(GetName().Get()) + "'");
}

GUIStyle* GUIStyle::FromStyleName(System::String* name)
{
    GUISkin* skin = GUISkin::GetCurrent();
    if (skin == nullptr)
    {
        Debug::LogErrorMessage(System::String::New("Unable to use a named GUIStyle without a current skin. Most likely you need to move "
                                                   "your GUIStyle initialization code to OnGUI")
                                   .Get());
        // Callers get a usable style here as well as from GetStyle, which answers the same error
        // style for an unknown name.
        return GUISkin::GetError();
    }
    return skin->GetStyle(name);
}

GUIStyle* GUIStyle::GetNone()
{
    // One object serves all callers, so a change made through it is seen by all of them. After
    // ForgetNone the next call makes a fresh one.
    if (!s_None)
        s_None = Managed::New<GUIStyle>();
    return s_None.Get();
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUIStyle, "VornaEngine", "GUIStyle", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    // The quoted names are what managed code and serialization see. m_LayoutFields and
    // m_LayoutFieldsKept are not registered, as they only repeat what the record holds.
    VORNA_NAMED_FIELD("m_Normal", m_Normal);
    VORNA_NAMED_FIELD("m_Hover", m_Hover);
    VORNA_NAMED_FIELD("m_Active", m_Active);
    VORNA_NAMED_FIELD("m_Focused", m_Focused);
    VORNA_NAMED_FIELD("m_OnNormal", m_OnNormal);
    VORNA_NAMED_FIELD("m_OnHover", m_OnHover);
    VORNA_NAMED_FIELD("m_OnActive", m_OnActive);
    VORNA_NAMED_FIELD("m_OnFocused", m_OnFocused);
    VORNA_NAMED_FIELD("m_Border", m_Border);
    VORNA_NAMED_FIELD("m_Padding", m_Padding);
    VORNA_NAMED_FIELD("m_Margin", m_Margin);
    VORNA_NAMED_FIELD("m_Overflow", m_Overflow);
    // The one instance field whose managed name differs from its member name.
    VORNA_NAMED_FIELD("m_FontInternal", m_Font);
    // Registered by address, so managed code and DrawWithTextSelection share the same switch.
    c.Static("showKeyboardFocus", &VornaEngine::GUIStyle::s_ShowKeyboardFocus);
    c.Static("s_None", &VornaEngine::GUIStyle::s_None);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructCopy);
    VORNA_FINALIZER();
    VORNA_NAMED_METHOD("get_name", GetName);
    VORNA_NAMED_METHOD("set_name", SetName);
    VORNA_METHOD(GetState);
    VORNA_METHOD(SetState);
    VORNA_NAMED_METHOD("get_normal", GetNormal);
    VORNA_NAMED_METHOD("set_normal", SetNormal);
    VORNA_METHOD(GetOffset);
    VORNA_METHOD(SetOffset);
    VORNA_NAMED_METHOD("get_border", GetBorder);
    VORNA_NAMED_METHOD("get_margin", GetMargin);
    VORNA_NAMED_METHOD("set_margin", SetMargin);
    VORNA_NAMED_METHOD("get_padding", GetPadding);
    VORNA_NAMED_METHOD("set_padding", SetPadding);
    // Border and overflow have no setter of their own; SetOffset reaches them with index 0 or 3.
    VORNA_NAMED_METHOD("get_overflow", GetOverflow);
    VORNA_NAMED_METHOD("get_imagePosition", GetImagePosition);
    VORNA_NAMED_METHOD("set_imagePosition", SetImagePosition);
    VORNA_NAMED_METHOD("get_alignment", GetAlignment);
    VORNA_NAMED_METHOD("set_alignment", SetAlignment);
    VORNA_NAMED_METHOD("get_wordWrap", GetWordWrap);
    VORNA_NAMED_METHOD("set_wordWrap", SetWordWrap);
    VORNA_NAMED_METHOD("get_clipping", GetClipping);
    VORNA_NAMED_METHOD("set_clipping", SetClipping);
    VORNA_NAMED_METHOD("get_fixedWidth", GetFixedWidth);
    VORNA_NAMED_METHOD("set_fixedWidth", SetFixedWidth);
    VORNA_NAMED_METHOD("get_fixedHeight", GetFixedHeight);
    VORNA_NAMED_METHOD("set_fixedHeight", SetFixedHeight);
    VORNA_NAMED_METHOD("get_stretchWidth", GetStretchWidth);
    VORNA_NAMED_METHOD("set_stretchWidth", SetStretchWidth);
    VORNA_NAMED_METHOD("get_stretchHeight", GetStretchHeight);
    VORNA_NAMED_METHOD("set_stretchHeight", SetStretchHeight);
    VORNA_NAMED_METHOD("get_fontSize", GetFontSize);
    VORNA_NAMED_METHOD("set_fontSize", SetFontSize);
    VORNA_NAMED_METHOD("get_fontStyle", GetFontStyle);
    VORNA_NAMED_METHOD("set_fontStyle", SetFontStyle);
    VORNA_NAMED_METHOD("get_richText", GetRichText);
    VORNA_NAMED_METHOD("set_richText", SetRichText);
    VORNA_NAMED_METHOD("get_contentOffset", GetContentOffset);
    VORNA_NAMED_METHOD("set_contentOffset", SetContentOffset);
    VORNA_NAMED_METHOD("get_clipOffset", GetClipOffset);
    VORNA_NAMED_METHOD("set_clipOffset", SetClipOffset);
    VORNA_NAMED_METHOD("get_lineHeight", GetLineHeight);
    VORNA_NAMED_METHOD("get_font", GetFont);
    VORNA_NAMED_METHOD("set_font", SetFont);
    VORNA_METHOD(SetDefaultFont);
    VORNA_METHOD(InternalOnAfterDeserialize);
    VORNA_METHOD(DrawWithText);
    VORNA_METHOD(DrawWithImage);
    VORNA_METHOD(DrawWithContent);
    VORNA_METHOD(DrawWithFlags);
    VORNA_METHOD(DrawForControl);
    VORNA_METHOD(DrawCursor);
    VORNA_METHOD(DrawWithTextSelection);
    VORNA_METHOD(CalcSize);
    // Defined inline in the header, unlike the measuring methods registered around it.
    VORNA_METHOD(CalcSizeWithConstraints);
    VORNA_METHOD(CalcHeight);
    VORNA_METHOD(CalcMinMaxWidth);
    VORNA_METHOD(GetCursorPixelPosition);
    VORNA_METHOD(GetCursorStringIndex);
    VORNA_METHOD(GetNumCharactersThatFitWithinWidth);
    VORNA_METHOD(CalcScreenSize);
    VORNA_NAMED_METHOD("ToString", ToText);
    VORNA_METHOD(FromStyleName);
    VORNA_NAMED_METHOD("get_none", GetNone);
    VORNA_METHOD(ForgetNone);
VORNA_CLASS_END
