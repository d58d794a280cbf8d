// VornaEngine.GUILayout: the automatic-layout twins of the GUI controls (labels, buttons,
// toggles, text fields and areas, sliders), groups, areas, scroll areas, spaces and windows. Each asks the layout for its rectangle and calls
// the explicit-rectangle control with it; the layout event and the event after it must make the
// same calls.
#pragma once

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUILayoutOption.h"

namespace VornaEngine
{
class GUIContent;
class GUIStyle;

class GUILayout : public System::Object
{
    VORNA_CLASS(GUILayout, System::Object)
public:
    static Managed::Ref<GUILayoutOption> MakeSizeOption(float width);
    static Managed::Ref<GUILayoutOption> MakeHeightSizeOption(float height);
    static Managed::Ref<GUILayoutOption> MakeStretchOption(bool expand);
    static Managed::Ref<GUILayoutOption> MakeHeightStretchOption(bool expand);

    static void LabelWithText(System::String* text, System::Array* options);
    static void LabelWithTextAndStyle(System::String* text, GUIStyle* style, System::Array* options);
    static void LabelWithContent(GUIContent* content, GUIStyle* style, System::Array* options);
    static bool ButtonWithText(System::String* text, System::Array* options);
    static bool ButtonWithTextAndStyle(System::String* text, GUIStyle* style, System::Array* options);
    static bool ButtonWithContent(GUIContent* content, GUIStyle* style, System::Array* options);
    static bool ToggleWithText(bool value, System::String* text, System::Array* options);
    static bool ToggleWithContent(bool value, GUIContent* content, GUIStyle* style, System::Array* options);

    static Managed::Ref<System::String> TextFieldWithMaxLength(System::String* text, int32_t maxLength, System::Array* options);
    static Managed::Ref<System::String> TextAreaWithText(System::String* text, System::Array* options);
    // The rectangle of a focused field has room for the input method's composition as well.
    static Managed::Ref<System::String> EditText(System::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                                 System::Array* options);
    static float SliderWithSkinStyles(float value, float leftValue, float rightValue, System::Array* options);
    // The slider's rectangle is measured for the text "W" in the slider style.
    static float SliderWithStyles(float value, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb,
                                  System::Array* options);

    static void AddSpace(float pixels);
    static void AddFlexibleSpace();

    static void BeginHorizontalGroup(System::Array* options);
    static void BeginHorizontalGroupWithStyle(GUIContent* content, GUIStyle* style, System::Array* options);
    static void EndHorizontalGroup();
    static void BeginVerticalGroup(System::Array* options);
    static void BeginVerticalGroupWithStyle(GUIContent* content, GUIStyle* style, System::Array* options);
    static void EndVerticalGroup();

    static void BeginAreaInRect(const Rect& screenRect);
    static void BeginAreaWithStyle(const Rect& screenRect, GUIContent* content, GUIStyle* style);
    static void EndArea();

    static Vector2 BeginScrollArea(const Vector2& scrollPosition, System::Array* options);
    static Vector2 BeginScrollAreaWithStyles(const Vector2& scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                             GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                             System::Array* options);
    static void EndScrollArea() { EndScrollAreaWithWheel(true); }
    static void EndScrollAreaWithWheel(bool handleScrollWheel);

    static Rect WindowWithText(int32_t id, const Rect& screenRect, GUI::WindowFunction* function, System::String* text,
                               System::Array* options);
    static Rect WindowWithContent(int32_t id, const Rect& screenRect, GUI::WindowFunction* function, GUIContent* content,
                                  GUIStyle* style, System::Array* options);
};
}
