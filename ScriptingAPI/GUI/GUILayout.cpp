/*
 * Places immediate-mode controls without explicit rectangles: each call reserves a rectangle
 * through GUILayoutUtility and hands it to the matching control in GUI. The short forms wrap a
 * plain text in a shared temporary content, take a style from the current skin and forward to the
 * full form. Groups, areas and scroll views open a layout group that later reservations go into,
 * so each begin call needs its matching end call. Areas and scroll views also open a GUI group or
 * clip, which has to be closed together with the layout group. Sizes and other settings of areas
 * and scroll views are written only during the layout event; other events use what the group
 * already holds.
 */
#include "ScriptingAPI/GUI/GUILayout.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutGroup.h"
#include "ScriptingAPI/GUI/GUILayoutScrollGroup.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"

namespace VornaEngine
{
namespace guilayoutapi
{
// Every short form that needs a default style comes through here, so without a current skin it
// raises the null-reference exception instead of reading a style from null.
GUISkin& Skin()
{
    GUISkin* skin = GUI::GetCurrentSkin();
    if (skin == nullptr)
        Managed::ThrowNullReference();
    return *skin;
}

// Tells which axis a space has to run along: the direction of the innermost open layout group.
// Both callers check the pass before they ask.
bool InVerticalGroup()
{
    return GUILayoutUtility::Current().m_TopLevel->m_IsVertical;
}

// Wraps a single option, since the reservation calls take options only as an array.
Managed::Ref<System::Array> OneOption(GUILayoutOption* option)
{
    Managed::Ref<System::Array> options = System::Array::NewOf<Managed::Ref<GUILayoutOption>>(1);
    options->SetRef(0, option);
    return options;
}

// Both the empty content and the empty style: the group draws nothing of its own.
bool DrawsItself(GUIContent* content, GUIStyle* style)
{
    // Compares addresses, not values: a different content that also holds "" still makes the group
    // draw its box.
    return !(style == GUIStyle::GetNone() && content == GUIContent::GetNone());
}

// Shared by the horizontal and vertical forms, which differ only in the flag. The direction is set
// on every event, and the box is drawn before the controls placed inside the group, so it lies
// behind them.
void BeginGroup(bool vertical, GUIContent* content, GUIStyle* style, System::Array* options)
{
    GUILayoutGroup* group = GUILayoutUtility::BeginGroupOfType(style, options, GUILayoutGroup::StaticClass().GetTypeObject());
    group->m_IsVertical = vertical;
    if (DrawsItself(content, style))
        GUI::DrawBox(group->m_Rect, content, style);
}
}

Managed::Ref<GUILayoutOption> GUILayout::MakeSizeOption(float width)
{
    // The value travels as a boxed float; the stretch options below box an int32 instead.
    return GUILayoutOption::Make(GUILayoutOption::kFixedWidth, Managed::Box(width).Get());
}

Managed::Ref<GUILayoutOption> GUILayout::MakeHeightSizeOption(float height)
{
    return GUILayoutOption::Make(GUILayoutOption::kFixedHeight, Managed::Box(height).Get());
}

Managed::Ref<GUILayoutOption> GUILayout::MakeStretchOption(bool expand)
{
    // The flag becomes a stretch weight: true gives 1 and false gives 0. AddFlexibleSpace later
    // replaces the 1 with a far larger weight.
    return GUILayoutOption::Make(GUILayoutOption::kStretchWidth, Managed::Box(int32_t(expand ? 1 : 0)).Get());
}

Managed::Ref<GUILayoutOption> GUILayout::MakeHeightStretchOption(bool expand)
{
    return GUILayoutOption::Make(GUILayoutOption::kStretchHeight, Managed::Box(int32_t(expand ? 1 : 0)).Get());
}

void GUILayout::LabelWithText(System::String* text, System::Array* options)
{
    LabelWithContent(GUIContent::TempFromText(text), guilayoutapi::Skin().GetLabel(), options);
}

void GUILayout::LabelWithTextAndStyle(System::String* text, GUIStyle* style, System::Array* options)
{
    LabelWithContent(GUIContent::TempFromText(text), style, options);
}

void GUILayout::LabelWithContent(GUIContent* content, GUIStyle* style, System::Array* options)
{
    // The same content and style serve for measuring and for drawing, so the reserved rectangle
    // fits what is shown.
    GUI::LabelWithStyle(GUILayoutUtility::GetRectForContent(content, style, options), content, style);
}

bool GUILayout::ButtonWithText(System::String* text, System::Array* options)
{
    return ButtonWithContent(GUIContent::TempFromText(text), guilayoutapi::Skin().GetButton(), options);
}

bool GUILayout::ButtonWithTextAndStyle(System::String* text, GUIStyle* style, System::Array* options)
{
    return ButtonWithContent(GUIContent::TempFromText(text), style, options);
}

// The reservation checks the pass first, and a failed check throws before the button.
bool GUILayout::ButtonWithContent(GUIContent* content, GUIStyle* style, System::Array* options)
{
    const Rect position = GUILayoutUtility::GetRectForContent(content, style, options);
    return GUI::ButtonInCheckedPass(position, content, style);
}

bool GUILayout::ToggleWithText(bool value, System::String* text, System::Array* options)
{
    // The given value is only passed through; the caller has to keep the returned state and pass
    // it in on the next call.
    return ToggleWithContent(value, GUIContent::TempFromText(text), guilayoutapi::Skin().GetToggle(), options);
}

bool GUILayout::ToggleWithContent(bool value, GUIContent* content, GUIStyle* style, System::Array* options)
{
    return GUI::ToggleWithContent(GUILayoutUtility::GetRectForContent(content, style, options), value, content, style);
}

Managed::Ref<System::String> GUILayout::TextFieldWithMaxLength(System::String* text, int32_t maxLength, System::Array* options)
{
    return EditText(text, maxLength, false, guilayoutapi::Skin().GetTextField(), options);
}

Managed::Ref<System::String> GUILayout::TextAreaWithText(System::String* text, System::Array* options)
{
    // A maximum length of -1 means no limit.
    return EditText(text, -1, true, guilayoutapi::Skin().GetTextArea(), options);
}

// Reserves room for a text field, runs the edit and returns the resulting text. The control ID is
// taken before the reservation, because the measured text depends on whether this field has the
// keyboard focus.
Managed::Ref<System::String> GUILayout::EditText(System::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                                 System::Array* options)
{
    const int32_t id = GUIUtility::GetControlIDForFocus(kFocusKeyboard);
    GUIContent* content = GUIContent::TempFromText(text);
    const bool focused = GUIUtility::GetKeyboardControl() == id;
    // The focused field is measured with the unfinished input-method text appended, so that the
    // rectangle has room for it. With the text "ab" and the composition "c", the layout measures
    // "abc" while the field is still given "ab".
    if (focused)
        content = GUIContent::TempFromText(System::String::Concat(text, Input::GetCompositionString().Get()).Get());
    const Rect position = GUILayoutUtility::GetRectForContent(content, style, options);
    // The plain text must go back before the edit, or the composition would become part of the
    // edited text. Both calls fill the same shared content, so this undoes the change above.
    if (focused)
        content = GUIContent::TempFromText(text);
    GUI::DoTextFieldWithLimit(position, id, content, multiline, maxLength, style);
    // The edit leaves its result in the content. It is read at once, since the next temporary text
    // overwrites that shared object.
    return content->GetText();
}

float GUILayout::SliderWithSkinStyles(float value, float leftValue, float rightValue, System::Array* options)
{
    GUISkin& skin = guilayoutapi::Skin();
    return SliderWithStyles(value, leftValue, rightValue, skin.GetHorizontalSlider(), skin.GetHorizontalSliderThumb(), options);
}

// A slider has no text of its own to measure, so a one-letter sample stands in for it in the
// reservation. The sample is never drawn: only the rectangle goes on to the slider.
float GUILayout::SliderWithStyles(float value, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb, System::Array* options)
{
    // Made once and kept, so that sliders do not create a new string on every event.
    static Managed::StaticRef<System::String> s_Sample;
    if (!s_Sample)
        s_Sample = System::String::New("W");
    const Rect position = GUILayoutUtility::GetRectForContent(GUIContent::TempFromText(s_Sample.Get()), slider, options);
    return GUI::HorizontalSliderInRect(position, value, leftValue, rightValue, slider, thumb);
}

// Reserves an empty rectangle along the direction of the current group. A space of 10 asks for 0
// by 10 with a fixed height of 10 in a vertical group, and for 10 by 0 with a fixed width of 10 in
// a horizontal one.
void GUILayout::AddSpace(float pixels)
{
    // Checked first because the direction test below reads the current layout state.
    GUIUtility::CheckInsideGuiPass();
    GUIStyle* space = GUILayoutUtility::GetSpaceStyle();
    if (guilayoutapi::InVerticalGroup())
        GUILayoutUtility::GetRectOfSizeWithStyle(0.0f, pixels, space, guilayoutapi::OneOption(MakeHeightSizeOption(pixels).Get()).Get());
    else
        GUILayoutUtility::GetRectOfSizeWithStyle(pixels, 0.0f, space, guilayoutapi::OneOption(MakeSizeOption(pixels).Get()).Get());
}

// Weight 10000 takes practically all spare room from ordinarily stretching neighbours.
void GUILayout::AddFlexibleSpace()
{
    GUIUtility::CheckInsideGuiPass();
    // Picks the axis by the group's direction. The option is made with weight 1 only to get the
    // right kind; the next line overwrites that value.
    Managed::Ref<GUILayoutOption> option = guilayoutapi::InVerticalGroup() ? MakeHeightStretchOption(true) : MakeStretchOption(true);
    option->SetValue(Managed::Box(int32_t(10000)).Get());
    GUILayoutUtility::GetRectOfSizeWithStyle(0.0f, 0.0f, GUILayoutUtility::GetSpaceStyle(), guilayoutapi::OneOption(option.Get()).Get());
}

void GUILayout::BeginHorizontalGroup(System::Array* options)
{
    // The shared empty content and style are what DrawsItself looks for, so a plain group draws no
    // box.
    BeginHorizontalGroupWithStyle(GUIContent::GetNone(), GUIStyle::GetNone(), options);
}

void GUILayout::BeginHorizontalGroupWithStyle(GUIContent* content, GUIStyle* style, System::Array* options)
{
    guilayoutapi::BeginGroup(false, content, style, options);
}

void GUILayout::EndHorizontalGroup()
{
    // Horizontal and vertical groups end through the same call; the direction is not checked here,
    // so begin and end calls must be paired by the caller.
    GUILayoutUtility::EndGroup();
}

void GUILayout::BeginVerticalGroup(System::Array* options)
{
    BeginVerticalGroupWithStyle(GUIContent::GetNone(), GUIStyle::GetNone(), options);
}

void GUILayout::BeginVerticalGroupWithStyle(GUIContent* content, GUIStyle* style, System::Array* options)
{
    guilayoutapi::BeginGroup(true, content, style, options);
}

void GUILayout::EndVerticalGroup()
{
    GUILayoutUtility::EndGroup();
}

void GUILayout::BeginAreaInRect(const Rect& screenRect)
{
    BeginAreaWithStyle(screenRect, GUIContent::GetNone(), GUIStyle::GetNone());
}

// The area's group keeps its own right and bottom edges; the layout pass sets its size.
void GUILayout::BeginAreaWithStyle(const Rect& screenRect, GUIContent* content, GUIStyle* style)
{
    // The check comes before the current event is read below.
    GUIUtility::CheckInsideGuiPass();
    GUILayoutGroup* group = GUILayoutUtility::BeginAreaGroupOfType(style, GUILayoutGroup::StaticClass().GetTypeObject());
    if (Event::GetCurrent()->GetType() == kEventLayout)
    {
        group->m_ResetCoords = true;
        // Equal minimum and maximum leave the layout no freedom: an area 200 wide gets 200 for
        // both.
        group->m_MinWidth = group->m_MaxWidth = screenRect.width;
        group->m_MinHeight = group->m_MaxHeight = screenRect.height;
        // Both edges are read before the rectangle is replaced, because the new one is built from
        // them. With an old right edge of 110 and a new x of 10, the width becomes 100.
        const float right = group->m_Rect.GetXMax();
        const float bottom = group->m_Rect.y + group->m_Rect.height;
        group->m_Rect = Rect::FromMinMax(screenRect.x, screenRect.y, right, bottom);
    }
    // Opened on every event, after the layout group, so that the controls that follow are placed
    // relative to the area.
    GUI::BeginGroupWithContent(group->m_Rect, content, style);
}

void GUILayout::EndArea()
{
    GUIUtility::CheckInsideGuiPass();
    // The early return skips both closing calls, so within this method the layout group and the
    // GUI group are closed together or not at all.
    if (Event::GetCurrent()->GetType() == kEventUsed)
        return;
    GUILayoutUtility::EndGroup();
    GUI::EndGroup();
}

Vector2 GUILayout::BeginScrollArea(const Vector2& scrollPosition, System::Array* options)
{
    GUISkin& skin = guilayoutapi::Skin();
    // Both flags are false: neither scroll bar is forced to show.
    return BeginScrollAreaWithStyles(scrollPosition, false, false, skin.GetHorizontalScrollbar(), skin.GetVerticalScrollbar(),
                                     skin.GetScrollView(), options);
}

// Opens a scroll group in the layout and then the scroll view that clips and shifts its contents.
// The caller has to store the returned position and pass it in next time, or scrolling is lost.
Vector2 GUILayout::BeginScrollAreaWithStyles(const Vector2& scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                             GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                             System::Array* options)
{
    GUIUtility::CheckInsideGuiPass();
    // The options are not given here but applied below, after the scroll group's defaults.
    GUILayoutGroup* group = GUILayoutUtility::BeginGroupOfType(background, nullptr, GUILayoutScrollGroup::StaticClass().GetTypeObject());
    // The cast below is valid only for a scroll group, so a group of another class raises an
    // exception. The test is for the exact class; a derived class would be refused too.
    if (&group->GetClass() != &GUILayoutScrollGroup::StaticClass())
        Managed::Raise<System::InvalidCastException>("The layout group at this place is no scroll group.");
    auto& scroll = *static_cast<GUILayoutScrollGroup*>(group);
    if (Event::GetCurrent()->GetType() == kEventLayout)
    {
        scroll.m_ResetCoords = true;
        scroll.m_IsVertical = true;
        // By default the view stretches both ways. The caller's options are applied after these
        // lines, so that they can override the defaults.
        scroll.m_StretchWidth = 1;
        scroll.m_StretchHeight = 1;
        scroll.m_HorizontalScrollbar = horizontalScrollbar;
        scroll.m_VerticalScrollbar = verticalScrollbar;
        // These start from the caller's flags: a bar that must always show is counted as needed
        // from the outset.
        scroll.m_NeedsVerticalScrollbar = alwaysShowVertical;
        scroll.m_NeedsHorizontalScrollbar = alwaysShowHorizontal;
        scroll.ApplyOptions(options);
    }
    // The scrolled contents start at 0,0 and have the group's client size, while the first
    // rectangle is the visible part on the outside.
    return GUI::BeginScrollViewCore(scroll.m_Rect, scrollPosition, Rect{0.0f, 0.0f, scroll.m_ClientWidth, scroll.m_ClientHeight},
                                    alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar, background);
}

void GUILayout::EndScrollAreaWithWheel(bool handleScrollWheel)
{
    // Closes the two things the begin call opened: the layout group, then the scroll view.
    GUILayoutUtility::EndGroup();
    GUI::EndScrollViewCore(handleScrollWheel);
}

Rect GUILayout::WindowWithText(int32_t id, const Rect& screenRect, GUI::WindowFunction* function, System::String* text,
                               System::Array* options)
{
    return WindowWithContent(id, screenRect, function, GUIContent::TempFromText(text), guilayoutapi::Skin().GetWindow(), options);
}

// The window's contents need a layout of their own, so the caller's function is wrapped in an
// adapter that also carries the rectangle, options and style. The engine is given the adapter's
// delegate, not the caller's function.
Rect GUILayout::WindowWithContent(int32_t id, const Rect& screenRect, GUI::WindowFunction* function, GUIContent* content,
                                  GUIStyle* style, System::Array* options)
{
    GUIUtility::CheckInsideGuiPass();
    Managed::Ref<GUILayoutWindowAdapter> adapter = GUILayoutWindowAdapter::Make(function, screenRect, options, style);
    // The final true sets forceRectOnLayout. The rectangle returned is the window call's answer,
    // which the caller should pass in next time so that a moved window stays where it is.
    return GUI::DoWindowCall(id, screenRect, adapter->MakeWindowFunction().Get(), content, style, GUI::GetCurrentSkin(), true);
}
}

