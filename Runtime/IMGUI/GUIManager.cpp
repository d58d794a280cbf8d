/*
 * Turns queued input and per-display repaints into calls on the behaviours' GUI code, with DoGUI
 * as the common path. For an event it moves the display's keyboard state and windows into the GUI
 * state, collects the targets, runs a layout pass that builds the depth-sorted list, walks that
 * list forwards for input or backwards for a repaint, and moves the state out again. The list
 * holds instance IDs instead of pointers, so a behaviour destroyed by an earlier call is skipped.
 * Whether the mouse was used passes from one event to the next in m_MouseUsedLast.
 */
#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/UserAuthorizationDialog.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/GUIOwnerState.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/PoolAllocator.h"

namespace guimanager
{
GUIManager* s_Manager = nullptr;
// Null when the object is gone or is no GameBehaviour; callers take that as nothing to call.
GameBehaviour* ResolveBehaviour(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(GameBehaviour::kClassID) ? static_cast<GameBehaviour*>(object) : nullptr;
}

// One behaviour's OnGUI for the current event; true when it used the event.
bool CallBehaviour(int32_t instanceID, int32_t layoutFlag, int32_t display)
{
    GameBehaviour* behaviour = ResolveBehaviour(instanceID);
    return behaviour != nullptr && behaviour->DoGUI(layoutFlag, 0, display);
}

// The windows' turn between entries: a clip stack of their own around EndWindows.
void EndWindowsInOwnClip(GUIState& state)
{
    state.m_Clip.BeginOnGUI(state.GetEvent());
    EndWindows(state);
    state.m_Clip.EndOnGUI(state.GetEvent());
}

void ReleaseWindowObjects(const GUIState& state)
{
    if (state.m_Windows != nullptr)
        state.m_Windows->ReleaseScriptObjects();
}

float RealtimeSinceStartup()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    return time != nullptr ? float(time->GetRealtimeSinceStartup()) : 0.0f;
}
}

GUIManager* GetGUIManager()
{
    return guimanager::s_Manager;
}

void SetGUIManager(GUIManager* manager)
{
    guimanager::s_Manager = manager;
}

GUIManager::GUIManager()
{
    MakeEmptyList(m_Behaviours);
    MakeEmptyList(m_Sorted);
    // A display that has had no input yet still reports its own index in its last event.
    for (int32_t d = 0; d < kGUIDisplayCount; ++d)
        m_LastEvent[d].displayIndex = d;
}

GUIManager::~GUIManager()
{
    ClearSorted();
    // The nodes are not owned here: they are unlinked, not freed, so that none keeps pointing at
    // the list head that is going away.
    while (!IsListEmpty(m_Behaviours))
        m_Behaviours.next->RemoveFromList();
    // Between dispatches the window states belong to these slots, so they are freed here.
    for (DisplayKeyboardState& keyboard : m_Keyboard)
    {
        if (keyboard.windows != nullptr)
            VORNA_DELETE(keyboard.windows, kMemUtility);
        keyboard.windows = nullptr;
    }
}

void GUIManager::AddGUIBehaviour(ListNode<Behaviour>& node)
{
    if (&node == &m_Behaviours)
        return;
    // A behaviour that is already listed moves to the end instead of being linked twice.
    node.RemoveFromList();
    node.InsertBefore(m_Behaviours);
}

// Entries are unlinked before their blocks go back to the pool. The pool exists whenever the list
// has an entry, because only AppendSorted fills the list and it creates the pool first.
void GUIManager::ClearSorted()
{
    while (!IsListEmpty(m_Sorted))
    {
        ListElement* node = m_Sorted.next;
        node->RemoveFromList();
        m_SortedPool->Deallocate(node);
    }
    m_SortedCount = 0;
}

void GUIManager::AppendSorted(int32_t depth, int32_t instanceID)
{
    if (m_SortedPool == nullptr)
    {
        m_SortedPool = VORNA_NEW(PoolAllocator, kMemPoolAlloc)("mempoolalloc", int32_t(sizeof(SortedEntry)), 32 * 1024, kMemUtility);
        RegisterPoolAllocator(m_SortedPool);
    }
    void* block = m_SortedPool->Allocate();
    // Without a block the behaviour stays out of the list: it has had its layout call but gets no
    // input or repaint call for this event.
    if (block == nullptr)
        return;
    SortedEntry* entry = new (block) SortedEntry();
    entry->depth = depth;
    entry->instanceID = instanceID;
    entry->InsertBefore(m_Sorted);
    ++m_SortedCount;
}

