// The managed download and upload handlers of VornaWebRequest: each holds only the pointer of its
// engine handler, made by the derived class's constructor and released by Dispose or the finalizer.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Core/Hash128.h"

namespace System
{
class Array;
class String;
}

namespace VornaEngine
{
class AssetBundle;
}

namespace VornaEngine::Networking
{
class DownloadHandler : public System::Object
{
    VORNA_CLASS(DownloadHandler, System::Object)
public:
    void Construct() {}
    void Dispose();
    void Finalize() override;
    void InternalDestroy();

    void* m_Ptr;
};

class DownloadHandlerBuffer : public DownloadHandler
{
    VORNA_CLASS(DownloadHandlerBuffer, DownloadHandler)
public:
    void Construct();
};

class DownloadHandlerTexture : public DownloadHandler
{
    VORNA_CLASS(DownloadHandlerTexture, DownloadHandler)
public:
    void ConstructReadable(bool readable);
};

// The bundle streamed out of the response, into the download cache when a version hash is given.
class DownloadHandlerAssetBundle : public DownloadHandler
{
    VORNA_CLASS(DownloadHandlerAssetBundle, DownloadHandler)
public:
    void ConstructWithCRC(System::String* url, uint32_t crc);
    void ConstructWithHash(System::String* url, VornaEngine::Hash128 hash, uint32_t crc);
    // The hash's first three words 0, its fourth the version.
    void ConstructWithVersion(System::String* url, uint32_t version, uint32_t crc);
    // Waits until the streamed bundle has loaded; null while the download runs or after it failed.
    Managed::Ref<VornaEngine::AssetBundle> GetAssetBundle();
};

class DownloadHandlerAudioClip : public DownloadHandler
{
    VORNA_CLASS(DownloadHandlerAudioClip, DownloadHandler)
public:
    void ConstructWithType(System::String* url, int32_t audioType);
};

class UploadHandler : public System::Object
{
    VORNA_CLASS(UploadHandler, System::Object)
public:
    void Dispose();
    void Finalize() override;
    void InternalDestroy();
    void SetContentTypeProperty(System::String* type) { SetContentType(type); }
    virtual void SetContentType(System::String*) {}

    void* m_Ptr;
};

class UploadHandlerRaw : public UploadHandler
{
    VORNA_CLASS(UploadHandlerRaw, UploadHandler)
public:
    // Null gives a handler without payload; an empty array raises ArgumentException.
    void ConstructWithData(System::Array* data);
    // A type holding CR or LF raises ArgumentException.
    void SetContentType(System::String* type) override;
};

// A multipart section a script supplies: read through these four members in this order.
class IFormPart : public System::Object
{
    VORNA_CLASS(IFormPart, System::Object)
public:
    virtual Managed::Ref<System::String> GetSectionName() { return nullptr; }
    virtual Managed::Ref<System::Array> GetSectionData() { return nullptr; }
    virtual Managed::Ref<System::String> GetFileName() { return nullptr; }
    virtual Managed::Ref<System::String> GetContentType() { return nullptr; }
};
}
