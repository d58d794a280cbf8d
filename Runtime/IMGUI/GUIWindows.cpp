/*
 * Keeps the windows that scripts declare, picks the one an event belongs to and runs the managed
 * window functions. DoWindow only records a window's rectangle, colours, matrix and script
 * handles; its function runs later through DoWindowGUI. Input goes to at most one window at the
 * start of a pass, while layout and repaint visit the windows at the end, layout from front to
 * back and repaint from back to front. The list is kept sorted with the front window first, which
 * the hit test depends on. Handles outlive a layout pass, so the start of the next pass has a
 * function to run before the script declares the window again.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/Logging.h"

namespace guiwindows
{
// What window work changes of the GUI state, kept around it.
struct GUIStateSnapshot
{
    explicit GUIStateSnapshot(const GUIState& state)
        : matrix(state.m_Clip.GetMatrix()), color(state.m_Color), contentColor(state.m_ContentColor),
          backgroundColor(state.m_BackgroundColor), enabled(state.m_Enabled)
    {
    }
    void Restore(GUIState& state) const
    {
        // The live event goes along because setting the matrix also converts its mouse position,
        // the effect FindWindowUnderMouse uses on its copy.
        state.m_Clip.SetMatrix(state.GetEvent(), matrix);
        state.m_Color = color;
        state.m_ContentColor = contentColor;
        state.m_BackgroundColor = backgroundColor;
        state.m_Enabled = enabled;
    }

    Matrix4x4f matrix;
    ColorRGBAf color, contentColor, backgroundColor;
    int32_t enabled;
};

void FreeHandle(ScriptingGCHandle& handle)
{
    if (handle != 0)
        ScriptingGCHandleFree(handle);
    // Zeroing makes a second release harmless: handles are released at the end of a pass, on
    // redeclaration and again in the destructor.
    handle = 0;
}

ScriptingGCHandle NewHandle(ScriptingObjectPtr object)
{
    // A null object becomes handle 0, which the readers test for before they ask for a target.
    return object != nullptr ? ScriptingGCHandleNewWithKind(object, kScriptingGCHandleStrong) : 0;
}

GUIWindow* FocusedWindow(const GUIWindowState& windows)
{
    // Null when no window carries the focused id, for example after that window was dropped;
    // callers check for it.
    return windows.FindWindow(windows.m_FocusedWindow);
}
}

GUIWindow::~GUIWindow()
{
    ReleaseScriptObjects();
}

void GUIWindow::ReleaseScriptObjects()
{
    guiwindows::FreeHandle(function);
    guiwindows::FreeHandle(skin);
    guiwindows::FreeHandle(style);
}

GUIWindowState::GUIWindowState() : m_Windows(kMemUtility)
{
}

GUIWindowState::~GUIWindowState()
{
    // The list owns its windows. They are deleted here or, when no longer declared, in
    // EndDisplayWindows.
    for (GUIWindow* window : m_Windows)
        VORNA_DELETE(window, kMemUtility);
}

GUIWindow* GUIWindowState::FindWindow(int32_t id) const
{
    // Ids are unique in the list, since DoWindow adds a window only after this search has failed.
    for (GUIWindow* window : m_Windows)
        if (window->id == id)
            return window;
    return nullptr;
}

// Each window is tested in the GUI space it was declared in; the caller restores its matrix.
GUIWindow* GUIWindowState::FindWindowUnderMouse(GUIState& state) const
{
    // Works on a copy, so that trying the matrix of one window after another leaves the mouse
    // position of the live event alone.
    InputEvent probe = state.GetEvent();
    probe.type = kInputEventIgnore;
    for (GUIWindow* window : m_Windows)
    {
        state.m_Clip.SetMatrix(probe, window->matrix);
        // The list runs front to back, so the first hit is the window the user sees at that point.
        if (window->rect.Contains(probe.mousePosition.x, probe.mousePosition.y))
            return window;
    }
    return nullptr;
}

void GUIWindowState::SortWindows()
{
    // An order of -1 sorts to the front. With A 0, B 1 and C 2, a click on C makes it -1, the list
    // becomes C, A, B, and renumbering gives 0, 1, 2, which leaves -1 free for the next window
    // brought forward.
    std::sort(m_Windows.begin(), m_Windows.end(), [](const GUIWindow* a, const GUIWindow* b) { return a->order < b->order; });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->order = int32_t(i);
    m_NeedsSort = 0;
}

void GUIWindowState::ReleaseScriptObjects()
{
    for (GUIWindow* window : m_Windows)
        window->ReleaseScriptObjects();
}

Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function, const GUIContent& title,
               ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect)
{
    // Created with the first window, so a display that never declares one keeps a null pointer and
    // skips the window work.
    if (state.m_Windows == nullptr)
        state.m_Windows = VORNA_NEW(GUIWindowState, kMemUtility)();
    GUIWindowState& windows = *state.m_Windows;
    // m_CurrentWindow is set while DoWindowGUI runs a window function, which is how nesting is
    // noticed.
    if (windows.m_CurrentWindow != nullptr)
    {
        ErrorString("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path.");
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
    GUIWindow* window = windows.FindWindow(id);
    if (window == nullptr)
    {
        window = VORNA_NEW(GUIWindow, kMemUtility)();
        window->id = id;
        windows.m_Windows.push_back(window);
        // The new window starts with order -1 and so comes to the front, but only at the next
        // sort; the list is not reordered while scripts are still declaring.
        windows.m_NeedsSort = 1;
    }
    // A drag that moved the window wins over the script's rect once.
    if (window->moved != 0)
        window->moved = 0;
    else
        window->rect = rect;
    // Copied because the title is drawn at the end of the pass, after this call has returned.
    window->title.text.AssignCopy(title.text);
    window->title.tooltip.AssignCopy(title.tooltip);
    window->title.image = title.image;
    // The old handles must go before new ones are stored, or each redeclaration would leave strong
    // handles behind that keep script objects alive.
    window->ReleaseScriptObjects();
    window->style = guiwindows::NewHandle(style);
    window->function = guiwindows::NewHandle(function);
    window->skin = guiwindows::NewHandle(skin);
    // Layout clears this mark at the start of the pass and removes the windows that still lack it
    // at the end.
    window->used = 1;
    // The window function runs after the script has moved on and perhaps changed these values, so
    // those of the moment of declaration are kept.
    window->enabled = state.m_Enabled;
    window->color = state.m_Color;
    window->backgroundColor = state.m_BackgroundColor;
    window->contentColor = state.m_ContentColor;
    window->matrix = state.m_Clip.GetMatrix();
    window->forceRect = forceRect ? 1 : 0;
    // This may be the dragged rectangle rather than the one passed in; a script has to store it
    // for the window to stay where it was dragged.
    return window->rect;
}

void DoDisplayWindows(GUIState& state, bool resetClip)
{
    GUIWindowState* windows = state.m_Windows;
    InputEvent& event = state.GetEvent();
    // Taken before the hit test and the window function, as both change the matrix and the latter
    // the colours too.
    const guiwindows::GUIStateSnapshot snapshot(state);
    if (resetClip)
        state.m_Clip.BeginOnGUI(event);
    // A window added since the last sort sits at the end of the list despite its order of -1, and
    // the hit test would look at it last.
    if (windows->m_NeedsSort != 0)
        windows->SortWindows();
    GUIWindow* target = nullptr;
    switch (event.type)
    {
        case kInputEventMouseDown:
            // A click outside the windows leaves it at that, and none has the focus.
            windows->m_FocusedWindow = -1;
            target = windows->FindWindowUnderMouse(state);
            if (target != nullptr)
            {
                target->order = -1;
                windows->m_FocusedWindow = target->id;
                // Sorting moves only the pointers, so target stays valid for the call below.
                windows->SortWindows();
            }
            break;
        case kInputEventMouseUp:
        case kInputEventMouseMove:
        case kInputEventMouseDrag:
            // During a drag the focused window keeps getting the mouse even when the pointer has
            // left it; otherwise the window under the pointer does.
            target = state.GetIDs().hotControl != 0 ? guiwindows::FocusedWindow(*windows) : windows->FindWindowUnderMouse(state);
            break;
        case kInputEventScrollWheel:
        case 9:
        case 10:
        case 15:
            target = windows->FindWindowUnderMouse(state);
            break;
        case kInputEventRepaint:
            // Windows are drawn by EndWindows; now only who may show hover is decided.
            state.GetIDs().hoverAllowed = windows->FindWindowUnderMouse(state) == nullptr ? 1 : 0;
            break;
        case kInputEventLayout:
            for (GUIWindow* window : windows->m_Windows)
                window->used = 0;
            break;
        default:
            target = guiwindows::FocusedWindow(*windows);
            break;
    }
    // The function handle is 0 for a window without a script function, or one whose handles were
    // released and which has not been declared since.
    if (target != nullptr && target->function != 0)
        DoWindowGUI(*target, state);
    snapshot.Restore(state);
    if (resetClip)
        state.m_Clip.EndOnGUI(event);
}

void EndDisplayWindows(GUIState& state)
{
    GUIWindowState* windows = state.m_Windows;
    InputEvent& event = state.GetEvent();
    const guiwindows::GUIStateSnapshot snapshot(state);
    if (event.type == kInputEventRepaint)
    {
        // Found once before drawing, so that only this window's controls may show hover, not those
        // of windows it covers.
        GUIWindow* hovered = windows->FindWindowUnderMouse(state);
        // Painting starts with the last window, so the front one covers the rest. The test comes
        // before the decrement, which lets the unsigned index run 2, 1, 0 and stop without
        // wrapping.
        for (size_t i = windows->m_Windows.size(); i-- > 0;)
        {
            GUIWindow* window = windows->m_Windows[i];
            state.GetIDs().hoverAllowed = window == hovered ? 1 : 0;
            DoWindowGUI(*window, state);
        }
        state.GetIDs().hoverAllowed = 1;
    }
    else if (event.type == kInputEventLayout)
    {
        // Going backwards, an erase shifts only entries that were already visited.
        for (size_t i = windows->m_Windows.size(); i-- > 0;)
        {
            GUIWindow* window = windows->m_Windows[i];
            if (window->used != 0)
                continue;
            windows->m_Windows.erase(windows->m_Windows.begin() + i);
            VORNA_DELETE(window, kMemUtility);
            windows->m_NeedsSort = 1;
        }
        // The focused window may have been among those just removed.
        if (guiwindows::FocusedWindow(*windows) == nullptr)
            windows->m_FocusedWindow = -1;
        if (windows->m_NeedsSort != 0)
            windows->SortWindows();
        for (size_t i = 0; i < windows->m_Windows.size(); ++i)
            DoWindowGUI(*windows->m_Windows[i], state);
    }
    snapshot.Restore(state);
    // After layout the handles are kept for the next pass, which may call a window function before
    // the script declares the window again.
    if (event.type != kInputEventLayout)
        windows->ReleaseScriptObjects();
}

void DoWindowGUI(GUIWindow& window, GUIState& state)
{
    InputEvent& event = state.GetEvent();
    GUIWindowState& windows = *state.m_Windows;
    // Colours, enabled flag and matrix are overwritten and not put back here; both callers do that
    // from their snapshot. The owner state and the focus flag are restored below.
    state.m_Color = window.color;
    state.m_BackgroundColor = window.backgroundColor;
    state.m_ContentColor = window.contentColor;
    state.m_Enabled = window.enabled;
    state.m_Clip.SetMatrix(event, window.matrix);
    windows.m_CurrentWindow = &window;

    const bool focused = windows.m_FocusedWindow == window.id;
    // Needs the window's matrix set above, since the rectangle is in the space the window was
    // declared in.
    const bool inside = window.rect.Contains(event.mousePosition.x, event.mousePosition.y);
    if (event.type == kInputEventRepaint && inside)
        state.m_MouseUsed = 1;
    ScriptingObjectPtr styleObject = window.style != 0 ? ScriptingGCHandleGetTarget(window.style) : nullptr;
    const GUIStyle* style = styleObject != nullptr ? static_cast<const GUIStyle*>(GetCachedPtrFromScriptingObject(styleObject)) : nullptr;
    // The frame is drawn before the clip is pushed, with focus passed as the style's on state.
    // Without a style no frame appears, yet the window function still runs.
    if (style != nullptr && event.type == kInputEventRepaint)
        style->Draw(state, window.rect, window.title, inside, false, focused, false);

    state.m_Clip.Push(event, window.rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    GUIOwnerState* previousOwner = state.m_ObjectState;
    state.BeginOnGUI(&window.objectState);
    const int32_t previousInFocusedWindow = state.m_InFocusedWindow;
    state.m_InFocusedWindow = focused ? 1 : 0;
    if (ScriptingMethodPtr method = IMGUIScriptingClasses::Get().guiCallWindowDelegate)
    {
        ScriptingInvocation invocation(method);
        // Logging is left to the check after the call, because the managed side may recognise the
        // exception as one that is no error.
        invocation.SetLogException(false);
        invocation.Arguments().AddObject(window.function != 0 ? ScriptingGCHandleGetTarget(window.function) : nullptr);
        invocation.Arguments().AddInt(window.id);
        invocation.Arguments().AddObject(window.skin != 0 ? ScriptingGCHandleGetTarget(window.skin) : nullptr);
        invocation.Arguments().AddInt(window.forceRect);
        invocation.Arguments().AddFloat(window.rect.width);
        invocation.Arguments().AddFloat(window.rect.height);
        invocation.Arguments().AddObject(styleObject);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr && !EndGUIFromException(exception))
            LogScriptingException(exception);
    }
    // Reached after an exception too, so the owner state and the clip pushed above are closed
    // either way.
    state.EndOnGUI();
    state.m_ObjectState = previousOwner;
    state.m_Clip.Pop(event);
    windows.m_CurrentWindow = nullptr;
    state.m_InFocusedWindow = previousInFocusedWindow;
}

void MoveWindow(GUIState& state, int32_t id, const Rectf& rect)
{
    GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->FindWindow(id) : nullptr;
    if (window == nullptr || window->rect == rect)
        return;
    window->rect = rect;
    // Tells the next DoWindow to keep this rectangle once. If the script passes x 10 after a drag
    // to 30, that call still returns 30, and the one after it takes the script's value again.
    window->moved = 1;
}

Rectf GetWindowRect(const GUIState& state, int32_t id)
{
    const GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->FindWindow(id) : nullptr;
    return window != nullptr ? window->rect : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

bool EndGUIFromException(ScriptingExceptionPtr exception)
{
    ScriptingMethodPtr method = IMGUIScriptingClasses::Get().guiUtilityEndGUIFromException;
    // With no managed method to judge the exception it counts as unhandled, and the caller logs
    // it.
    if (method == nullptr)
        return false;
    ScriptingInvocation invocation(method);
    invocation.SetLogException(false);
    invocation.Arguments().AddObject(exception);
    ScriptingExceptionPtr thrown = nullptr;
    return invocation.InvokeChecked(&thrown);
}
