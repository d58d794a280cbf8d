/*
 * Runs the immediate-mode controls: a call handles the current event and returns the control's
 * result for it. Labels, buttons, toggles and windows pass to the engine, while boxes, repeat
 * buttons, scrollbars, groups and window dragging are worked out here from the event and the hot
 * control. State that must outlast one event, such as the skin, the scroll timer, the window id
 * and the drag point, sits in statics. Public entry points check that a GUI pass is running,
 * groups must be closed with EndGroup, and CallWindowDelegate sets the window id that DragWindow
 * requires.
 */
#include "ScriptingAPI/GUI/GUI.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/DateTime.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/GuiTextEditState.h"
#include "ScriptingAPI/GUI/SliderHandler.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace VornaEngine
{
Managed::Ref<GUISkin> GUI::s_Skin;
// Distance that one arrow-button step moves a scrollbar, in the units of the scrollbar's value.
float GUI::s_ScrollStepSize = 10.0f;
// Id of the scrollbar whose arrow button was last active, or 0 when none is. A different id makes
// the next step count as a first step.
int32_t GUI::s_ScrollControlID = 0;
int32_t GUI::s_HotTextField = -1;
int32_t GUI::s_ScrollTroughSide = 0;
// Time in DateTime ticks of 100 nanoseconds before which a held arrow button makes no further
// step.
int64_t GUI::s_NextScrollStepTime = 0;
// Id of the window whose function is running; -1 means none, which is what DragWindow tests.
int32_t GUI::s_CurrentWindowID = -1;
// Where the pointer grabbed the dragged window, in that window's own coordinates.
Vector2 GUI::s_DragGrab{0.0f, 0.0f};

namespace guicontrols
{
// Turns a control's name into the number that is passed on when a control id is requested. The
// functions below keep the result in a local static, so the managed string is made once, on the
// first call.
int32_t Hint(const char* name)
{
    return System::String::New(name)->GetHashCode();
}

// Used before engine calls that take the style as a bare pointer, so a missing style raises here
// and does not reach the engine as an unchecked null.
void* StylePointer(GUIStyle* style)
{
    if (style == nullptr)
        Managed::ThrowNullReference();
    return style->GetNativePtr();
}

}

int32_t GUI::BoxHint()
{
    static const int32_t s_Hint = guicontrols::Hint("Box");
    return s_Hint;
}

int32_t GUI::RepeatButtonHint()
{
    static const int32_t s_Hint = guicontrols::Hint("repeatButton");
    return s_Hint;
}

int32_t GUI::ToggleHint()
{
    static const int32_t s_Hint = guicontrols::Hint("Toggle");
    return s_Hint;
}

// Shared by sliders and scrollbars; a scrollbar passes its own id on to the slider inside it.
int32_t GUI::SliderHint()
{
    static const int32_t s_Hint = guicontrols::Hint("Slider");
    return s_Hint;
}

int32_t GUI::GroupHint()
{
    static const int32_t s_Hint = guicontrols::Hint("BeginGroup");
    return s_Hint;
}

int32_t GUI::DragWindowHint()
{
    static const int32_t s_Hint = guicontrols::Hint("DragWindow");
    return s_Hint;
}

int32_t GUI::ScrollViewHint()
{
    static const int32_t s_Hint = guicontrols::Hint("scrollView");
    return s_Hint;
}

Color GUI::GetColor()
{
    static Managed::InternalCall<void(Color*)> s_Call("VornaEngine.GUI::INTERNAL_get_color");
    // The engine fills the colour through a pointer that CallForRecord supplies.
    return CallForRecord<Color>(s_Call);
}

void GUI::SetColor(const Color& color)
{
    static Managed::InternalCall<void(const Color*)> s_Call("VornaEngine.GUI::INTERNAL_set_color");
    s_Call(&color);
}

void GUI::SetContentColor(const Color& color)
{
    static Managed::InternalCall<void(const Color*)> s_Call("VornaEngine.GUI::INTERNAL_set_contentColor");
    s_Call(&color);
}

bool GUI::GetChanged()
{
    static Managed::InternalCall<bool()> s_Call("VornaEngine.GUI::get_changed");
    return s_Call();
}

void GUI::SetChanged(bool changed)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.GUI::set_changed");
    s_Call(changed);
}

