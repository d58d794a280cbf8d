/*
 * Backs the managed GUIStyle class with a native GUIStyle kept in the object's cached pointer.
 * Init or InitCopy creates it, Cleanup frees it, and the property accessors reach it through Self.
 * Drawing and measuring calls take the native style pointer directly and combine it with converted
 * content and, where needed, the current display's state. Pointers given out to a style's states
 * and offsets refer to the style's own data, so they must not be used after its Cleanup.
 */
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindings.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/UTF16String.h"

namespace GUIStyleBindings
{
using imguibindings::CurrentState;
using imguibindings::FromPointer;
// Passed to the checked look-up by GetFontInternalDuringLoadingThread, in place of the plain
// look-up of GetFontInternal.
constexpr uint32_t kSafeWhileLoading = 0x800000;

// Raises when the object has no native style, for example after Cleanup has cleared its pointer,
// so callers can use the reference without a test.
GUIStyle& Self(ScriptingObjectPtr self)
{
    return *GetNativeHandleOrThrow<GUIStyle>(self);
}

void Init(ScriptingObjectPtr self)
{
    // The object is tested before the allocation, so a null one raises without leaving a style
    // that nobody owns.
    if (self == nullptr)
        RaiseNullException("GetRef");
    SetCachedPtrInScriptingObject(self, VORNA_NEW(GUIStyle, kMemUtility)());
}

// Gives the new object a native style of its own, copy-constructed from the other's, so the two
// are freed separately by their own Cleanup.
void InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    if (self == nullptr)
        RaiseNullException("GetRef");
    // Resolved before the allocation: a missing source raises while there is still nothing to
    // free.
    const GUIStyle& source = Self(other);
    SetCachedPtrInScriptingObject(self, VORNA_NEW(GUIStyle, kMemUtility)(source));
}

void Cleanup(ScriptingObjectPtr self)
{
    // Reads the pointer without Self, because a null object or one already cleaned up is accepted
    // here and must not raise.
    GUIStyle* style = self != nullptr ? static_cast<GUIStyle*>(GetCachedPtrFromScriptingObject(self)) : nullptr;
    if (style == nullptr)
        return;
    // Cleared before the delete, so the object does not keep the address of freed memory and a
    // repeated Cleanup does nothing.
    SetCachedPtrInScriptingObject(self, nullptr);
    VORNA_DELETE(style, kMemUtility);
}

ScriptingStringPtr get_name(ScriptingObjectPtr self)
{
    return ScriptingStringNew(Self(self).m_Name.c_str());
}

void set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    // The name is held as UTF-8 in the native style and converted back to a managed string by
    // get_name.
    Self(self).m_Name = ScriptingStringToUTF8(name);
}

// Writes out the address of the state itself, not a copy, so changes made through it show in the
// style. An index outside 0-7 raises before out is written.
void INTERNAL_CALL_GetStyleStatePtr(ScriptingObjectPtr self, int32_t index, void** out)
{
    *out = &imguibindings::CheckedState(Self(self), index);
}

void AssignStyleState(ScriptingObjectPtr self, int32_t index, void* source)
{
    // The index is checked first, so a bad one raises before the source is read. The assignment
    // then copies the state's value, and the source stays separate from the style.
    GUIStyleState& target = imguibindings::CheckedState(Self(self), index);
    target = FromPointer<GUIStyleState>(source);
}

// Works like the style state pointer, but for the four rect offsets, indices 0 to 3.
void INTERNAL_CALL_GetRectOffsetPtr(ScriptingObjectPtr self, int32_t index, void** out)
{
    *out = &imguibindings::CheckedOffset(Self(self), index);
}

void AssignRectOffset(ScriptingObjectPtr self, int32_t index, void* source)
{
    RectOffset& target = imguibindings::CheckedOffset(Self(self), index);
    // Copies the offset into the style; later changes to the source do not reach it.
    target = FromPointer<RectOffset>(source);
}

// The plain fields, one getter and setter each.
#define GUISTYLE_FIELD(getter, setter, Type, field, Stored)      \
    Type getter(ScriptingObjectPtr self)                         \
    {                                                            \
        return Type(Self(self).field);                           \
    }                                                            \
    void setter(ScriptingObjectPtr self, Type value)             \
    {                                                            \
        Self(self).field = Stored(value);                        \
    }
