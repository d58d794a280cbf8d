/*
 * A coroutine that loads one asset bundle asynchronously, waits for the request, reports the
 * result and releases the bundle again.
 */
#include "Tools/ContentBuilder/SampleScripts/BundleLoad.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Core/AssetBundleRequests.h"
#include "Tools/ContentBuilder/Fixtures/SampleBundleContent.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
Managed::Enumerator BundleLoad::Start()
{
    // The bundle is expected directly inside the streaming-assets folder, under the file name
    // shared through kSampleBundleFileName.
    const core::string path = VornaEngine::Application::GetStreamingAssetsPath()->ToUTF8() + "/" + kSampleBundleFileName;
    Managed::Ref<VornaEngine::AssetBundleCreateRequest> request =
        VornaEngine::AssetBundle::LoadFromFileAsync(System::String::New(path.c_str()).Get());
    // The routine resumes once the request is done, so the bundle is asked for only after this
    // yield.
    co_yield request;
    Managed::Ref<VornaEngine::AssetBundle> bundle = request->GetAssetBundle();
    if (!VornaEngine::Object::OperatorBool(bundle.Get()))
    {
        PrintConsole("BundleLoad: no bundle in %s\n", kSampleBundleFileName);
        co_return;
    }
    PrintConsole("BundleLoad: loaded '%s' from %s\n", bundle->GetName()->ToUTF8().c_str(), kSampleBundleFileName);
    // Unloading comes last because the line above still reads the name from the bundle.
    bundle->Unload(true);
}
}

VORNA_CLASS_BEGIN(BmxSamples::BundleLoad, "BmxSamples", "BundleLoad", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