// Stable: equal depths keep the order they were collected in.
void GUIManager::SortByDepth()
{
    // Collected in depth order already (one behaviour, or depths that did not change): nothing moves.
    bool sorted = true;
    // Compares neighbours and stops at the first pair out of order; an empty list or a single
    // entry counts as sorted. Depths 0, 0, 2 pass, while 2, 0, 0 go on to the sort and become 0,
    // 0, 2.
    for (ListElement* node = m_Sorted.next; sorted && node != &m_Sorted && node->next != &m_Sorted; node = node->next)
        sorted = static_cast<SortedEntry*>(node)->depth <= static_cast<SortedEntry*>(node->next)->depth;
    if (sorted)
        return;
    std::vector<SortedEntry*> entries;
    entries.reserve(m_SortedCount);
    for (ListElement* node = m_Sorted.next; node != &m_Sorted; node = node->next)
        entries.push_back(static_cast<SortedEntry*>(node));
    std::stable_sort(entries.begin(), entries.end(), [](const SortedEntry* a, const SortedEntry* b) { return a->depth < b->depth; });
    // Only the links are rebuilt: the entries keep their pool blocks, drop their old neighbours
    // and are appended in the new order.
    MakeEmptyList(m_Sorted);
    for (SortedEntry* entry : entries)
    {
        entry->prev = entry->next = nullptr;
        entry->InsertBefore(m_Sorted);
    }
}

std::vector<int32_t> GUIManager::GetSortedDepths() const
{
    std::vector<int32_t> depths;
    for (const ListElement* node = m_Sorted.next; node != &m_Sorted; node = node->next)
        depths.push_back(static_cast<const SortedEntry*>(node)->depth);
    return depths;
}

// The windows have one holder at a time: the pointer moves into the state and the slot becomes
// null. Every way out of DoGUI after this must therefore pass through MoveKeyboardOut, or the
// display loses its windows.
void GUIManager::MoveKeyboardIn(GUIState& state, int32_t display)
{
    DisplayKeyboardState& keyboard = m_Keyboard[display];
    state.m_KeyboardControl = keyboard.keyboardControl;
    state.m_InFocusedWindow = keyboard.inFocusedWindow;
    state.m_Windows = keyboard.windows;
    keyboard.windows = nullptr;
}

void GUIManager::MoveKeyboardOut(GUIState& state, int32_t display)
{
    DisplayKeyboardState& keyboard = m_Keyboard[display];
    keyboard.keyboardControl = state.m_KeyboardControl;
    keyboard.inFocusedWindow = state.m_InFocusedWindow;
    keyboard.windows = state.m_Windows;
    state.m_Windows = nullptr;
}

void GUIManager::FinishWithoutTargets(GUIState& state, int32_t display)
{
    // Has to come before the move, which sets state.m_Windows to null and would leave nothing to
    // release.
    guimanager::ReleaseWindowObjects(state);
    MoveKeyboardOut(state, display);
    m_MouseUsedLast = 0;
}

void GUIManager::ProcessInputEvents()
{
    InputEventQueue& queue = GetInputEventQueue();
    // The newest event of each display, in one walk back from the newest (indices outside 0-7
    // are no display's).
    uint32_t found = 0;
    // One bit per display; with eight displays this is 255, and the walk stops early once all bits
    // are found.
    constexpr uint32_t kEveryDisplay = (1u << kGUIDisplayCount) - 1;
    for (size_t j = queue.Count(); j-- > 0 && found != kEveryDisplay;)
    {
        const InputEvent& event = queue.At(j);
        const int32_t d = event.displayIndex;
        if (d < 0 || d >= kGUIDisplayCount || (found & (1u << d)) != 0)
            continue;
        found |= 1u << d;
        m_LastEvent[d] = event;
    }
    std::vector<size_t> usedEvents;
    usedEvents.swap(m_SpareUsedEvents);
    usedEvents.clear();
    for (size_t j = 0; j < queue.Count(); ++j)
    {
        // A copy, because DoGUI rewrites the type while an unused entry must stay in the queue as
        // it came.
        InputEvent event = queue.At(j);
        // Moves reach no GUI code here, but the walk above may already have stored one as the last
        // event, so the next repaint sees the new pointer position.
        if (event.type == kInputEventMouseMove)
            continue;
        if (event.type == kInputEventMouseDown || event.type == kInputEventMouseUp || event.type == kInputEventKeyDown)
            m_LastInputTime[ClampGUIDisplayIndex(event.displayIndex)] = guimanager::RealtimeSinceStartup();
        DoGUI(event, true);
        if (event.type == kInputEventUsed)
            usedEvents.push_back(j);
    }
    // Events nobody used stay queued, in order, for scripts that pop events themselves.
    queue.EraseAscending(usedEvents.data(), usedEvents.size());
    m_SpareUsedEvents.swap(usedEvents);
}