bool GUI::GetEnabled()
{
    static Managed::InternalCall<bool()> s_Call("VornaEngine.GUI::get_enabled");
    return s_Call();
}

void GUI::SetEnabled(bool enabled)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.GUI::set_enabled");
    s_Call(enabled);
}

Managed::Ref<Material> GUI::GetBlendMaterial()
{
    static Managed::InternalCall<System::Object*()> s_Call("VornaEngine.GUI::get_blendMaterial");
    return Managed::Cast<Material>(s_Call());
}

Managed::Ref<Material> GUI::GetBlitMaterial()
{
    static Managed::InternalCall<System::Object*()> s_Call("VornaEngine.GUI::get_blitMaterial");
    return Managed::Cast<Material>(s_Call());
}

bool GUI::GetUsePageScrollbars()
{
    static Managed::InternalCall<bool()> s_Call("VornaEngine.GUI::get_usePageScrollbars");
    return s_Call();
}

void GUI::InternalRepaintEditorWindow()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.GUI::InternalRepaintEditorWindow");
    s_Call();
}

GUISkin* GUI::GetCurrentSkin()
{
    GUIUtility::CheckInsideGuiPass();
    return s_Skin.Get();
}

// The script-side setter: it adds the pass check to SetSkin, which itself can run outside a GUI
// pass.
void GUI::SetCurrentSkin(GUISkin* skin)
{
    GUIUtility::CheckInsideGuiPass();
    SetSkin(skin);
}

void GUI::SetSkin(GUISkin* skin)
{
    // A skin that is null, or that the engine's bool operator rejects, is replaced by the default
    // skin, so passing null is a way to return to the default.
    if (!VornaEngine::Object::OperatorBool(skin))
        skin = GUIUtility::GetDefaultSkin();
    s_Skin = skin;
    if (skin == nullptr)
        Managed::ThrowNullReference();
    // Storing the skin in the static is not enough; the skin also has to make itself current.
    skin->MakeCurrent();
}

void GUI::DrawTextInRect(const Rect& position, System::String* text)
{
    // Reads the static directly, so a missing skin raises the null-reference exception before
    // LabelWithStyle checks the pass.
    if (!s_Skin)
        Managed::ThrowNullReference();
    LabelWithStyle(position, GUIContent::TempFromText(text), s_Skin->GetLabel());
}

void GUI::LabelTextWithStyle(const Rect& position, System::String* text, GUIStyle* style)
{
    LabelWithStyle(position, GUIContent::TempFromText(text), style);
}

void GUI::LabelWithStyle(const Rect& position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckInsideGuiPass();
    DoLabel(content, guicontrols::StylePointer(style), position);
}

void GUI::DoLabel(GUIContent* content, void* stylePtr, const Rect& position)
{
    static Managed::InternalCall<void(const Rect*, GUIContent*, void*)> s_Call("VornaEngine.GUI::INTERNAL_CALL_DoLabel");
    // The engine receives the address of a local copy, so it has no pointer to the caller's rect.
    // The button and toggle calls do the same.
    const Rect copy = position;
    s_Call(&copy, content, stylePtr);
}

void GUI::DrawBox(const Rect& position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckInsideGuiPass();
    if (style == nullptr)
        Managed::ThrowNullReference();
    // The id is requested for each event, not just for repaint, so the number of ids taken in a
    // pass does not depend on the event type.
    const int32_t id = GUIUtility::GetControlID(BoxHint(), kFocusPassive);
    if (Event::GetCurrentChecked().GetType() == kEventRepaint)
        style->DrawForControl(position, content, id, false);
}

bool GUI::ButtonInRect(const Rect& position, System::String* text)
{
    GUISkin* skin = GetCurrentSkin();
    if (skin == nullptr)
        Managed::ThrowNullReference();
    return ButtonWithContent(position, GUIContent::TempFromText(text), skin->GetButton());
}

bool GUI::ButtonWithContent(const Rect& position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckInsideGuiPass();
    return ButtonInCheckedPass(position, content, style);
}

