// Keeps the behaviours that have OnGUI and dispatches each input event and each repaint to them:
// a layout pass first, then input front to back (lowest depth first) or repaint back to front,
// with the windows at the depth-1 boundary, keyboard focus cycling with Tab, and the per-display
// keyboard state and last event carried between events.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/InputEvent.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/IMGUI/GUIState.h"

class Behaviour;
class GUIWindowState;
class PoolAllocator;

// Per display, kept between events; moved into the display's GUI state for a dispatch.
struct DisplayKeyboardState
{
    int32_t keyboardControl = 0;
    int32_t inFocusedWindow = 1;
    GUIWindowState* windows = nullptr;
};

class GUIManager
{
public:
    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    void AddGUIBehaviour(ListNode<Behaviour>& node);
    // The input hook: every queued event but mouse moves, in order; used events leave the queue.
    void ProcessInputEvents();
    // The render hook for one display.
    void Repaint(int32_t displayIndex);
    // One event to the behaviours of its display; afterwards the event's type is what the GUI left.
    void DoGUI(InputEvent& event, bool isInput);

    float GetLastInputTime(int32_t displayIndex) const { return m_LastInputTime[ClampGUIDisplayIndex(displayIndex)]; }
    const InputEvent& GetLastEvent(int32_t displayIndex) const { return m_LastEvent[ClampGUIDisplayIndex(displayIndex)]; }
    bool GetMouseUsedLast() const { return m_MouseUsedLast != 0; }
    DisplayKeyboardState& GetKeyboardState(int32_t displayIndex) { return m_Keyboard[ClampGUIDisplayIndex(displayIndex)]; }
    size_t GetSortedCount() const { return m_SortedCount; }
    // Depth of each entry of the last layout pass, in dispatch order.
    std::vector<int32_t> GetSortedDepths() const;

private:
    struct SortedEntry : ListElement
    {
        int32_t depth;
        int32_t instanceID;
    };

    void ClearSorted();
    void AppendSorted(int32_t depth, int32_t instanceID);
    void SortByDepth();
    void MoveKeyboardIn(GUIState& state, int32_t display);
    void MoveKeyboardOut(GUIState& state, int32_t display);
    void FinishWithoutTargets(GUIState& state, int32_t display);
    // Collects the layout behaviours and calls the others at once; true when a call used the event.
    bool CollectTargets(int32_t display, std::vector<int32_t>& layoutTargets);
    void LayoutPass(GUIState& state, int32_t display, const std::vector<int32_t>& targets);
    void RepaintPass(GUIState& state, int32_t display);
    bool InputPass(GUIState& state, int32_t display);
    void CycleFocus(GUIState& state, int32_t direction);

    ListElement m_Behaviours;
    uint8_t m_MouseUsedLast = 0;
    ListElement m_Sorted;
    size_t m_SortedCount = 0;
    PoolAllocator* m_SortedPool = nullptr;
    float m_LastInputTime[kGUIDisplayCount] = {};
    InputEvent m_LastEvent[kGUIDisplayCount];
    DisplayKeyboardState m_Keyboard[kGUIDisplayCount];
    // The storage of the last event's list of layout targets and of the last input round's used
    // events, for the next ones (a nested one takes empty storage).
    std::vector<int32_t> m_SpareTargets;
    std::vector<size_t> m_SpareUsedEvents;
};

// Null outside the module's lifetime.
GUIManager* GetGUIManager();
void SetGUIManager(GUIManager* manager);