// The last argument is the type the setter converts to before storing. Flags are stored as a byte
// and seen by scripts as bool: set_wordWrap(true) stores 1, and the getter turns a nonzero byte
// back into true.
GUISTYLE_FIELD(get_imagePosition, set_imagePosition, int32_t, m_ImagePosition, int32_t)
GUISTYLE_FIELD(get_alignment, set_alignment, int32_t, m_Alignment, int32_t)
GUISTYLE_FIELD(get_wordWrap, set_wordWrap, bool, m_WordWrap, uint8_t)
GUISTYLE_FIELD(get_clipping, set_clipping, int32_t, m_TextClipping, int32_t)
GUISTYLE_FIELD(get_fixedWidth, set_fixedWidth, float, m_FixedWidth, float)
GUISTYLE_FIELD(get_fixedHeight, set_fixedHeight, float, m_FixedHeight, float)
GUISTYLE_FIELD(get_stretchWidth, set_stretchWidth, bool, m_StretchWidth, uint8_t)
GUISTYLE_FIELD(get_stretchHeight, set_stretchHeight, bool, m_StretchHeight, uint8_t)
GUISTYLE_FIELD(get_fontSize, set_fontSize, int32_t, m_FontSize, int32_t)
GUISTYLE_FIELD(get_fontStyle, set_fontStyle, int32_t, m_FontStyle, int32_t)
GUISTYLE_FIELD(get_richText, set_richText, bool, m_RichText, uint8_t)
#undef GUISTYLE_FIELD

void INTERNAL_get_contentOffset(ScriptingObjectPtr self, Vector2f* out)
{
    *out = Self(self).m_ContentOffset;
}

void INTERNAL_set_contentOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    Self(self).m_ContentOffset = *value;
}

void INTERNAL_get_Internal_clipOffset(ScriptingObjectPtr self, Vector2f* out)
{
    *out = Self(self).m_ClipOffset;
}

void INTERNAL_set_Internal_clipOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    Self(self).m_ClipOffset = *value;
}

// The style stores the font's instance ID instead of a pointer, so the font is looked up again on
// each read.
void SetFontInternal(ScriptingObjectPtr self, ScriptingObjectPtr font)
{
    Self(self).m_Font = GetInstanceIDFromScriptingObject(font);
}

// Resolves the stored ID at the time of the call, so the result follows the font object's present
// condition and not the one at assignment.
ScriptingObjectPtr GetFontInternal(ScriptingObjectPtr self)
{
    return InstanceIDToScriptingObject(Self(self).m_Font);
}

// Reads the same ID as GetFontInternal but through the checked look-up, for use while objects are
// being loaded.
ScriptingObjectPtr GetFontInternalDuringLoadingThread(ScriptingObjectPtr self)
{
    return InstanceIDToScriptingObjectChecked(Self(self).m_Font, kSafeWhileLoading);
}

// Needs neither content nor display state, so it also works when the GUI is not running.
float Internal_GetLineHeight(void* style)
{
    return FromPointer<GUIStyle>(style).GetLineHeight();
}

// The arguments arrive as one struct shared with the managed side, so its fields must keep the
// same order and sizes on both sides.
void Internal_Draw(ScriptingObjectPtr content, const GUIDrawArguments* arguments)
{
    const GUIStyle& style = FromPointer<GUIStyle>(arguments->style);
    // The flags are numbers in the struct; comparing with zero makes 0 false and other values
    // true.
    style.Draw(CurrentState(), arguments->rect, ManagedGUIContentToTempNative(content), arguments->isHover != 0,
               arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0);
}

// Takes a control ID where Internal_Draw takes explicit hover, active and focus flags.
void INTERNAL_CALL_Internal_Draw2(void* style, const Rectf* rect, ScriptingObjectPtr content, int32_t controlID, bool on)
{
    FromPointer<GUIStyle>(style).DrawWithControlID(CurrentState(), *rect, ManagedGUIContentToTempNative(content), controlID, on);
}

// Differs from Internal_Draw2 in the extra true given to the content conversion.
void INTERNAL_CALL_Internal_DrawPrefixLabel(void* style, const Rectf* rect, ScriptingObjectPtr content, int32_t controlID, bool on)
{
    FromPointer<GUIStyle>(style).DrawWithControlID(CurrentState(), *rect, ManagedGUIContentToTempNative(content, true), controlID,
                                                   on);
}

float Internal_GetCursorFlashOffset()
{
    const GUIManager* manager = GetGUIManager();
    // Uses the last input time of the current display. Without a manager the result is 0 and
    // CurrentState is not called, so that case does not raise even when the GUI is not running.
    return manager != nullptr ? manager->GetLastInputTime(CurrentState().m_DisplayIndex) : 0.0f;
}