// Skips the pass check, so the caller must have made it already, as ButtonWithContent does.
bool GUI::ButtonInCheckedPass(const Rect& position, GUIContent* content, GUIStyle* style)
{
    return DoButtonCall(position, content, guicontrols::StylePointer(style));
}

bool GUI::DoButtonCall(const Rect& position, GUIContent* content, void* stylePtr)
{
    static Managed::InternalCall<bool(const Rect*, GUIContent*, void*)> s_Call("VornaEngine.GUI::INTERNAL_CALL_DoButton");
    const Rect copy = position;
    return s_Call(&copy, content, stylePtr);
}

// Returns true on every repaint while the button is held with the pointer inside, and once more on
// release inside. The press itself returns false: it makes the button hot and uses the event.
bool GUI::RepeatButtonCore(const Rect& position, GUIContent* content, GUIStyle* style, int32_t focus)
{
    GUIUtility::CheckInsideGuiPass();
    if (style == nullptr)
        Managed::ThrowNullReference();
    const int32_t id = GUIUtility::GetControlIDInRect(RepeatButtonHint(), focus, position);
    Event& current = Event::GetCurrentChecked();
    switch (current.GetTypeForControl(id))
    {
        case kEventMouseDown:
            if (position.ContainsPoint(current.GetMousePosition()))
            {
                GUIUtility::SetHotControl(id);
                current.Use();
            }
            return false;
        case kEventMouseUp:
            // A release belongs to the control that took the press, wherever the pointer is now.
            // Without this test a button would react to the end of another control's drag.
            if (GUIUtility::GetHotControl() != id)
                return false;
            // Released even when the pointer has left the button, or the control would stay hot;
            // the return value alone depends on the position.
            GUIUtility::SetHotControl(0);
            current.Use();
            return position.ContainsPoint(current.GetMousePosition());
        case kEventRepaint:
            style->DrawForControl(position, content, id, false);
            // Moving off the button while holding it stops the repeats but keeps it hot, so they
            // resume when the pointer comes back.
            return GUIUtility::GetHotControl() == id && position.ContainsPoint(current.GetMousePosition());
        default:
            return false;
    }
}

int64_t GUI::Now()
{
    return System::DateTime::GetNow().GetTicks();
}

float GUI::HorizontalSliderInRect(const Rect& position, float value, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb)
{
    GUIUtility::CheckInsideGuiPass();
    const int32_t id = GUIUtility::GetControlIDInRect(SliderHint(), kFocusNative, position);
    // A size of 0 makes this a plain slider; scrollbars pass the visible size instead.
    return SliderCore(position, value, 0.0f, leftValue, rightValue, slider, thumb, true, id);
}

float GUI::SliderCore(const Rect& position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb,
                      bool horizontal, int32_t id)
{
    GUIUtility::CheckInsideGuiPass();
    // The handler lives for one event, so nothing it holds as a member survives to the next step
    // of a drag.
    SliderHandler handler{position, value, size, start, end, slider, thumb, horizontal, id};
    return handler.ProcessEvent();
}

namespace guicontrols
{
// The skin's style named after the bar's style and the suffix.
GUIStyle* PartStyle(GUIStyle* style, const char* suffix)
{
    GUISkin* skin = GUI::GetCurrentSkin();
    if (style == nullptr || skin == nullptr)
        Managed::ThrowNullReference();
    return skin->GetStyle(System::String::Concat(style->GetName().Get(), System::String::New(suffix).Get()).Get());
}
}

float GUI::HorizontalScrollbarInRect(const Rect& position, float value, float size, float leftValue, float rightValue, GUIStyle* style)
{
    GUIUtility::CheckInsideGuiPass();
    return ScrollbarCore(position, value, size, leftValue, rightValue, style, guicontrols::PartStyle(style, "Thumb"),
                         guicontrols::PartStyle(style, "LeftButton"), guicontrols::PartStyle(style, "RightButton"), true);
}

float GUI::VerticalScrollbarInRect(const Rect& position, float value, float size, float topValue, float bottomValue, GUIStyle* style)
{
    GUIUtility::CheckInsideGuiPass();
    return ScrollbarCore(position, value, size, topValue, bottomValue, style, guicontrols::PartStyle(style, "Thumb"),
                         guicontrols::PartStyle(style, "UpButton"), guicontrols::PartStyle(style, "DownButton"), false);
}

