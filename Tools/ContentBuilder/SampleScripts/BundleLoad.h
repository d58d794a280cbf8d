// A sample behaviour script of the start scene: its start routine loads the sample bundle from the
// streaming-assets folder with AssetBundle.LoadFromFileAsync, yields the request, prints the
// bundle's name and unloads it with its objects:
//   BundleLoad: loaded 'ridesamples' from ridesamples.bundle
// (a failed load prints "BundleLoad: no bundle in ridesamples.bundle").
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class BundleLoad : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BundleLoad, VornaEngine::GameBehaviour)
public:
    Managed::Enumerator Start();
};
}
