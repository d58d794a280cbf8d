// Engine side of the internal calls of VornaEngine.Networking.VornaWebRequest, its download and upload
// handlers and VornaEngine.WWW, each a group of the build's internal-call list.
#pragma once

#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

#include <vector>

void RegisterVornaWebRequestBindings();
void RegisterDownloadHandlerBindings();
void RegisterDownloadHandlerAssetBundleBindings();
void RegisterUploadHandlerBindings();
void RegisterUploadHandlerRawBindings();
void RegisterWWWBindings();

// A managed string array with one element per text, in order.
ScriptingArrayPtr StringVectorToScriptingArray(const std::vector<core::string>& texts);

// Lets go of a managed download or upload handler's engine object: its weak handle back to the
// wrapper, the wrapper's pointer, then the reference the wrapper held. A second call does nothing.
template<class Handler>
void DestroyHandlerOfWrapper(ScriptingObjectPtr self)
{
    Handler* handler = static_cast<Handler*>(GetCachedPtrFromScriptingObject(self));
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
