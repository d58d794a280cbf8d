#include "Runtime/Misc/GUIOwnerState.h"

#include "Runtime/Core/InputEvent.h"

GUIOwnerState::GUIOwnerState()
    : m_CycleState(kBeforeFocused), m_FirstID(-1), m_LastID(-1), m_BeforeFocusedID(-1), m_AfterFocusedID(-1),
      m_HasFocusedControl(0), m_IDs(kMemUtility), m_ReadPosition(0)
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

// Scans forward from the read position, so a pass that asks in the same order as the last one
// costs one comparison per ID; a miss appends a fresh entry.
GUIControlIDEntry& GUIOwnerState::GetNextEntry(int32_t hint, bool focusable, int32_t& nextID)
{
    for (size_t i = m_ReadPosition; i < m_IDs.size(); ++i)
    {
        if (m_IDs[i].hint == hint && m_IDs[i].id != 0)
        {
            m_ReadPosition = i + 1;
            return m_IDs[i];
        }
    }
    m_IDs.push_back(GUIControlIDEntry{hint, nextID++, uint8_t(focusable ? 1 : 0), Rectf(-1.0f, -1.0f, -1.0f, -1.0f)});
    m_ReadPosition = m_IDs.size();
    return m_IDs.back();
}

int32_t GUIOwnerState::GetControlID(int32_t hint, int32_t focusType, const Rectf* rect, const GUIControlIDContext& context)
{
    if (context.eventType == kInputEventUsed)
        return -1;
    const bool focusable = IsFocusable(focusType);
    GUIControlIDEntry& entry = GetNextEntry(hint, focusable, *context.nextID);
    const int32_t id = entry.id;
    if (context.eventType == kInputEventKeyDown && context.enabled && focusable)
    {
        if (m_CycleState == kJustPassedFocused)
        {
            m_AfterFocusedID = id;
            m_CycleState = kCycleDone;
        }
        else if (m_CycleState == kBeforeFocused)
        {
            if (m_FirstID == -1)
                m_FirstID = id;
            if (id == context.keyboardControl)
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
    if (rect != nullptr && context.eventType != kInputEventLayout && focusable)
        entry.rect = *rect;
    return id;
}
