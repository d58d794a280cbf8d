// VornaEngine.GUI: immediate-mode controls in explicit rectangles (labels, boxes, buttons,
// repeat buttons, toggles, groups and windows), the current skin and the GUI's colours and
// flags. Every control checks that a GUI pass runs; a null style raises the null-reference
// exception before anything is drawn.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class GUIContent;
class GUISkin;
class GUIStyle;
class GuiTextEditState;
class Material;

class GUI : public System::Object
{
    VORNA_CLASS(GUI, System::Object)
public:
    // VornaEngine.GUI/WindowFunction: draws a window's contents; takes the window ID.
    class WindowFunction : public System::MulticastDelegate
    {
        VORNA_CLASS(WindowFunction, System::MulticastDelegate)
    };

    class ScrollRegionState;

    static Color GetColor();
    static void SetColor(const Color& color);
    static void SetContentColor(const Color& color);
    static bool GetChanged();
    static void SetChanged(bool changed);
    static bool GetEnabled();
    static void SetEnabled(bool enabled);
    static Managed::Ref<Material> GetBlendMaterial();
    static Managed::Ref<Material> GetBlitMaterial();
    static bool GetUsePageScrollbars();
    static void InternalRepaintEditorWindow();

    static GUISkin* GetCurrentSkin();
    // Each pass starts with null here, which selects the default skin.
    static void SetCurrentSkin(GUISkin* skin);
    static void SetSkin(GUISkin* skin);

    static void DrawTextInRect(const Rect& position, System::String* text);
    static void LabelTextWithStyle(const Rect& position, System::String* text, GUIStyle* style);
    static void LabelWithStyle(const Rect& position, GUIContent* content, GUIStyle* style);
    static void DoLabel(GUIContent* content, void* stylePtr, const Rect& position);
    static void DrawBox(const Rect& position, GUIContent* content, GUIStyle* style);
    static bool ButtonInRect(const Rect& position, System::String* text);
    static bool ButtonWithContent(const Rect& position, GUIContent* content, GUIStyle* style);
    // The same button for a caller that checked the pass just before (a laid-out button's
    // reservation does, and nothing runs between the two).
    static bool ButtonInCheckedPass(const Rect& position, GUIContent* content, GUIStyle* style);
    static bool DoButtonCall(const Rect& position, GUIContent* content, void* stylePtr);
    // Answers true on every repaint while held inside, and on a release inside.
    static bool RepeatButtonCore(const Rect& position, GUIContent* content, GUIStyle* style, int32_t focus);
    static bool ToggleInRect(const Rect& position, bool value, System::String* text);
    static bool ToggleWithContent(const Rect& position, bool value, GUIContent* content, GUIStyle* style);
    static bool DoToggleCall(const Rect& position, int32_t controlID, bool value, GUIContent* content, void* stylePtr);
    static void BeginGroupInRect(const Rect& position);
    static void BeginGroupWithContent(const Rect& position, GUIContent* content, GUIStyle* style);
    static void EndGroup();
    static Rect WindowWithText(int32_t id, const Rect& clientRect, WindowFunction* function, System::String* text);
    static Rect WindowWithContent(int32_t id, const Rect& clientRect, WindowFunction* function, GUIContent* title, GUIStyle* style);
    static Rect DoWindowCall(int32_t id, const Rect& clientRect, WindowFunction* function, GUIContent* title, GUIStyle* style,
                             GUISkin* skin, bool forceRectOnLayout);
    // Inside a window function: a press in the rectangle (window coordinates) grabs the window and
    // drags move it with the pointer until the release.
    static void DragWindow(const Rect& position);
    // Called by the engine while it runs a window.
    static void CallWindowDelegate(WindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect, float width, float height,
                                   GUIStyle* style);

    // Sliders and scroll bars: a size above 0 is the visible part of a scroll bar's range
    // (its thumb), which presses on the trough page through.
    static float HorizontalSliderInRect(const Rect& position, float value, float leftValue, float rightValue, GUIStyle* slider,
                                        GUIStyle* thumb);
    static float SliderCore(const Rect& position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb,
                            bool horizontal, int32_t id);
    // The thumb and button styles are the skin's styles named after the bar's style.
    static float HorizontalScrollbarInRect(const Rect& position, float value, float size, float leftValue, float rightValue,
                                           GUIStyle* style);
    static float VerticalScrollbarInRect(const Rect& position, float value, float size, float topValue, float bottomValue,
                                         GUIStyle* style);
    static float ScrollbarCore(const Rect& position, float value, float size, float start, float end, GUIStyle* style, GUIStyle* thumb,
                               GUIStyle* startButton, GUIStyle* endButton, bool horizontal);
    // True when the bar's value must step now: at the first repaint of a press, after 250 ms,
    // then every 30 ms.
    static bool ScrollerArrowButton(int32_t scrollerID, const Rect& position, GUIStyle* style);

    // Text fields: the text is edited in the content; a negative maximum length is no limit.
    // Where the platform has an on-screen keyboard a press opens it and the field shows its
    // text; elsewhere the field edits in place through its editing state.
    static Managed::Ref<System::String> TextAreaInRect(const Rect& position, System::String* text);
    static void DoTextFieldWithLimit(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                                     GUIStyle* style);
    static void DoTextFieldSecure(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                                  GUIStyle* style, System::String* secureText);
    static void DoTextFieldCore(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                                GUIStyle* style, System::String* secureText, char16_t maskChar);
    static void TouchTextFieldEvent(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                                    GUIStyle* style, System::String* secureText, char16_t maskChar, GuiTextEditState* editor);
    static void DesktopTextFieldEvent(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                                      GUIStyle* style, GuiTextEditState* editor);
    static Managed::Ref<System::String> MaskedTextForDrawing(System::String* text, char16_t maskChar);

    // Opens a scroll view: the bars it needs, and a clip that shifts what follows by the
    // scroll position; answers the scroll position (a wheel scroll arrives here).
    static Vector2 BeginScrollViewCore(const Rect& position, const Vector2& scrollPosition, const Rect& viewRect, bool alwaysShowHorizontal,
                                       bool alwaysShowVertical, GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                                       GUIStyle* background);
    static void EndScrollViewCore(bool handleScrollWheel);

    // The wall clock the repetitions run on, in ticks of 100 ns.
    static int64_t Now();
    static constexpr int64_t kScrollFirstDelayTicks = 2500000;
    static constexpr int64_t kScrollRepeatDelayTicks = 300000;

    // The control-ID hints: string hashes of fixed names.
    static int32_t BoxHint();
    static int32_t RepeatButtonHint();
    static int32_t ToggleHint();
    static int32_t SliderHint();
    static int32_t GroupHint();
    static int32_t ScrollViewHint();
    static int32_t DragWindowHint();

    static Managed::Ref<GUISkin> s_Skin;
    // The open scroll views, innermost on top.
    static Managed::Ref<System::Object> s_ScrollViewStates;
    static float s_ScrollStepSize;
    static int32_t s_ScrollControlID;
    static int32_t s_HotTextField;
    static int32_t s_ScrollTroughSide;
    static int64_t s_NextScrollStepTime;
    // The window whose function runs (-1 outside), and where the pointer grabbed a dragged window.
    static int32_t s_CurrentWindowID;
    static Vector2 s_DragGrab;
};
}