// Registers the layout calls with the managed runtime under their C++ names. Overloads carry
// distinct names, such as LabelWithText and LabelWithContent, so renaming a function here also
// changes its registered name.
VORNA_CLASS_BEGIN(VornaEngine::GUILayout, "VornaEngine", "GUILayout", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_METHOD(MakeSizeOption);
    VORNA_METHOD(MakeHeightSizeOption);
    VORNA_METHOD(MakeStretchOption);
    VORNA_METHOD(MakeHeightStretchOption);
    VORNA_METHOD(LabelWithText);
    VORNA_METHOD(LabelWithTextAndStyle);
    VORNA_METHOD(LabelWithContent);
    VORNA_METHOD(ButtonWithText);
    VORNA_METHOD(ButtonWithTextAndStyle);
    VORNA_METHOD(ButtonWithContent);
    VORNA_METHOD(ToggleWithText);
    VORNA_METHOD(ToggleWithContent);
    VORNA_METHOD(TextFieldWithMaxLength);
    VORNA_METHOD(TextAreaWithText);
    VORNA_METHOD(EditText);
    VORNA_METHOD(SliderWithSkinStyles);
    VORNA_METHOD(SliderWithStyles);
    VORNA_METHOD(AddSpace);
    VORNA_METHOD(AddFlexibleSpace);
    VORNA_METHOD(BeginHorizontalGroup);
    VORNA_METHOD(BeginHorizontalGroupWithStyle);
    VORNA_METHOD(EndHorizontalGroup);
    VORNA_METHOD(BeginVerticalGroup);
    VORNA_METHOD(BeginVerticalGroupWithStyle);
    VORNA_METHOD(EndVerticalGroup);
    VORNA_METHOD(BeginAreaInRect);
    VORNA_METHOD(BeginAreaWithStyle);
    VORNA_METHOD(EndArea);
    VORNA_METHOD(BeginScrollArea);
    VORNA_METHOD(BeginScrollAreaWithStyles);
    VORNA_METHOD(EndScrollArea);
    VORNA_METHOD(EndScrollAreaWithWheel);
    VORNA_METHOD(WindowWithText);
    VORNA_METHOD(WindowWithContent);
VORNA_CLASS_END
