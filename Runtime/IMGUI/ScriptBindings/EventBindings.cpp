/*
 * Backs the managed Event class with a native InputEvent stored in the object's cached pointer.
 * Init allocates the record, Cleanup frees it, and the calls in between reach it through Self.
 * Plain accessors work on the record directly, while get_type and GetTypeForControl also consult
 * the GUI state of the event's display and so need the GUI running. Internal_SetNativeEvent points
 * a display's state at a record.
 */
#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindings.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/InputEventQueue.h"

namespace EventBindings
{
InputEvent& Self(ScriptingObjectPtr self)
{
    return *GetNativeHandleOrThrow<InputEvent>(self);
}

// The state of the event's own display (an index from scripts outside 0-7 reads display 0's).
GUIState& StateOf(const InputEvent& event)
{
    // Checked before the look-up, because GetGUIState has no state to return once the states are
    // gone.
    if (!GUIStatesExist())
        RaiseInvalidOperationException("The immediate-mode GUI is not running.");
    return GetGUIState(ClampGUIDisplayIndex(event.displayIndex));
}

void Init(ScriptingObjectPtr self, int32_t displayIndex)
{
    if (self == nullptr)
        RaiseNullException("GetRef");
    SetCachedPtrInScriptingObject(self, VORNA_NEW(InputEvent, kMemUtility)(displayIndex));
}

// A state still working on this record gets an event of its own first.
void Cleanup(ScriptingObjectPtr self)
{
    InputEvent* event = self != nullptr ? static_cast<InputEvent*>(GetCachedPtrFromScriptingObject(self)) : nullptr;
    if (event == nullptr)
        return;
    // The pointer is cleared before the delete, so a second Cleanup finds null and returns.
    SetCachedPtrInScriptingObject(self, nullptr);
    // Without states there is nothing to detach, but the record is still freed below.
    if (GUIStatesExist())
        for (int32_t d = 0; d < kGUIDisplayCount; ++d)
            GetGUIState(d).ForgetEvent(event);
    VORNA_DELETE(event, kMemUtility);
}

int32_t get_rawType(ScriptingObjectPtr self)
{
    return Self(self).type;
}

// Unlike get_rawType, the answer depends on the display's state as well as the record, so it can
// differ from the stored type.
int32_t get_type(ScriptingObjectPtr self)
{
    InputEvent& event = Self(self);
    return GetEventTypeForEnabled(StateOf(event), event);
}

void set_type(ScriptingObjectPtr self, int32_t type)
{
    Self(self).type = type;
}

int32_t GetTypeForControl(ScriptingObjectPtr self, int32_t controlID)
{
    InputEvent& event = Self(self);
    return GetEventTypeForControl(StateOf(event), event, controlID);
}

void Internal_GetMousePosition(ScriptingObjectPtr self, Vector2f* out)
{
    *out = Self(self).mousePosition;
}

void Internal_GetMouseDelta(ScriptingObjectPtr self, Vector2f* out)
{
    *out = Self(self).delta;
}

int32_t get_modifiers(ScriptingObjectPtr self)
{
    return Self(self).modifiers;
}

void set_modifiers(ScriptingObjectPtr self, int32_t modifiers)
{
    Self(self).modifiers = modifiers;
}

int32_t get_clickCount(ScriptingObjectPtr self)
{
    return Self(self).clickCount;
}

uint16_t get_character(ScriptingObjectPtr self)
{
    return Self(self).character;
}

void set_character(ScriptingObjectPtr self, uint16_t character)
{
    Self(self).character = character;
}

ScriptingStringPtr get_commandName(ScriptingObjectPtr self)
{
    // A null name is replaced before the conversion, so ScriptingStringNew is not handed a null
    // pointer.
    const char* name = Self(self).GetCommandName();
    return ScriptingStringNew(name != nullptr ? name : "");
}

int32_t get_keyCode(ScriptingObjectPtr self)
{
    return Self(self).keyCode;
}

void set_keyCode(ScriptingObjectPtr self, int32_t keyCode)
{
    // Keeps the low 16 bits: 0x10041 is stored as 0x41.
    Self(self).keyCode = uint16_t(keyCode);
}

void Internal_SetNativeEvent(void* record)
{
    // Returns quietly when the GUI is not running, where StateOf would raise.
    if (record == nullptr || !GUIStatesExist())
        return;
    InputEvent* event = static_cast<InputEvent*>(record);
    // The state goes on using this same record, which is why Cleanup must make the states forget
    // it before freeing it.
    GetGUIState(ClampGUIDisplayIndex(event->displayIndex)).SetOwnedEvent(event);
}

void set_displayIndex(ScriptingObjectPtr self, int32_t displayIndex)
{
    // Stored as given and clamped on use: 12 stays 12 in the record, while StateOf picks display
    // 0.
    Self(self).displayIndex = displayIndex;
}

// Overwrites the stored type, so get_rawType reports the event as used from here on and the former
// type is lost.
void Use(ScriptingObjectPtr self)
{
    Self(self).type = kInputEventUsed;
}

bool PopEvent(ScriptingObjectPtr outEvent)
{
    // The queue fills the caller's existing record, so outEvent must have been through Init.
    return GetInputEventQueue().PopEvent(Self(outEvent));
}
}

void RegisterEventBindings()
{
// The function name doubles as the managed name, so renaming a function here also changes the name
// it is registered under.
#define EVENT_BINDING(name) RegisterInternalCall("VornaEngine.Event::" #name, reinterpret_cast<const void*>(&EventBindings::name))
    EVENT_BINDING(Init);
    EVENT_BINDING(Cleanup);
    EVENT_BINDING(get_rawType);
    EVENT_BINDING(get_type);
    EVENT_BINDING(set_type);
    EVENT_BINDING(GetTypeForControl);
    EVENT_BINDING(Internal_GetMousePosition);
    EVENT_BINDING(Internal_GetMouseDelta);
    EVENT_BINDING(get_modifiers);
    EVENT_BINDING(set_modifiers);
    EVENT_BINDING(get_clickCount);
    EVENT_BINDING(get_character);
    EVENT_BINDING(set_character);
    EVENT_BINDING(get_commandName);
    EVENT_BINDING(get_keyCode);
    EVENT_BINDING(set_keyCode);
    EVENT_BINDING(Internal_SetNativeEvent);
    EVENT_BINDING(set_displayIndex);
    EVENT_BINDING(Use);
    EVENT_BINDING(PopEvent);
#undef EVENT_BINDING
}
