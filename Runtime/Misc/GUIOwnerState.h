// The immediate-mode GUI's control-ID list of one owner (a behaviour with OnGUI, or a window):
// the IDs handed out in the order code asked for them, and the focus-cycling marks of the pass
// that runs. Behaviours own one each, so it lives below the behaviour code; the GUI module
// drives it.
#pragma once

#include <cstdint>

#include "Runtime/Core/InputEvent.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

// The hint and ID of an entry, apart from the rest so that the read in order walks 8 bytes an ID.
struct GUIControlIDEntry
{
    int32_t hint;
    int32_t id;
};

// The rest of an entry, at the same index.
struct GUIControlIDPlacement
{
    uint8_t focusable;
    Rectf rect;
};

// What one ID request sees of the GUI state around it.
struct GUIControlIDContext
{
    int32_t eventType;
    bool enabled;
    int32_t keyboardControl;
    // The shared counter fresh IDs come from.
    int32_t* nextID;
};

class GUIOwnerState
{
public:
    enum CycleState : int32_t
    {
        kBeforeFocused = 1,
        kJustPassedFocused = 2,
        kCycleDone = 3,
    };

    GUIOwnerState();

    // Start of a pass: read from the first entry, every mark cleared.
    void BeginOnGUI();
    // -1 for a used event; otherwise the entry's ID (stable while hints come in the same order).
    // Asked for every control of every pass: inline, with the rare steps out of line.
    int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf* rect, const GUIControlIDContext& context)
    {
        if (context.eventType == kInputEventUsed)
            return -1;
        const bool focusable = IsFocusable(focusType);
        const size_t at = GetNextEntry(hint, focusable, *context.nextID);
        const int32_t id = m_IDs[at].id;
        if (context.eventType == kInputEventKeyDown && context.enabled && focusable)
            MarkKeyDownFocus(id, context.keyboardControl);
        if (rect != nullptr && context.eventType != kInputEventLayout && focusable)
            m_Placements[at].rect = *rect;
        return id;
    }
    // Focus type 0 (passive) and 2 are skipped by Tab; every other value, negatives included, is not.
    static bool IsFocusable(int32_t focusType) { return focusType != 0 && focusType != 2; }

    const dynamic_array<GUIControlIDEntry>& GetEntries() const { return m_IDs; }
    const dynamic_array<GUIControlIDPlacement>& GetPlacements() const { return m_Placements; }

    int32_t m_CycleState;
    int32_t m_FirstID;
    int32_t m_LastID;
    int32_t m_BeforeFocusedID;
    int32_t m_AfterFocusedID;
    uint8_t m_HasFocusedControl;

private:
    // Reads the entry at the read position, so a pass that asks in the same order as the last one
    // costs one comparison per ID; otherwise scans forward, and a miss appends a fresh entry.
    // The index of the entry.
    size_t GetNextEntry(int32_t hint, bool focusable, int32_t& nextID)
    {
        // The entry at the read position is the one asked for whenever the order holds.
        const size_t at = m_ReadPosition;
        if (at < m_IDs.size())
        {
            const GUIControlIDEntry& entry = m_IDs[at];
            if (entry.hint == hint && entry.id != 0)
            {
                m_ReadPosition = at + 1;
                return at;
            }
        }
        return FindOrAppendEntry(hint, focusable, nextID);
    }
    size_t FindOrAppendEntry(int32_t hint, bool focusable, int32_t& nextID);
    size_t AppendEntry(int32_t hint, bool focusable, int32_t& nextID);
    // A focusable control's part in the Tab cycle of a key-down pass.
    void MarkKeyDownFocus(int32_t id, int32_t keyboardControl);

    dynamic_array<GUIControlIDEntry> m_IDs;
    dynamic_array<GUIControlIDPlacement> m_Placements;
    size_t m_ReadPosition;
};