// Lays out the two arrow buttons and the track between them, lets the slider handle the track,
// then applies arrow steps to the value the slider returned. The range may run either way, from
// start up to end or down to it.
float GUI::ScrollbarCore(const Rect& position, float value, float size, float start, float end, GUIStyle* style, GUIStyle* thumb,
                         GUIStyle* startButton, GUIStyle* endButton, bool horizontal)
{
    GUIUtility::CheckInsideGuiPass();
    if (startButton == nullptr || endButton == nullptr)
        Managed::ThrowNullReference();
    // One id serves the track and both arrows, and it is also the key for the step timer.
    const int32_t id = GUIUtility::GetControlIDInRect(SliderHint(), kFocusPassive, position);
    Rect track, startRect, endRect;
    if (horizontal)
    {
        const float left = startButton->GetFixedWidth();
        const float right = endButton->GetFixedWidth();
        // With x 10, width 200 and buttons 15 wide, the track starts at 25 and is 170 wide, and
        // the end button starts at 195. A fixed width of 0 gives that end to the track.
        track = Rect{position.x + left, position.y, position.width - left - right, position.height};
        startRect = Rect{position.x, position.y, left, position.height};
        endRect = Rect{position.GetXMax() - right, position.y, right, position.height};
    }
    else
    {
        const float top = startButton->GetFixedHeight();
        const float bottom = endButton->GetFixedHeight();
        track = Rect{position.x, position.y + top, position.width, position.height - top - bottom};
        startRect = Rect{position.x, position.y, position.width, top};
        endRect = Rect{position.x, position.GetYMax() - bottom, position.width, bottom};
    }
    value = SliderCore(track, value, size, start, end, style, thumb, horizontal, id);
    Event& current = Event::GetCurrentChecked();
    // Read after the slider has run, so a release that the slider used shows as used here and does
    // not count as an arrow release below.
    const int32_t typeSeen = current.GetType();
    // Makes the start arrow move towards start and the end arrow towards end, also when start is
    // the larger number.
    const float direction = start < end ? 1.0f : -1.0f;
    if (ScrollerArrowButton(id, startRect, startButton))
        value -= direction * s_ScrollStepSize;
    if (ScrollerArrowButton(id, endRect, endButton))
        value += direction * s_ScrollStepSize;
    // The type changed from mouse up to used between the two reads, so an arrow button took the
    // release. Clearing the id makes the next press step at once. The test is here and not in
    // ScrollerArrowButton, which returns early when the release lies outside the button.
    if (typeSeen == kEventMouseUp && current.GetType() == kEventUsed)
        s_ScrollControlID = 0;
    // The value is the near edge of the visible part, so its limit is one size short of the far
    // end. For 0 to 100 with size 20, an end step from 75 gives 85 and is cut to 80; for 100 to 0
    // the allowed range is again 0 to 80.
    return start < end ? Mathf::ClampFloat(value, start, end - size) : Mathf::ClampFloat(value, end, start - size);
}

// Tells the caller whether to move one step now. The first active call steps at once and starts
// the longer wait set by kScrollFirstDelayTicks; later calls step when the stored time has passed,
// and each step sets the next time.
bool GUI::ScrollerArrowButton(int32_t scrollerID, const Rect& position, GUIStyle* style)
{
    if (!RepeatButtonCore(position, GUIContent::GetNone(), style, kFocusPassive))
        return false;
    // Must be read before the id is stored on the next line, or no call would count as the first.
    const bool first = s_ScrollControlID != scrollerID;
    s_ScrollControlID = scrollerID;
    const int64_t now = Now();
    bool step = true;
    if (first)
        s_NextScrollStepTime = now + kScrollFirstDelayTicks;
    else if (now >= s_NextScrollStepTime)
        s_NextScrollStepTime = now + kScrollRepeatDelayTicks;
    else
        step = false;
    // A held button reports itself on repaint, so another repaint is requested to keep the steps
    // coming while the mouse rests. On a release the event is already used and no repaint is asked
    // for.
    if (Event::GetCurrentChecked().GetType() == kEventRepaint)
        InternalRepaintEditorWindow();
    return step;
}