// The cursor's place is given as a position in the content, and its colour comes from the caller,
// not from the style.
void INTERNAL_CALL_Internal_DrawCursor(void* style, const Rectf* rect, ScriptingObjectPtr content, int32_t position,
                                       const ColorRGBAf* cursorColor)
{
    FromPointer<GUIStyle>(style).DrawCursor(CurrentState(), *rect, ManagedGUIContentToTempNative(content), position, *cursorColor);
}

// Passes a text range and two colours besides the usual draw flags, all in one struct whose layout
// must agree with the managed one.
void Internal_DrawWithTextSelection(ScriptingObjectPtr content, const GUIDrawWithTextSelectionArguments* a)
{
    FromPointer<GUIStyle>(a->style).DrawWithTextSelection(
        CurrentState(), a->rect, ManagedGUIContentToTempNative(content), a->isHover != 0, a->isActive != 0, a->on != 0,
        a->hasKeyboardFocus != 0, a->drawSelectionAsComposition != 0, a->firstPos, a->lastPos, a->cursorColor, a->selectionColor);
}

// Takes no style: the font ID goes to the GUI-wide default, while SetFontInternal changes one
// style.
void SetDefaultFont(ScriptingObjectPtr font)
{
    SetDefaultGUIFont(GetInstanceIDFromScriptingObject(font));
}

// Turns a string index into a point; GetCursorStringIndex goes the other way, from a point to an
// index. Both need the same rectangle and content to agree.
void INTERNAL_CALL_Internal_GetCursorPixelPosition(void* style, const Rectf* rect, ScriptingObjectPtr content, int32_t index,
                                                   Vector2f* out)
{
    *out = FromPointer<GUIStyle>(style).GetCursorPixelPosition(CurrentState(), *rect, ManagedGUIContentToTempNative(content), index);
}

int32_t INTERNAL_CALL_Internal_GetCursorStringIndex(void* style, const Rectf* rect, ScriptingObjectPtr content, const Vector2f* point)
{
    return FromPointer<GUIStyle>(style).GetCursorStringIndex(CurrentState(), *rect, ManagedGUIContentToTempNative(content), *point);
}

int32_t Internal_GetNumCharactersThatFitWithinWidth(void* style, ScriptingStringPtr text, float width)
{
    const core::string utf8 = ScriptingStringToUTF8(text);
    // The text is measured in UTF-16 units, as managed strings are indexed. A character beyond the
    // basic plane takes four bytes in UTF-8 but two units here, so the UTF-8 size would be the
    // wrong length to pass. The buffer must outlive the call below.
    const UTF16String utf16(utf8.c_str(), utf8.size());
    return FromPointer<GUIStyle>(style).GetNumCharactersThatFitWithinWidth(utf16.GetText(), utf16.GetLength(), width);
}

// Every automatic layout request measures, mostly content that shows nothing: that takes no look-up
// of the display's state. Inline in the measuring bindings.
__attribute__((always_inline)) inline Vector2f Measure(const GUIStyle& style, ScriptingObjectPtr content, const Vector2f& constraints)
{
    // Made separately from the state look-up, so that measuring empty content also raises when the
    // GUI is not running.
    imguibindings::CheckGUIRunning();
    const GUIContent& measured = ManagedGUIContentToMeasure(content);
    // Such content has a size that depends on the style alone, so neither the constraints nor the
    // display's state is used.
    if (measured.ShowsNothing())
        return style.CalcSizeOfNothing();
    return style.CalcSize(GetGUIState(), measured, constraints);
}

// Passes zero for both constraints, where the variant below takes them from the caller.
void Internal_CalcSize(void* style, ScriptingObjectPtr content, Vector2f* out)
{
    *out = Measure(FromPointer<GUIStyle>(style), content, Vector2f(0.0f, 0.0f));
}

void INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* style, ScriptingObjectPtr content, const Vector2f* constraints, Vector2f* out)
{
    *out = Measure(FromPointer<GUIStyle>(style), content, *constraints);
}

float Internal_CalcHeight(void* style, ScriptingObjectPtr content, float width)
{
    // Goes through CurrentState, so the display's state is looked up even for content that shows
    // nothing; the shortcut in Measure is for sizes.
    return FromPointer<GUIStyle>(style).CalcHeight(CurrentState(), ManagedGUIContentToMeasure(content), width);
}

