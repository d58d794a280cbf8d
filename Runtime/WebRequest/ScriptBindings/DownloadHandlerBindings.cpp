// The managed download handlers: each constructor makes its engine handler, whose pointer goes into
// the wrapper while the handler holds a weak handle back to the wrapper (so a request can hand the
// same wrapper out again).
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/DownloadHandlerTexture.h"
#include "Runtime/WebRequest/ScriptBindings/WebRequestBindings.h"

namespace DownloadHandlerBindings
{
void Bind(ScriptingObjectPtr self, DownloadHandler* handler)
{
    SetCachedPtrInScriptingObject(self, handler);
    handler->SetScriptWrapper(ScriptingGCHandleNewWithKind(self, kScriptingGCHandleWeak));
}

void InternalCreateBuffer(ScriptingObjectPtr self)
{
    Bind(self, VORNA_NEW(DownloadHandlerBuffer, kMemWebRequest)());
}

void InternalCreateTexture(ScriptingObjectPtr self, bool readable)
{
    Bind(self, VORNA_NEW(DownloadHandlerTexture, kMemWebRequest)(!readable));
}

void InternalCreateAudioClip(ScriptingObjectPtr self, ScriptingStringPtr url, int32_t audioType)
{
    Bind(self, VORNA_NEW(DownloadHandlerAudioClip, kMemWebRequest)(ICallString::ToUTF8(url).c_str(), audioType));
}

void InternalDestroy(ScriptingObjectPtr self)
{
    DownloadHandler* handler = static_cast<DownloadHandler*>(GetCachedPtrFromScriptingObject(self));
    if (handler == nullptr)
        return;
    if (handler->GetScriptWrapper() != 0)
    {
        ScriptingGCHandleFree(handler->GetScriptWrapper());
        handler->SetScriptWrapper(0);
    }
    SetCachedPtrInScriptingObject(self, nullptr);
    handler->Release();
}
}

void RegisterDownloadHandlerBindings()
{
    using namespace DownloadHandlerBindings;
#define DOWNLOAD_HANDLER_BINDING(name) \
    RegisterInternalCall("VornaEngine.Networking.DownloadHandler::" #name, reinterpret_cast<const void*>(&name))
    DOWNLOAD_HANDLER_BINDING(InternalCreateBuffer);
    DOWNLOAD_HANDLER_BINDING(InternalCreateTexture);
    DOWNLOAD_HANDLER_BINDING(InternalCreateAudioClip);
    DOWNLOAD_HANDLER_BINDING(InternalDestroy);
#undef DOWNLOAD_HANDLER_BINDING
}
