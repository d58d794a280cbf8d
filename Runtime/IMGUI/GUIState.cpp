#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/GUIOwnerState.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace guistate
{
GUIControlIDState* s_IDs = nullptr;
GUIState* s_States[kGUIDisplayCount] = {};
int32_t s_DisplayStack[kGUIDisplayCount * 4] = {};
int32_t s_DisplayTop = -1;
// Pushes beyond the array, popped before the array's own entries.
int32_t s_DisplayOverflow = 0;

// Pointer events that read ignore outside the current clip.
bool IsClippedPointerType(int32_t type)
{
    return type == 0 || type == 1 || type == 9 || type == 10 || type == 16;
}

int32_t DisabledType(int32_t type)
{
    return type == kInputEventRepaint || type == kInputEventLayout || type == kInputEventUsed ? type : int32_t(kInputEventIgnore);
}
}

GUIState::GUIState(int32_t displayIndex, GUIControlIDState& ids)
    : m_DisplayIndex(displayIndex), m_IDs(&ids), m_Event(VORNA_NEW(InputEvent, kMemUtility)(displayIndex))
{
}

GUIState::~GUIState()
{
    if (m_OwnsEvent)
        VORNA_DELETE(m_Event, kMemUtility);
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focusType, const Rectf* rect)
{
    if (m_ObjectState == nullptr)
        return m_IDs->nextID++;
    const GUIControlIDContext context{m_Event->type, m_Enabled != 0, m_KeyboardControl, &m_IDs->nextID};
    return m_ObjectState->GetControlID(hint, focusType, rect, context);
}

void GUIState::SetEvent(const InputEvent& event)
{
    if (ScriptingMethodPtr method = IMGUIScriptingClasses::Get().eventInternalMakeMasterEventCurrent)
    {
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddInt(m_DisplayIndex);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
    }
    *m_Event = event;
}

void GUIState::SetOwnedEvent(InputEvent* event)
{
    if (event == nullptr || event == m_Event)
        return;
    if (m_OwnsEvent)
        VORNA_DELETE(m_Event, kMemUtility);
    m_Event = event;
    m_OwnsEvent = false;
}

void GUIState::ForgetEvent(const InputEvent* event)
{
    if (event != m_Event || m_OwnsEvent)
        return;
    m_Event = VORNA_NEW(InputEvent, kMemUtility)(m_DisplayIndex);
    m_OwnsEvent = true;
}

void GUIState::BeginOnGUI(GUIOwnerState* ownerState)
{
    m_ObjectState = ownerState;
    m_Color = m_BackgroundColor = m_ContentColor = ColorRGBAf(1, 1, 1, 1);
    m_Enabled = 1;
    m_Changed = 0;
    m_Depth = 1;
    if (ownerState != nullptr)
        ownerState->BeginOnGUI();
    ++m_OnGUIDepth;
}

void GUIState::EndOnGUI()
{
    m_ObjectState = nullptr;
    --m_OnGUIDepth;
}

int32_t GUIState::CycleKeyboardControl(const std::vector<GUIOwnerState*>& owners, bool forward)
{
    const int32_t count = int32_t(owners.size());
    int32_t focused = -1;
    for (int32_t i = 0; i < count && focused < 0; ++i)
        if (owners[i]->m_HasFocusedControl != 0)
            focused = i;
    if (forward)
    {
        if (focused >= 0 && owners[focused]->m_AfterFocusedID != -1)
            return owners[focused]->m_AfterFocusedID;
        const int32_t start = focused >= 0 ? focused + 1 : 0;
        for (int32_t k = 0; k < count; ++k)
        {
            const GUIOwnerState* owner = owners[(start + k) % count];
            if (owner->m_FirstID != -1)
                return owner->m_FirstID;
        }
        return 0;
    }
    if (focused >= 0 && owners[focused]->m_BeforeFocusedID != -1)
        return owners[focused]->m_BeforeFocusedID;
    const int32_t start = focused >= 0 ? focused : count;
    for (int32_t k = 1; k <= count; ++k)
    {
        const GUIOwnerState* owner = owners[((start - k) % count + count) % count];
        if (owner->m_LastID != -1)
            return owner->m_LastID;
    }
    return 0;
}

int32_t GetEventTypeForControl(const GUIState& state, const InputEvent& event, int32_t controlID)
{
    const int32_t type = event.type;
    const bool enabled = state.m_Enabled != 0;
    const bool inside = state.m_Clip.IsMouseInsideClip();
    const int32_t hot = state.GetIDs().hotControl;
    if (hot != 0)
    {
        if (type >= 0 && type <= 3)
            return enabled && (inside || controlID == hot) ? type : int32_t(kInputEventIgnore);
        if (type >= 4 && type <= 6)
            return enabled && (inside || controlID == hot || controlID == state.m_KeyboardControl) ? type : int32_t(kInputEventIgnore);
        return type;
    }
    if (!enabled)
        return guistate::DisabledType(type);
    return guistate::IsClippedPointerType(type) && !inside ? int32_t(kInputEventIgnore) : type;
}

int32_t GetEventTypeForEnabled(const GUIState& state, const InputEvent& event)
{
    if (state.m_Enabled == 0)
        return guistate::DisabledType(event.type);
    return guistate::IsClippedPointerType(event.type) && !state.m_Clip.IsMouseInsideClip() ? int32_t(kInputEventIgnore) : event.type;
}

void CreateGUIStates()
{
    using namespace guistate;
    if (s_IDs != nullptr)
        return;
    s_IDs = VORNA_NEW(GUIControlIDState, kMemUtility)();
    for (int32_t d = 0; d < kGUIDisplayCount; ++d)
        s_States[d] = VORNA_NEW(GUIState, kMemUtility)(d, *s_IDs);
    s_DisplayTop = -1;
    s_DisplayOverflow = 0;
}

void DestroyGUIStates()
{
    using namespace guistate;
    for (GUIState*& state : s_States)
    {
        if (state != nullptr)
            VORNA_DELETE(state, kMemUtility);
        state = nullptr;
    }
    if (s_IDs != nullptr)
        VORNA_DELETE(s_IDs, kMemUtility);
    s_IDs = nullptr;
    s_DisplayTop = -1;
}

bool GUIStatesExist()
{
    return guistate::s_IDs != nullptr;
}

GUIState& GetGUIState()
{
    return GetGUIState(PeekGUIDisplay() >= 0 ? PeekGUIDisplay() : 0);
}

GUIState& GetGUIState(int32_t displayIndex)
{
    return *guistate::s_States[ClampGUIDisplayIndex(displayIndex)];
}

GUIControlIDState& GetGUIControlIDState()
{
    return *guistate::s_IDs;
}

// Nested dispatches (an OnGUI that sends an event itself) stay within the array; deeper ones
// keep the top display until they are popped.
void PushGUIDisplay(int32_t displayIndex)
{
    using namespace guistate;
    if (s_DisplayTop + 1 < int32_t(sizeof(s_DisplayStack) / sizeof(s_DisplayStack[0])))
        s_DisplayStack[++s_DisplayTop] = ClampGUIDisplayIndex(displayIndex);
    else
        ++s_DisplayOverflow;
}

void PopGUIDisplay()
{
    if (guistate::s_DisplayOverflow > 0)
        --guistate::s_DisplayOverflow;
    else if (guistate::s_DisplayTop >= 0)
        --guistate::s_DisplayTop;
}

int32_t PeekGUIDisplay()
{
    return guistate::s_DisplayTop >= 0 ? guistate::s_DisplayStack[guistate::s_DisplayTop] : -1;
}
