/*
 * Reads one file twice from a coroutine, once through each web class, and prints both outcomes on
 * one line. The first request is yielded, read and disposed before the second is created, so the
 * two reads never overlap.
 */
#include "Tools/ContentBuilder/SampleScripts/RawFetch.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Networking/VornaWebRequest.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "Tools/ContentBuilder/Fixtures/RawFetchContent.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
namespace
{
// An error takes the place of the length. The cast matches the argument to %llu whatever type
// uint64_t is on the platform.
core::string Outcome(const Managed::Ref<System::String>& error, uint64_t length)
{
    if (error)
        return FormatString("failed (%s)", error->ToUTF8().c_str());
    return FormatString("%llu bytes", static_cast<unsigned long long>(length));
}
}

Managed::Enumerator RawFetch::Start()
{
    const core::string path = VornaEngine::Application::GetStreamingAssetsPath()->ToUTF8() + "/" + kRideRulesFileName;
    Managed::Ref<System::String> url = System::String::New(("file://" + path).c_str());

    Managed::Ref<VornaEngine::WWW> download = Managed::New<VornaEngine::WWW>();
    download->ConstructFromUrl(url.Get());
    // The routine is suspended here, and the error and bytes are read once it resumes.
    co_yield download;
    const core::string legacy = Outcome(download->GetError(), uint64_t(download->GetBytes()->GetLength()));
    download->Dispose();

    using VornaEngine::Networking::VornaWebRequest;
    Managed::Ref<VornaWebRequest> request = VornaWebRequest::CreateGet(url.Get());
    co_yield request->Send();
    // The outcome becomes a string of its own before Dispose, so the closing line needs nothing
    // from either request.
    const core::string current = Outcome(request->GetError(), request->GetDownloadedBytes());
    request->Dispose();

    PrintConsole("RawFetch: %s through WWW %s, through VornaWebRequest %s\n", kRideRulesFileName, legacy.c_str(), current.c_str());
}
}

VORNA_CLASS_BEGIN(BmxSamples::RawFetch, "BmxSamples", "RawFetch", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