bool GUI::ToggleInRect(const Rect& position, bool value, System::String* text)
{
    GUISkin* skin = GetCurrentSkin();
    if (skin == nullptr)
        Managed::ThrowNullReference();
    return ToggleWithContent(position, value, GUIContent::TempFromText(text), skin->GetToggle());
}

bool GUI::ToggleWithContent(const Rect& position, bool value, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckInsideGuiPass();
    // Fetched before the id is requested, so a missing style raises without taking a control id.
    void* stylePtr = guicontrols::StylePointer(style);
    const int32_t id = GUIUtility::GetControlIDInRect(ToggleHint(), kFocusNative, position);
    return DoToggleCall(position, id, value, content, stylePtr);
}

bool GUI::DoToggleCall(const Rect& position, int32_t controlID, bool value, GUIContent* content, void* stylePtr)
{
    static Managed::InternalCall<bool(const Rect*, int32_t, bool, GUIContent*, void*)> s_Call("VornaEngine.GUI::INTERNAL_CALL_DoToggle");
    const Rect copy = position;
    return s_Call(&copy, controlID, value, content, stylePtr);
}

void GUI::BeginGroupInRect(const Rect& position)
{
    // Passes the shared empty objects themselves, because BeginGroupWithContent recognises the
    // clip-only case by comparing pointers.
    BeginGroupWithContent(position, GUIContent::GetNone(), GUIStyle::GetNone());
}

// The empty content with the empty style draws nothing and leaves the mouse alone, but clips.
void GUI::BeginGroupWithContent(const Rect& position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckInsideGuiPass();
    if (style == nullptr)
        Managed::ThrowNullReference();
    // Requested before the shortcut test, so plain and styled groups take the same number of ids.
    const int32_t id = GUIUtility::GetControlID(GroupHint(), kFocusPassive);
    if (content != GUIContent::GetNone() || style != GUIStyle::GetNone())
    {
        Event& current = Event::GetCurrentChecked();
        // The background is drawn on repaint; on other events a pointer inside the group marks the
        // mouse as used, which tells that the GUI covers that spot.
        if (current.GetType() == kEventRepaint)
            style->DrawForControl(position, content, id, false);
        else if (position.ContainsPoint(current.GetMousePosition()))
            GUIUtility::SetMouseUsed(true);
    }
    // Pushed on every event type, so that EndGroup's pop has a matching entry each time.
    GUIClip::PushClip(position, Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}, false);
}

// Removes the innermost clip without checking who pushed it, so calls must nest properly with the
// begin calls.
void GUI::EndGroup()
{
    GUIUtility::CheckInsideGuiPass();
    GUIClip::Pop();
}

Rect GUI::WindowWithText(int32_t id, const Rect& clientRect, WindowFunction* function, System::String* text)
{
    GUISkin* skin = GetCurrentSkin();
    if (skin == nullptr)
        Managed::ThrowNullReference();
    return WindowWithContent(id, clientRect, function, GUIContent::TempFromText(text), skin->GetWindow());
}

Rect GUI::WindowWithContent(int32_t id, const Rect& clientRect, WindowFunction* function, GUIContent* title, GUIStyle* style)
{
    GUIUtility::CheckInsideGuiPass();
    // The current skin travels with the call as an argument, as CallWindowDelegate later takes the
    // skin for the window's function as a parameter.
    return DoWindowCall(id, clientRect, function, title, style, GetCurrentSkin(), true);
}

Rect GUI::DoWindowCall(int32_t id, const Rect& clientRect, WindowFunction* function, GUIContent* title, GUIStyle* style, GUISkin* skin,
                       bool forceRectOnLayout)
{
    static Managed::InternalCall<void(int32_t, const Rect*, WindowFunction*, GUIContent*, GUIStyle*, GUISkin*, bool, Rect*)> s_Call(
        "VornaEngine.GUI::INTERNAL_CALL_DoWindow");
    // The window's rect comes back through the last pointer parameter, which CallForRecord adds.
    // Callers need the returned rect, since a drag can have moved the window.
    return CallForRecord<Rect>(s_Call, id, clientRect, function, title, style, skin, forceRectOnLayout);
}