void GUIManager::Repaint(int32_t displayIndex)
{
    const int32_t display = ClampGUIDisplayIndex(displayIndex);
    if (InputManager* input = TryGetInputManager())
        input->SetTextFieldInput(false);
    // Works on a copy of the newest input event, which gives the repaint its pointer position and
    // leaves the stored event with its own type.
    InputEvent event = m_LastEvent[display];
    event.type = kInputEventRepaint;
    event.displayIndex = display;
    DoGUI(event, false);
}

bool GUIManager::CollectTargets(int32_t display, std::vector<int32_t>& layoutTargets)
{
    bool used = false;
    // Each node goes back into the list just before its visit, so behaviours may join or leave
    // while the walk runs (joiners wait for the next event).
    ListElement pending;
    MakeEmptyList(pending);
    if (!IsListEmpty(m_Behaviours))
    {
        // Takes over the whole ring by redirecting its first and last node to the local head. The
        // old head may be emptied only after that, since its links are what is copied here.
        pending.next = m_Behaviours.next;
        pending.prev = m_Behaviours.prev;
        pending.next->prev = &pending;
        pending.prev->next = &pending;
        MakeEmptyList(m_Behaviours);
    }
    while (!IsListEmpty(pending))
    {
        ListNode<Behaviour>* node = static_cast<ListNode<Behaviour>*>(pending.next);
        node->RemoveFromList();
        node->InsertBefore(m_Behaviours);
        GameBehaviour* behaviour = static_cast<GameBehaviour*>(node->owner);
        // Bit n of the mask stands for display n: display 3 tests the value 8.
        if ((behaviour->GetGUIDisplayMask() & (1 << (display % 32))) == 0)
            continue;
        // Behaviours without layout are called right here, with the event's real type and ahead of
        // the layout pass. Once one has used the event the others are not called, but the walk
        // goes on so that every node returns to the list and the layout targets are complete.
        if (behaviour->GetUseGUILayout())
            layoutTargets.push_back(behaviour->GetInstanceID());
        else if (!used)
            used = behaviour->DoGUI(0, 0, display);
    }
    return used;
}

void GUIManager::LayoutPass(GUIState& state, int32_t display, const std::vector<int32_t>& targets)
{
    InputEvent& ev = state.GetEvent();
    // Saved and put back at the end; if a behaviour without layout has already used the event, the
    // used type comes back and InputPass stops at once.
    const int32_t type = ev.type;
    ev.type = kInputEventLayout;
    DoWindows(state, true);
    for (int32_t instanceID : targets)
    {
        guimanager::CallBehaviour(instanceID, 1, display);
        // The depth is read directly after the call, while the state still holds what this
        // behaviour left there.
        AppendSorted(state.m_Depth, instanceID);
    }
    guimanager::EndWindowsInOwnClip(state);
    SortByDepth();
    ev.type = type;
}

void GUIManager::RepaintPass(GUIState& state, int32_t display)
{
    state.m_MouseUsed = 0;
    m_MouseUsedLast = 0;
    DoWindows(state, true);
    bool windowsDrawn = false;
    // Back to front: higher depths first, the windows where the depths fall below 1.
    for (ListElement* node = m_Sorted.prev; node != &m_Sorted; node = node->prev)
    {
        const SortedEntry* entry = static_cast<const SortedEntry*>(node);
        ListElement* successor = node->prev;
        guimanager::CallBehaviour(entry->instanceID, 1, display);
        // The windows are drawn after the current entry if the next one is below 1. Depths 0, 1, 5
        // give 5, 1, windows, 0. With 0 alone there is no next entry, so the windows follow after
        // the loop, as they do when no depth is below 1.
        if (!windowsDrawn && successor != &m_Sorted && static_cast<const SortedEntry*>(successor)->depth < 1)
        {
            guimanager::EndWindowsInOwnClip(state);
            windowsDrawn = true;
        }
    }
    if (!windowsDrawn)
        guimanager::EndWindowsInOwnClip(state);
}

bool GUIManager::InputPass(GUIState& state, int32_t display)
{
    InputEvent& ev = state.GetEvent();
    state.m_MouseUsed = m_MouseUsedLast;
    if (ev.type == kInputEventUsed)
        return true;
    bool windowsDone = false;
    for (ListElement* node = m_Sorted.next; node != &m_Sorted; node = node->next)
    {
        const SortedEntry* entry = static_cast<const SortedEntry*>(node);
        const bool last = node->next == &m_Sorted;
        // The counterpart of the repaint order: depths 0, 1, 5 call 0 first, then 1 between
        // DoWindows and EndWindows, then 5. If no depth reaches 1, the last entry gets the
        // windows' turn.
        const bool windowsNow = !windowsDone && (entry->depth >= 1 || last);
        if (windowsNow)
        {
            DoWindows(state, true);
            windowsDone = true;
        }
        const bool used = guimanager::CallBehaviour(entry->instanceID, 1, display);
        // Runs before the used check, so that a DoWindows is matched by its EndWindows even when
        // the behaviour used the event.
        if (windowsNow)
            EndWindows(state);
        if (used || ev.type == kInputEventUsed)
            return true;
    }
    return ev.type == kInputEventUsed;
}

