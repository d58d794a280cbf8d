// The managed download handlers: each constructor makes its engine handler, whose pointer goes into
// the wrapper while the handler holds a weak handle back to the wrapper (so a request can hand the
// same wrapper out again).
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/WebRequest/DownloadHandlerAssetBundle.h"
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

void InternalCreateAssetBundle(ScriptingObjectPtr self, ScriptingStringPtr url, uint32_t crc)
{
    Bind(self, VORNA_NEW(DownloadHandlerAssetBundle, kMemWebRequest)(ICallString::ToUTF8(url).c_str(), crc));
}

// The managed hash's sixteen bytes in memory order are the engine hash's two words.
void INTERNAL_CALL_InternalCreateAssetBundle(ScriptingObjectPtr self, ScriptingStringPtr url, const Hash128* hash, uint32_t crc)
{
    const Hash128 version = hash != nullptr ? *hash : Hash128();
    Bind(self, VORNA_NEW(DownloadHandlerAssetBundle, kMemWebRequest)(ICallString::ToUTF8(url).c_str(), version.u64[0], version.u64[1], crc));
}

// The streamed bundle once its load has integrated; null while nothing is loading or after a failure.
ScriptingObjectPtr get_assetBundle(ScriptingObjectPtr self)
{
    auto* handler = static_cast<DownloadHandlerAssetBundle*>(GetCachedPtrFromScriptingObject(self));
    if (handler == nullptr)
        RaiseNullException("The DownloadHandler has already been destroyed");
    AssetBundleLoadFromStreamAsyncOperation* load = handler->GetLoad();
    return load != nullptr ? GetOrCreateScriptingWrapper(WaitForAssetBundleLoad(*load)) : nullptr;
}

void InternalDestroy(ScriptingObjectPtr self)
{
    DestroyHandlerOfWrapper<DownloadHandler>(self);
}
}

void RegisterDownloadHandlerBindings()
{
    using namespace DownloadHandlerBindings;
#define DOWNLOAD_HANDLER_BINDING(name) \
    RegisterInternalCall("VornaEngine.Networking.DownloadHandler::" #name, reinterpret_cast<const void*>(&name))
    DOWNLOAD_HANDLER_BINDING(InternalCreateBuffer);
    DOWNLOAD_HANDLER_BINDING(InternalCreateTexture);
    DOWNLOAD_HANDLER_BINDING(InternalCreateAssetBundle);
    DOWNLOAD_HANDLER_BINDING(INTERNAL_CALL_InternalCreateAssetBundle);
    DOWNLOAD_HANDLER_BINDING(InternalCreateAudioClip);
    DOWNLOAD_HANDLER_BINDING(InternalDestroy);
#undef DOWNLOAD_HANDLER_BINDING
}

void RegisterDownloadHandlerAssetBundleBindings()
{
    RegisterInternalCall("VornaEngine.Networking.DownloadHandlerAssetBundle::get_assetBundle",
                         reinterpret_cast<const void*>(&DownloadHandlerBindings::get_assetBundle));
}
