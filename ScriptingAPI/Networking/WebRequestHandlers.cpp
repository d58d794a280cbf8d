#include "ScriptingAPI/Networking/WebRequestHandlers.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Networking/WebRequestTexts.h"

namespace VornaEngine::Networking
{
void DownloadHandler::InternalDestroy()
{
    static Managed::InternalCall<void(DownloadHandler*)> s_Call("VornaEngine.Networking.DownloadHandler::InternalDestroy()");
    s_Call(this);
}

void DownloadHandler::Dispose()
{
    InternalDestroy();
    SetStateBits(Managed::kStateFinalized);
}

void DownloadHandler::Finalize()
{
    Managed::FinalizeAfter(*this, [&] { InternalDestroy(); });
}

void DownloadHandlerBuffer::Construct()
{
    static Managed::InternalCall<void(DownloadHandler*)> s_Call("VornaEngine.Networking.DownloadHandler::InternalCreateBuffer()");
    s_Call(this);
}

void DownloadHandlerTexture::ConstructReadable(bool readable)
{
    static Managed::InternalCall<void(DownloadHandler*, bool)> s_Call(
        "VornaEngine.Networking.DownloadHandler::InternalCreateTexture(System.Boolean)");
    s_Call(this, readable);
}

void DownloadHandlerAssetBundle::ConstructWithCRC(System::String* url, uint32_t crc)
{
    static Managed::InternalCall<void(DownloadHandler*, System::String*, uint32_t)> s_Call(
        "VornaEngine.Networking.DownloadHandler::InternalCreateAssetBundle(System.String,System.UInt32)");
    s_Call(this, url, crc);
}

void DownloadHandlerAssetBundle::ConstructWithHash(System::String* url, VornaEngine::Hash128 hash, uint32_t crc)
{
    static Managed::InternalCall<void(DownloadHandler*, System::String*, VornaEngine::Hash128*, uint32_t)> s_Call(
        "VornaEngine.Networking.DownloadHandler::INTERNAL_CALL_InternalCreateAssetBundle(VornaEngine.Networking.DownloadHandler,System.String,"
        "VornaEngine.Hash128&,System.UInt32)");
    s_Call(this, url, &hash, crc);
}

void DownloadHandlerAssetBundle::ConstructWithVersion(System::String* url, uint32_t version, uint32_t crc)
{
    ConstructWithHash(url, VornaEngine::Hash128::Construct(0, 0, 0, version), crc);
}

Managed::Ref<VornaEngine::AssetBundle> DownloadHandlerAssetBundle::GetAssetBundle()
{
    static Managed::InternalCall<VornaEngine::AssetBundle*(DownloadHandlerAssetBundle*)> s_Call(
        "VornaEngine.Networking.DownloadHandlerAssetBundle::get_assetBundle()");
    return s_Call(this);
}

void DownloadHandlerAudioClip::ConstructWithType(System::String* url, int32_t audioType)
{
    static Managed::InternalCall<void(DownloadHandler*, System::String*, int32_t)> s_Call(
        "VornaEngine.Networking.DownloadHandler::InternalCreateAudioClip(System.String,VornaEngine.AudioType)");
    s_Call(this, url, audioType);
}

void UploadHandler::InternalDestroy()
{
    static Managed::InternalCall<void(UploadHandler*)> s_Call("VornaEngine.Networking.UploadHandler::InternalDestroy()");
    s_Call(this);
}

void UploadHandler::Dispose()
{
    InternalDestroy();
    SetStateBits(Managed::kStateFinalized);
}

void UploadHandler::Finalize()
{
    Managed::FinalizeAfter(*this, [&] { InternalDestroy(); });
}

void UploadHandlerRaw::ConstructWithData(System::Array* data)
{
    static Managed::InternalCall<void(UploadHandler*, System::Array*)> s_Call(
        "VornaEngine.Networking.UploadHandler::InternalCreateRaw(System.Byte[])");
    s_Call(this, data);
}

void UploadHandlerRaw::SetContentType(System::String* type)
{
    const core::string text = System::String::ToUTF8(type);
    if (text.find_first_of("\r\n") != core::string::npos)
        Managed::Raise<System::ArgumentException>(WebTexts::kNewlineInContentType);
    static Managed::InternalCall<void(UploadHandler*, System::String*)> s_Call(
        "VornaEngine.Networking.UploadHandlerRaw::InternalSetContentType(System.String)");
    s_Call(this, type);
}
}

using namespace Managed;
using namespace VornaEngine::Networking;

VORNA_CLASS_BEGIN(DownloadHandler, "VornaEngine.Networking", "DownloadHandler", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_IMPLEMENTS(System::IDisposable);
    VORNA_METHOD(Dispose);
    VORNA_METHOD(InternalDestroy);
    VORNA_FINALIZER();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DownloadHandlerBuffer, "VornaEngine.Networking", "DownloadHandlerBuffer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DownloadHandlerTexture, "VornaEngine.Networking", "DownloadHandlerTexture", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(ConstructReadable);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DownloadHandlerAssetBundle, "VornaEngine.Networking", "DownloadHandlerAssetBundle", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(ConstructWithCRC);
    VORNA_CONSTRUCTOR(ConstructWithHash);
    VORNA_CONSTRUCTOR(ConstructWithVersion);
    VORNA_NAMED_METHOD("get_assetBundle", GetAssetBundle);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DownloadHandlerAudioClip, "VornaEngine.Networking", "DownloadHandlerAudioClip", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(ConstructWithType);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UploadHandler, "VornaEngine.Networking", "UploadHandler", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    VORNA_IMPLEMENTS(System::IDisposable);
    VORNA_METHOD(Dispose);
    VORNA_METHOD(InternalDestroy);
    VORNA_NAMED_METHOD("set_contentType", SetContentTypeProperty);
    VORNA_FINALIZER();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UploadHandlerRaw, "VornaEngine.Networking", "UploadHandlerRaw", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(ConstructWithData);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(IFormPart, "VornaEngine.Networking", "IFormPart", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassInterface)
VORNA_CLASS_END