void GUIManager::CycleFocus(GUIState& state, int32_t direction)
{
    std::vector<GUIOwnerState*> owners;
    // A focused window keeps the cycling among its own controls; otherwise the controls of all
    // listed behaviours take part, in depth order.
    GUIWindow* focused = state.m_Windows != nullptr ? state.m_Windows->FindWindow(state.m_Windows->m_FocusedWindow) : nullptr;
    if (focused != nullptr)
    {
        owners.push_back(&focused->objectState);
    }
    else
    {
        for (ListElement* node = m_Sorted.next; node != &m_Sorted; node = node->next)
            if (GameBehaviour* behaviour = guimanager::ResolveBehaviour(static_cast<const SortedEntry*>(node)->instanceID))
                owners.push_back(&behaviour->GetGUIOwnerState());
    }
    state.m_KeyboardControl = GUIState::CycleKeyboardControl(owners, direction > 0);
}

void GUIManager::DoGUI(InputEvent& event, bool isInput)
{
    const int32_t display = ClampGUIDisplayIndex(event.displayIndex);
    GUIState& state = GetGUIState(display);
    state.SetEvent(event);
    InputEvent& ev = state.GetEvent();
    // Kept because GUI code overwrites the type with the used one, and the steps after the input
    // pass depend on what the event was.
    const int32_t originalType = ev.type;
    PushGUIDisplay(display);
    MoveKeyboardIn(state, display);
    state.m_PixelsPerPoint = 1.0f;
    state.m_Clip.m_PixelsPerPoint = 1.0f;

    GameBehaviour* dialog = UpdateUserAuthorizationDialog(GetUserAuthorizationState());
    // A dialog shuts out the ordinary behaviours: while there is one, it is the only target.
    if (dialog == nullptr && IsListEmpty(m_Behaviours))
    {
        FinishWithoutTargets(state, display);
        PopGUIDisplay();
        return;
    }
    const ScreenManager* screen = GetScreenManagerInstance();
    // In lock mode 1 the pointer is placed far outside, so that ordinary control rectangles do not
    // contain it.
    if (screen != nullptr && screen->GetCursorLockMode() == 1)
        ev.mousePosition = Vector2f(-10000.0f, -10000.0f);
    int32_t direction = 0;
    // Character 9 is the tab character; the lowest modifier bit turns the direction round.
    if (ev.type == kInputEventKeyDown && (ev.character == 9 || ev.character == 25))
        direction = (ev.modifiers & 1) != 0 ? -1 : 1;

    // Every event of every frame: the list reuses the storage of the last one.
    std::vector<int32_t> layoutTargets;
    layoutTargets.swap(m_SpareTargets);
    layoutTargets.clear();
    if (dialog != nullptr)
        layoutTargets.push_back(dialog->GetInstanceID());
    else
        CollectTargets(display, layoutTargets);
    // Also needed when there are no targets, or the passes below would dispatch the previous
    // event's entries.
    ClearSorted();
    if (!layoutTargets.empty())
        LayoutPass(state, display, layoutTargets);

    if (!isInput)
    {
        RepaintPass(state, display);
    }
    else
    {
        const bool used = InputPass(state, display);
        // A press that nobody used takes the keyboard focus away from the current control.
        if (originalType == kInputEventMouseDown && !used)
            state.m_KeyboardControl = 0;
        if ((originalType == kInputEventMouseDown || originalType == kInputEventMouseUp) && used)
            state.m_MouseUsed = 1;
        // Focus cycles only if no GUI code used the key itself.
        if (direction != 0 && !used && m_SortedCount > 0)
            CycleFocus(state, direction);
    }

    guimanager::ReleaseWindowObjects(state);
    MoveKeyboardOut(state, display);
    m_MouseUsedLast = state.m_MouseUsed != 0 ? 1 : 0;
    ScriptingMethodPtr setMouseMoved = GetCommonScriptingClasses().sendMouseEventsSetMouseMoved;
    // Every event after a used press or release: the call without arguments, which builds no list.
    if (m_MouseUsedLast != 0 && setMouseMoved != nullptr)
    {
        // An exception from the call is received here and not looked at, so the dispatch finishes
        // normally.
        ScriptingExceptionPtr exception = nullptr;
        ScriptingInvocationNoArgs(setMouseMoved).Invoke(&exception);
    }
    // Only the type goes back to the caller; ProcessInputEvents reads it to decide whether the
    // event leaves the queue.
    event.type = ev.type;
    m_SpareTargets.swap(layoutTargets);
    PopGUIDisplay();
}