// To be called from within a window function. A press inside the given rect starts the drag; after
// that the hot control decides, so the pointer may leave the rect without ending it.
void GUI::DragWindow(const Rect& position)
{
    GUIUtility::CheckInsideGuiPass();
    // The id tells which window to move. As -1 stands for no window, a window with that id cannot
    // be dragged.
    if (s_CurrentWindowID == -1)
        Managed::Raise<System::ArgumentException>("Dragging windows can only be done inside a window function.");
    const int32_t id = GUIUtility::GetControlID(DragWindowHint(), kFocusPassive);
    Event& current = Event::GetCurrentChecked();
    const Vector2 pointer = current.GetMousePosition();
    switch (current.GetTypeForControl(id))
    {
        case kEventMouseDown:
            if (position.ContainsPoint(pointer))
            {
                GUIUtility::SetHotControl(id);
                s_DragGrab = pointer;
                current.Use();
            }
            break;
        case kEventMouseDrag:
            if (GUIUtility::GetHotControl() == id)
            {
                // The pointer is in window coordinates, so the grab point follows it on screen.
                Rect window = GUILayoutUtility::GetWindowRect(s_CurrentWindowID);
                // Grabbed at (20, 10) and now at (25, 12), the window moves by (5, 2), which puts
                // the pointer over (20, 10) again. That is why s_DragGrab is not updated during
                // the drag.
                window.x += pointer.x - s_DragGrab.x;
                window.y += pointer.y - s_DragGrab.y;
                GUILayoutUtility::MoveWindow(s_CurrentWindowID, window);
                current.Use();
            }
            break;
        case kEventMouseUp:
            if (GUIUtility::GetHotControl() == id)
            {
                // Ends the drag wherever the pointer is; the window keeps the position set by the
                // last drag event.
                GUIUtility::SetHotControl(0);
                current.Use();
            }
            break;
        default:
            break;
    }
}

// An exception of the function leaves the layout and the skin switch undone; the engine
// hands it to GUIUtility.EndGUIFromException.
void GUI::CallWindowDelegate(WindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect, float width, float height,
                             GUIStyle* style)
{
    GUILayoutUtility::SelectStateById(id, true);
    // Held in its own reference, because the skin switch below overwrites the static that held it.
    // If it is null, restoring it selects the default skin.
    Managed::Ref<GUISkin> previous = GetCurrentSkin();
    Event& current = Event::GetCurrentChecked();
    if (current.GetType() == kEventLayout)
    {
        Managed::Ref<System::Array> options;
        // A non-zero forceRect fixes the layout to the given width and height; otherwise null
        // options are passed and the two sizes go unused.
        if (forceRect != 0)
        {
            options = System::Array::NewOf<Managed::Ref<GUILayoutOption>>(2);
            options->SetRef(0, GUILayout::MakeSizeOption(width).Get());
            options->SetRef(1, GUILayout::MakeHeightSizeOption(height).Get());
        }
        GUILayoutUtility::BeginWindowLayout(id, style, options.Get());
    }
    // A null skin argument selects the default skin through SetSkin.
    SetCurrentSkin(skin);
    if (function == nullptr)
        Managed::ThrowNullReference();
    int32_t windowID = id;
    // The delegate call takes the addresses of its arguments, so the id needs a local variable
    // that lives until Invoke returns.
    void* arguments[] = {&windowID};
    // Saved and put back instead of reset to -1, so a call made from inside another window
    // function leaves the outer window's id intact.
    const int32_t outerWindowID = s_CurrentWindowID;
    s_CurrentWindowID = id;
    try
    {
        function->Invoke(arguments);
    }
    catch (...)
    {
        // Restored on failure too, or DragWindow would go on accepting calls outside a window
        // function and would move this window.
        s_CurrentWindowID = outerWindowID;
        throw;
    }
    s_CurrentWindowID = outerWindowID;
    // Computes the positions that the function's layout requests made necessary, so it has to come
    // after the function and just for layout events.
    if (current.GetType() == kEventLayout)
        GUILayoutUtility::LayoutTopLevel();
    // Comes last, so the caller's later controls are drawn with the skin that was set before the
    // window.
    SetCurrentSkin(previous.Get());
}
}

