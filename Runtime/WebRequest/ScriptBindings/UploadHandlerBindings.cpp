// The managed raw upload handler: a copy of the script's bytes (none for null) with a content type.
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/WebRequest/ScriptBindings/WebRequestBindings.h"
#include "Runtime/WebRequest/UploadHandler.h"

namespace UploadHandlerBindings
{
// A null array and an empty one differ: null makes a handler without data, an empty array raises
// an argument exception. The length is checked before the allocation, so the exception leaves no
// handler behind.
void InternalCreateRaw(ScriptingObjectPtr self, ScriptingArrayPtr bytes)
{
    UploadHandlerRaw* handler = nullptr;
    if (bytes != nullptr)
    {
        const int32_t length = ScriptingArrayLength(bytes);
        if (length <= 0)
            RaiseArgumentException("Cannot create a data handler without payload data");
        handler = VORNA_NEW(UploadHandlerRaw, kMemWebRequest)(ScriptingArrayElementPtr(bytes, 0, 1), uint64_t(length));
    }
    else
        handler = VORNA_NEW(UploadHandlerRaw, kMemWebRequest)();
    // The wrapper and the handler now refer to each other. The handle back is weak, so the handler
    // does not keep the managed wrapper from being collected.
    SetCachedPtrInScriptingObject(self, handler);
    handler->SetScriptWrapper(ScriptingGCHandleNewWithKind(self, kScriptingGCHandleWeak));
}

void InternalDestroy(ScriptingObjectPtr self)
{
    DestroyHandlerOfWrapper<UploadHandler>(self);
}

void InternalSetContentType(ScriptingObjectPtr self, ScriptingStringPtr type)
{
    UploadHandler* handler = static_cast<UploadHandler*>(GetCachedPtrFromScriptingObject(self));
    // A null pointer in the wrapper means the native handler is gone; the raise has to leave the
    // function, as the next line uses the pointer.
    if (handler == nullptr)
        RaiseNullException("UploadHandlerRaw has already been destroyed");
    handler->SetContentType(ICallString::ToUTF8(type));
}
}

void RegisterUploadHandlerBindings()
{
    RegisterInternalCall("VornaEngine.Networking.UploadHandler::InternalCreateRaw",
                         reinterpret_cast<const void*>(&UploadHandlerBindings::InternalCreateRaw));
    RegisterInternalCall("VornaEngine.Networking.UploadHandler::InternalDestroy",
                         reinterpret_cast<const void*>(&UploadHandlerBindings::InternalDestroy));
}

void RegisterUploadHandlerRawBindings()
{
    // Registered under UploadHandlerRaw, while creation and destruction above are registered under
    // UploadHandler.
    RegisterInternalCall("VornaEngine.Networking.UploadHandlerRaw::InternalSetContentType",
                         reinterpret_cast<const void*>(&UploadHandlerBindings::InternalSetContentType));
}