// Both widths come from one measurement and are written through the two pointers, which must
// therefore not be null.
void Internal_CalcMinMaxWidth(void* style, ScriptingObjectPtr content, float* minWidth, float* maxWidth)
{
    FromPointer<GUIStyle>(style).CalcMinMaxWidth(CurrentState(), ManagedGUIContentToMeasure(content), *minWidth, *maxWidth);
}
}

void RegisterGUIStyleBindings()
{
// The managed name is taken from the function name. The getters and setters made by GUISTYLE_FIELD
// are listed one by one as well, so a new field needs its two lines here.
#define GUISTYLE_BINDING(name) RegisterInternalCall("VornaEngine.GUIStyle::" #name, reinterpret_cast<const void*>(&GUIStyleBindings::name))
    GUISTYLE_BINDING(Init);
    GUISTYLE_BINDING(InitCopy);
    GUISTYLE_BINDING(Cleanup);
    GUISTYLE_BINDING(get_name);
    GUISTYLE_BINDING(set_name);
    GUISTYLE_BINDING(INTERNAL_CALL_GetStyleStatePtr);
    GUISTYLE_BINDING(AssignStyleState);
    GUISTYLE_BINDING(INTERNAL_CALL_GetRectOffsetPtr);
    GUISTYLE_BINDING(AssignRectOffset);
    GUISTYLE_BINDING(get_imagePosition);
    GUISTYLE_BINDING(set_imagePosition);
    GUISTYLE_BINDING(get_alignment);
    GUISTYLE_BINDING(set_alignment);
    GUISTYLE_BINDING(get_wordWrap);
    GUISTYLE_BINDING(set_wordWrap);
    GUISTYLE_BINDING(get_clipping);
    GUISTYLE_BINDING(set_clipping);
    GUISTYLE_BINDING(INTERNAL_get_contentOffset);
    GUISTYLE_BINDING(INTERNAL_set_contentOffset);
    GUISTYLE_BINDING(INTERNAL_get_Internal_clipOffset);
    GUISTYLE_BINDING(INTERNAL_set_Internal_clipOffset);
    GUISTYLE_BINDING(get_fixedWidth);
    GUISTYLE_BINDING(set_fixedWidth);
    GUISTYLE_BINDING(get_fixedHeight);
    GUISTYLE_BINDING(set_fixedHeight);
    GUISTYLE_BINDING(get_stretchWidth);
    GUISTYLE_BINDING(set_stretchWidth);
    GUISTYLE_BINDING(get_stretchHeight);
    GUISTYLE_BINDING(set_stretchHeight);
    GUISTYLE_BINDING(get_fontSize);
    GUISTYLE_BINDING(set_fontSize);
    GUISTYLE_BINDING(get_fontStyle);
    GUISTYLE_BINDING(set_fontStyle);
    GUISTYLE_BINDING(get_richText);
    GUISTYLE_BINDING(set_richText);
    GUISTYLE_BINDING(SetFontInternal);
    GUISTYLE_BINDING(GetFontInternal);
    GUISTYLE_BINDING(GetFontInternalDuringLoadingThread);
    GUISTYLE_BINDING(Internal_GetLineHeight);
    GUISTYLE_BINDING(Internal_Draw);
    GUISTYLE_BINDING(INTERNAL_CALL_Internal_Draw2);
    GUISTYLE_BINDING(INTERNAL_CALL_Internal_DrawPrefixLabel);
    GUISTYLE_BINDING(Internal_GetCursorFlashOffset);
    GUISTYLE_BINDING(INTERNAL_CALL_Internal_DrawCursor);
    GUISTYLE_BINDING(Internal_DrawWithTextSelection);
    GUISTYLE_BINDING(SetDefaultFont);
    GUISTYLE_BINDING(INTERNAL_CALL_Internal_GetCursorPixelPosition);
    GUISTYLE_BINDING(INTERNAL_CALL_Internal_GetCursorStringIndex);
    GUISTYLE_BINDING(Internal_GetNumCharactersThatFitWithinWidth);
    GUISTYLE_BINDING(Internal_CalcSize);
    GUISTYLE_BINDING(INTERNAL_CALL_Internal_CalcSizeWithConstraints);
    GUISTYLE_BINDING(Internal_CalcHeight);
    GUISTYLE_BINDING(Internal_CalcMinMaxWidth);
#undef GUISTYLE_BINDING
}