// The delegate type is registered as nested in GUI, matching its place as GUI::WindowFunction in
// C++.
VORNA_CLASS_BEGIN(VornaEngine::GUI::WindowFunction, "VornaEngine", "WindowFunction", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::GUI);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUI, "VornaEngine", "GUI", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    c.Static("s_Skin", &VornaEngine::GUI::s_Skin);
    // These statics are registered by address, so the managed side shares the storage that the
    // scrollbar code here reads and writes.
    c.Static("s_ScrollStepSize", &VornaEngine::GUI::s_ScrollStepSize);
    c.Static("s_ScrollControlId", &VornaEngine::GUI::s_ScrollControlID);
    c.Static("s_HotTextField", &VornaEngine::GUI::s_HotTextField);
    c.Static("s_ScrollTroughSide", &VornaEngine::GUI::s_ScrollTroughSide);
    // The managed name differs from the C++ member, so the two have to be searched for separately.
    c.Static("nextScrollStepTime", &VornaEngine::GUI::s_NextScrollStepTime);
    VORNA_NAMED_METHOD("get_color", GetColor);
    VORNA_NAMED_METHOD("set_color", SetColor);
    VORNA_NAMED_METHOD("set_contentColor", SetContentColor);
    VORNA_NAMED_METHOD("get_changed", GetChanged);
    VORNA_NAMED_METHOD("set_changed", SetChanged);
    VORNA_NAMED_METHOD("get_enabled", GetEnabled);
    VORNA_NAMED_METHOD("set_enabled", SetEnabled);
    VORNA_NAMED_METHOD("get_blendMaterial", GetBlendMaterial);
    VORNA_NAMED_METHOD("get_blitMaterial", GetBlitMaterial);
    VORNA_NAMED_METHOD("get_usePageScrollbars", GetUsePageScrollbars);
    VORNA_METHOD(InternalRepaintEditorWindow);
    // Scripts get the checked skin accessors as the property; the unchecked SetSkin is registered
    // beside them under its own name.
    VORNA_NAMED_METHOD("get_skin", GetCurrentSkin);
    VORNA_NAMED_METHOD("set_skin", SetCurrentSkin);
    VORNA_METHOD(SetSkin);
    VORNA_METHOD(DrawTextInRect);
    VORNA_METHOD(LabelTextWithStyle);
    VORNA_METHOD(LabelWithStyle);
    VORNA_METHOD(DoLabel);
    VORNA_METHOD(DrawBox);
    VORNA_METHOD(ButtonInRect);
    VORNA_METHOD(ButtonWithContent);
    VORNA_METHOD(DoButtonCall);
    VORNA_METHOD(RepeatButtonCore);
    VORNA_METHOD(TextAreaInRect);
    VORNA_METHOD(DoTextFieldWithLimit);
    VORNA_METHOD(DoTextFieldSecure);
    VORNA_METHOD(DoTextFieldCore);
    VORNA_METHOD(TouchTextFieldEvent);
    VORNA_METHOD(DesktopTextFieldEvent);
    VORNA_METHOD(MaskedTextForDrawing);
    VORNA_METHOD(HorizontalSliderInRect);
    VORNA_METHOD(SliderCore);
    VORNA_METHOD(HorizontalScrollbarInRect);
    VORNA_METHOD(VerticalScrollbarInRect);
    VORNA_METHOD(ScrollbarCore);
    VORNA_METHOD(ScrollerArrowButton);
    VORNA_METHOD(ToggleInRect);
    VORNA_METHOD(ToggleWithContent);
    VORNA_METHOD(DoToggleCall);
    VORNA_METHOD(BeginGroupInRect);
    VORNA_METHOD(BeginGroupWithContent);
    VORNA_METHOD(EndGroup);
    VORNA_METHOD(WindowWithText);
    VORNA_METHOD(WindowWithContent);
    VORNA_METHOD(DoWindowCall);
    VORNA_METHOD(DragWindow);
    VORNA_METHOD(CallWindowDelegate);
VORNA_CLASS_END
