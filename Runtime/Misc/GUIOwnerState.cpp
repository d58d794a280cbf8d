/*
 * Keeps control IDs stable between passes by matching hints against the entries of earlier passes,
 * and notes the neighbours of the focused control during key-down passes. BeginOnGUI must start
 * each pass: it rewinds the read position but keeps the entries.
 */
#include "Runtime/Misc/GUIOwnerState.h"


GUIOwnerState::GUIOwnerState()
    : m_CycleState(kBeforeFocused), m_FirstID(-1), m_LastID(-1), m_BeforeFocusedID(-1), m_AfterFocusedID(-1),
      m_HasFocusedControl(0), m_IDs(kMemUtility), m_Placements(kMemUtility), m_ReadPosition(0)
{
}

void GUIOwnerState::BeginOnGUI()
{
    m_ReadPosition = 0;
    m_FirstID = -1;
    m_LastID = -1;
    m_BeforeFocusedID = -1;
    m_AfterFocusedID = -1;
    m_HasFocusedControl = 0;
    m_CycleState = kBeforeFocused;
}

// The order changed since the last pass: the scan forward, else a fresh entry.
size_t GUIOwnerState::FindOrAppendEntry(int32_t hint, bool focusable, int32_t& nextID)
{
    for (size_t i = m_ReadPosition; i < m_IDs.size(); ++i)
    {
        if (m_IDs[i].hint == hint && m_IDs[i].id != 0)
        {
            // Entries skipped by the scan are not matched again in this pass.
            m_ReadPosition = i + 1;
            return i;
        }
    }
    return AppendEntry(hint, focusable, nextID);
}

size_t GUIOwnerState::AppendEntry(int32_t hint, bool focusable, int32_t& nextID)
{
    m_IDs.push_back(GUIControlIDEntry{hint, nextID++});
    m_Placements.push_back(GUIControlIDPlacement{uint8_t(focusable ? 1 : 0), Rectf(-1.0f, -1.0f, -1.0f, -1.0f)});
    // After a miss the read position is at the end, so later requests of this pass append too.
    m_ReadPosition = m_IDs.size();
    return m_IDs.size() - 1;
}

void GUIOwnerState::MarkKeyDownFocus(int32_t id, int32_t keyboardControl)
{
    // With IDs 5, 6, 7 and focus on 6, before is 5 and after is 7.
    if (m_CycleState == kJustPassedFocused)
    {
        m_AfterFocusedID = id;
        m_CycleState = kCycleDone;
    }
    else if (m_CycleState == kBeforeFocused)
    {
        if (m_FirstID == -1)
            m_FirstID = id;
        if (id == keyboardControl)
        {
            m_CycleState = kJustPassedFocused;
            m_HasFocusedControl = 1;
        }
        else
        {
            m_BeforeFocusedID = id;
        }
    }
    m_LastID = id;
}
