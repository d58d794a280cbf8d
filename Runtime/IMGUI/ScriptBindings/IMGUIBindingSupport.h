// What the GUI bindings share: the running GUI state, wrapped native records with the "GetRef"
// check, checked state and offset indices, and the draw-argument records scripts pass.
#pragma once

#include <cstdint>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace imguibindings
{
// An invalid-operation exception while the GUI module is not running.
void CheckGUIRunning();
// The current display's state; the same exception while the GUI module is not running.
GUIState& CurrentState();
// A raw native pointer from scripts: null raises the null-reference exception "GetRef".
template<class T>
T& FromPointer(void* pointer)
{
    if (pointer == nullptr)
        RaiseNullException("GetRef");
    return *static_cast<T*>(pointer);
}
// State 0-7 and offset 0-3 of a style; other indices raise an argument exception.
GUIStyleState& CheckedState(GUIStyle& style, int32_t index);
RectOffset& CheckedOffset(GUIStyle& style, int32_t index);
}

// Managed VornaEngine.Internal_DrawArguments.
struct GUIDrawArguments
{
    void* style;
    Rectf rect;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};

// Managed VornaEngine.Internal_DrawWithTextSelectionArguments.
struct GUIDrawWithTextSelectionArguments
{
    void* style;
    Rectf rect;
    int32_t firstPos;
    int32_t lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};
