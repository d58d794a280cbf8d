// A sample behaviour script of the start scene: its start routine reads the ride rules from the
// streaming-assets folder by a file URL, first through a WWW it yields, then through a
// VornaWebRequest.CreateGet whose send it yields, and prints both lengths:
//   RawFetch: ride-rules.txt through WWW 63 bytes, through VornaWebRequest 63 bytes
// (a failed read prints its error in place of the length).
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class RawFetch : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RawFetch, VornaEngine::GameBehaviour)
public:
    Managed::Enumerator Start();
};
}
