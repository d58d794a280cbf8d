// Movable, focusable windows declared from OnGUI code: one state per display with its windows
// front first, each window with its own ID space and clip rect, run through the managed window
// callback. The dispatcher calls DoWindows and EndWindows at fixed points of every pass.
#pragma once

#include <cstdint>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Misc/GUIOwnerState.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

struct GUIWindow
{
    ~GUIWindow();
    void ReleaseScriptObjects();

    int32_t id = 0;
    GUIOwnerState objectState;
    Rectf rect;
    // -1 for a new or just-focused window, then 0 ... n-1 front to back.
    int32_t order = -1;
    GUIContent title;
    uint8_t used = 0;
    uint8_t moved = 0;
    uint8_t forceRect = 0;
    // Strong handles, released after every pass that is not a layout pass.
    ScriptingGCHandle function = 0;
    ScriptingGCHandle skin = 0;
    ScriptingGCHandle style = 0;
    ColorRGBAf color, backgroundColor, contentColor;
    Matrix4x4f matrix;
    int32_t enabled = 1;
};

class GUIWindowState
{
public:
    GUIWindowState();
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    GUIWindow* FindWindow(int32_t id) const;
    GUIWindow* FindWindowUnderMouse(GUIState& state) const;
    void SortWindows();
    void ReleaseScriptObjects();

    dynamic_array<GUIWindow*> m_Windows;
    int32_t m_FocusedWindow = -1;
    uint8_t m_NeedsSort = 0;
    GUIWindow* m_CurrentWindow = nullptr;
};

// Declares the window for this pass; refused ((0, 0, 0, 0) and an error) inside a window function.
Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function, const GUIContent& title,
               ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect);
// The windows' turns at the start and the end of a pass. A display without windows has none,
// which is told inline: every pass of every event asks.
void DoDisplayWindows(GUIState& state, bool resetClip);
void EndDisplayWindows(GUIState& state);
inline void DoWindows(GUIState& state, bool resetClip)
{
    if (state.m_Windows != nullptr)
        DoDisplayWindows(state, resetClip);
}
inline void EndWindows(GUIState& state)
{
    if (state.m_Windows != nullptr)
        EndDisplayWindows(state);
}
void DoWindowGUI(GUIWindow& window, GUIState& state);
void MoveWindow(GUIState& state, int32_t id, const Rectf& rect);
Rectf GetWindowRect(const GUIState& state, int32_t id);
// Hands a managed exception of GUI code to the managed side; true when it needs no logging.
bool EndGUIFromException(ScriptingExceptionPtr exception);
