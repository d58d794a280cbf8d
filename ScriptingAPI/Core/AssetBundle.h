// VornaEngine.AssetBundle: a loaded bundle, as the engine object it wraps. Scripts start loads from
// an archive file or from bytes in memory and get the bundle from the request once it is done;
// unloading lets go of the bundle's files, with its loaded objects when asked.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class AssetBundleCreateRequest;

class AssetBundle final : public Object
{
    VORNA_CLASS(AssetBundle, Object)
public:
    static Managed::Ref<AssetBundleCreateRequest> LoadFromFileAsync(System::String* path) { return LoadFromFileAsyncWithCRC(path, 0); }
    // crc 0 checks nothing; a mismatch ends the request without a bundle.
    static Managed::Ref<AssetBundleCreateRequest> LoadFromFileAsyncWithCRC(System::String* path, uint32_t crc);
    static Managed::Ref<AssetBundleCreateRequest> LoadFromMemoryAsync(System::Array* bytes) { return LoadFromMemoryAsyncWithCRC(bytes, 0); }
    // Null bytes raise NullReferenceException.
    static Managed::Ref<AssetBundleCreateRequest> LoadFromMemoryAsyncWithCRC(System::Array* bytes, uint32_t crc);
    void Unload(bool unloadAllLoadedObjects);
};
}
