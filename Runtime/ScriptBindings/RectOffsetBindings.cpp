// Engine side of VornaEngine.RectOffset's internal calls: the managed object holds the address
// of a record of four integer insets in its first field. Every call but Init and Cleanup raises
// NullReferenceException "GetRef" for a null object or a missing record.
#include "Runtime/Math/Rect.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/ScriptSerialization/RectOffset.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace RectOffsetBindings
{
// A fresh zero-filled record, whatever the object held before.
void Init(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullExceptionObjectNull();
    SetCachedPtrInScriptingObject(self, VORNA_NEW(RectOffset, kMemNewDelete)());
}

// The pointer is cleared with the record, so a second clean-up does nothing and a later call
// raises "GetRef" instead of touching freed memory.
void Cleanup(ScriptingObjectPtr self)
{
    RectOffset* record = self != nullptr ? static_cast<RectOffset*>(GetCachedPtrFromScriptingObject(self)) : nullptr;
    if (record == nullptr)
        return;
    SetCachedPtrInScriptingObject(self, nullptr);
    VORNA_DELETE(record, kMemNewDelete);
}

int32_t GetLeft(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<RectOffset>(self)->left;
}
void SetLeft(ScriptingObjectPtr self, int32_t value)
{
    GetNativeHandleOrThrow<RectOffset>(self)->left = value;
}
int32_t GetRight(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<RectOffset>(self)->right;
}
void SetRight(ScriptingObjectPtr self, int32_t value)
{
    GetNativeHandleOrThrow<RectOffset>(self)->right = value;
}
int32_t GetTop(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<RectOffset>(self)->top;
}
void SetTop(ScriptingObjectPtr self, int32_t value)
{
    GetNativeHandleOrThrow<RectOffset>(self)->top = value;
}
int32_t GetBottom(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<RectOffset>(self)->bottom;
}
void SetBottom(ScriptingObjectPtr self, int32_t value)
{
    GetNativeHandleOrThrow<RectOffset>(self)->bottom = value;
}

// 32-bit integer sums, wrapping like the managed addition.
int32_t GetHorizontal(ScriptingObjectPtr self)
{
    const RectOffset* record = GetNativeHandleOrThrow<RectOffset>(self);
    return static_cast<int32_t>(static_cast<uint32_t>(record->left) + static_cast<uint32_t>(record->right));
}
int32_t GetVertical(ScriptingObjectPtr self)
{
    const RectOffset* record = GetNativeHandleOrThrow<RectOffset>(self);
    return static_cast<int32_t>(static_cast<uint32_t>(record->top) + static_cast<uint32_t>(record->bottom));
}

// Left, right, top and bottom in one call, for the layout passes that read every element's margin.
void INTERNAL_CALL_GetEdges(ScriptingObjectPtr self, int32_t* edges)
{
    const RectOffset* record = GetNativeHandleOrThrow<RectOffset>(self);
    edges[0] = record->left;
    edges[1] = record->right;
    edges[2] = record->top;
    edges[3] = record->bottom;
}

void INTERNAL_CALL_Remove(ScriptingObjectPtr self, const Rectf* rect, Rectf* result)
{
    const RectOffset* record = GetNativeHandleOrThrow<RectOffset>(self);
    const float left = static_cast<float>(record->left);
    const float right = static_cast<float>(record->right);
    const float top = static_cast<float>(record->top);
    const float bottom = static_cast<float>(record->bottom);
    *result = Rectf(rect->x + left, rect->y + top, (rect->width - left) - right, (rect->height - top) - bottom);
}
}

void RegisterRectOffsetBindings()
{
    using namespace RectOffsetBindings;
    RegisterInternalCall("VornaEngine.RectOffset::Init", reinterpret_cast<const void*>(&Init));
    RegisterInternalCall("VornaEngine.RectOffset::Cleanup", reinterpret_cast<const void*>(&Cleanup));
    RegisterInternalCall("VornaEngine.RectOffset::get_left", reinterpret_cast<const void*>(&GetLeft));
    RegisterInternalCall("VornaEngine.RectOffset::set_left", reinterpret_cast<const void*>(&SetLeft));
    RegisterInternalCall("VornaEngine.RectOffset::get_right", reinterpret_cast<const void*>(&GetRight));
    RegisterInternalCall("VornaEngine.RectOffset::set_right", reinterpret_cast<const void*>(&SetRight));
    RegisterInternalCall("VornaEngine.RectOffset::get_top", reinterpret_cast<const void*>(&GetTop));
    RegisterInternalCall("VornaEngine.RectOffset::set_top", reinterpret_cast<const void*>(&SetTop));
    RegisterInternalCall("VornaEngine.RectOffset::get_bottom", reinterpret_cast<const void*>(&GetBottom));
    RegisterInternalCall("VornaEngine.RectOffset::set_bottom", reinterpret_cast<const void*>(&SetBottom));
    RegisterInternalCall("VornaEngine.RectOffset::get_horizontal", reinterpret_cast<const void*>(&GetHorizontal));
    RegisterInternalCall("VornaEngine.RectOffset::get_vertical", reinterpret_cast<const void*>(&GetVertical));
    RegisterInternalCall("VornaEngine.RectOffset::INTERNAL_CALL_Remove", reinterpret_cast<const void*>(&INTERNAL_CALL_Remove));
    RegisterInternalCall("VornaEngine.RectOffset::INTERNAL_CALL_GetEdges", reinterpret_cast<const void*>(&INTERNAL_CALL_GetEdges));
}
