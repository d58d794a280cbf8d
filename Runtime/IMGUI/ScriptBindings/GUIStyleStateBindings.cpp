/*
 * Backs the managed GUIStyleState class with a native state in the object's cached pointer, made
 * by Init and freed by Cleanup. The accessors reach it through Self, and the background is stored
 * as an instance ID that the getters turn back into an object.
 */
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindings.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace GUIStyleStateBindings
{
// What loading may call: the lookup that does not load objects itself.
constexpr uint32_t kSafeWhileLoading = 0x800000;

GUIStyleState& Self(ScriptingObjectPtr self)
{
    return *GetNativeHandleOrThrow<GUIStyleState>(self);
}

void Init(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullException("GetRef");
    SetCachedPtrInScriptingObject(self, VORNA_NEW(GUIStyleState, kMemUtility)());
}

// Meant for a state that Init allocated; one reached through GUIStyle's state pointer belongs to
// its style and must not be deleted here.
void Cleanup(ScriptingObjectPtr self)
{
    GUIStyleState* state = self != nullptr ? static_cast<GUIStyleState*>(GetCachedPtrFromScriptingObject(self)) : nullptr;
    if (state == nullptr)
        return;
    // Cleared first, so a second Cleanup returns at the null test.
    SetCachedPtrInScriptingObject(self, nullptr);
    VORNA_DELETE(state, kMemUtility);
}

void SetBackgroundInternal(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    Self(self).background = GetInstanceIDFromScriptingObject(texture);
}

ScriptingObjectPtr GetBackgroundInternal(ScriptingObjectPtr self)
{
    // Looks the texture up afresh from its ID, since no pointer to it is kept.
    return InstanceIDToScriptingObject(Self(self).background);
}

ScriptingObjectPtr GetBackgroundInternalFromDeserialization(ScriptingObjectPtr self)
{
    // Uses the checked look-up, because this getter runs during deserialization.
    return InstanceIDToScriptingObjectChecked(Self(self).background, kSafeWhileLoading);
}

void INTERNAL_set_textColor(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    Self(self).textColor = *color;
}
}

void RegisterGUIStyleStateBindings()
{
// The function name becomes the managed name, so both must change together.
#define GUISTYLESTATE_BINDING(name) \
    RegisterInternalCall("VornaEngine.GUIStyleState::" #name, reinterpret_cast<const void*>(&GUIStyleStateBindings::name))
    GUISTYLESTATE_BINDING(Init);
    GUISTYLESTATE_BINDING(Cleanup);
    GUISTYLESTATE_BINDING(SetBackgroundInternal);
    GUISTYLESTATE_BINDING(GetBackgroundInternal);
    GUISTYLESTATE_BINDING(GetBackgroundInternalFromDeserialization);
    GUISTYLESTATE_BINDING(INTERNAL_set_textColor);
#undef GUISTYLESTATE_BINDING
}
