// The managed WWW: its one field holds the engine download, which the wrapper owns until DestroyWWW.
#include <cstring>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/AssetBundles/WebAssetBundleStream.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Player/WWW.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/WebRequest/HeaderHelper.h"
#include "Runtime/WebRequest/ScriptBindings/WebRequestBindings.h"

namespace WWWBindings
{
// Shared by get_bytes and GetTexture, which log it and return null for a cached download.
const char* const kCachedDataMessage = "WWWCached data can only be accessed using the assetBundle property!";

// The check behind the getters: a cleared pointer raises the disposed text, and the raise must not
// return because the pointer is used next.
WWW& Download(ScriptingObjectPtr self)
{
    WWW* download = static_cast<WWW*>(GetCachedPtrFromScriptingObject(self));
    if (download == nullptr)
        RaiseNullException("WWW class has already been disposed.");
    return *download;
}

// Pairs from the flat array (name at 2i, value at 2i + 1; a trailing name alone is ignored). A pair
// the request-header rules refuse is dropped with a warning, so no script adds header lines.
WWWHeaderMap HeaderPairs(ScriptingArrayPtr pairs)
{
    WWWHeaderMap headers;
    const int32_t count = ScriptingArrayLength(pairs);
    // With 5 elements, i runs over 0 and 1 and the fifth is ignored; with none, the bound is -1
    // and the loop does not start.
    for (int32_t i = 0; 2 * i < count - 1; ++i)
    {
        const core::string name = ICallString::ToUTF8(ScriptingArrayGetStringRef(pairs, 2 * i));
        const core::string value = ICallString::ToUTF8(ScriptingArrayGetStringRef(pairs, 2 * i + 1));
        // Used for its rules alone: a fresh helper for each pair, thrown away after the check. Any
        // code other than 0 drops the pair, system header names included.
        HeaderHelper check;
        if (check.SetHeader(name, value, true) != 0)
        {
            WarningString(FormatString("WWW: the request header \"%s\" is not valid and is not sent", name.c_str()).c_str());
            continue;
        }
        headers[name] = value;
    }
    return headers;
}

// A missing body is passed as a null pointer with length -1, which keeps it distinct from an empty
// array with length 0. The converted URL stays in a local so that its characters remain valid
// during Create.
void InitWWW(ScriptingObjectPtr self, ScriptingStringPtr url, ScriptingArrayPtr body, ScriptingArrayPtr headerPairs)
{
    if (self == nullptr)
        RaiseNullException("WWW class has already been disposed.");
    const core::string text = ICallString::ToUTF8(url);
    const void* bytes = body != nullptr ? ScriptingArrayElementPtr(body, 0, 1) : nullptr;
    const int32_t length = body != nullptr ? ScriptingArrayLength(body) : -1;
    SetCachedPtrInScriptingObject(self, WWW::Create(text.c_str(), bytes, length, HeaderPairs(headerPairs), false, false, 0, 0, 0));
}

void DestroyWWW(ScriptingObjectPtr self, bool cancel)
{
    WWW* download = static_cast<WWW*>(GetCachedPtrFromScriptingObject(self));
    if (download == nullptr)
        return;
    // Cleared before the release, so a second call returns early and the getters raise the
    // disposed text from here on.
    SetCachedPtrInScriptingObject(self, nullptr);
    download->ReleaseDeferred(cancel);
}

bool get_isDone(ScriptingObjectPtr self)
{
    return Download(self).IsDone();
}

ScriptingStringPtr get_error(ScriptingObjectPtr self)
{
    const char* error = Download(self).GetError();
    return error != nullptr ? ScriptingStringNew(error) : nullptr;
}

ScriptingStringPtr get_responseHeadersString(ScriptingObjectPtr self)
{
    const core::string headers = Download(self).GetResponseHeaders();
    return ScriptingStringNewWithLength(headers.data(), headers.size());
}

// Copies the downloaded data into a new managed array on each call, so a script should keep the
// result instead of asking repeatedly.
ScriptingArrayPtr get_bytes(ScriptingObjectPtr self)
{
    WWW& download = Download(self);
    if (download.GetType() == WWW::kTypeCached)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    if (!download.HasSecurityPolicy())
        RaiseSecurityException("No valid crossdomain policy available to allow access");
    // Before the end, and without an error, the size counts as 0 and the script gets an empty
    // array, not null. After an error the bytes received so far are still returned.
    const bool ready = download.GetError() != nullptr || download.IsDone();
    const uint32_t size = ready ? download.GetSize() : 0;
    ScriptingArrayPtr bytes = ScriptingArrayNew(&Managed::ClassOf<uint8_t>::Get(), 1, int64_t(size));
    // Skipped for an empty array, which has no first element to copy to.
    if (size > 0)
        std::memcpy(ScriptingArrayElementPtr(bytes, 0, 1), download.GetData(), size);
    return bytes;
}

ScriptingObjectPtr GetTexture(ScriptingObjectPtr self, bool markNonReadable)
{
    WWW& download = Download(self);
    if (download.GetType() == WWW::kTypeCached)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    // Each call makes a new texture. It is reset and awakened before the image is loaded into it,
    // and wrapped last.
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    // Unfinished: no bytes, so the decoder's placeholder.
    const bool finished = download.IsDone();
    LoadImageIntoTexture(*texture, finished ? download.GetData() : nullptr, finished ? download.GetSize() : 0, false, markNonReadable);
    return GetOrCreateScriptingWrapper(texture);
}

// Blocks until the transfer and the bundle streamed from it are done; null for bytes that are no
// bundle (logged) and for a bundle that failed (its load logged why).
ScriptingObjectPtr get_assetBundle(ScriptingObjectPtr self)
{
    WWW& download = Download(self);
    // The loader is read after the transfer has ended, so a null one can be taken as final and not
    // as "not yet".
    if (!download.IsDone())
        download.BlockUntilDone();
    WWWAssetBundleLoader* loader = download.GetAssetBundleLoader();
    if (loader == nullptr)
    {
        // Logged just when the transfer itself succeeded; a transfer error is left for the script
        // to read through get_error.
        if (download.GetError() == nullptr)
            ErrorString(FormatString("The AssetBundle '%s' could not be loaded because it is not a valid AssetBundle.", download.GetUrl()).c_str());
        return nullptr;
    }
    // The end of the transfer is not the end of the bundle load, so this second wait must come
    // before HasFailed is asked.
    loader->WaitUntilDone();
    return loader->HasFailed() ? nullptr : GetOrCreateScriptingWrapper(WaitForAssetBundleLoad(*loader->GetLoad()));
}
}

void RegisterWWWBindings()
{
    using namespace WWWBindings;
// The function name doubles as the registered name under VornaEngine.WWW, so the two change
// together.
#define WWW_BINDING(name) RegisterInternalCall("VornaEngine.WWW::" #name, reinterpret_cast<const void*>(&name))
    WWW_BINDING(InitWWW);
    WWW_BINDING(DestroyWWW);
    WWW_BINDING(get_isDone);
    WWW_BINDING(get_error);
    WWW_BINDING(get_responseHeadersString);
    WWW_BINDING(get_bytes);
    WWW_BINDING(GetTexture);
    WWW_BINDING(get_assetBundle);
#undef WWW_BINDING
}
