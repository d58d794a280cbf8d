// The job that runs one sent request on the module's queue: default headers, the send, the redirects
// it follows itself, the download handler's completion and the request's final state.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

class TransportiPhone;
class VornaWebRequest;

namespace VornaWebRequestJob
{
// The queue's job function: runs the request, then gives up the job's reference.
void Execute(void* request);
void Run(VornaWebRequest& request);
}

// The URL a redirect's Location leads to from the current URL, as the managed side resolves it on the
// main thread (empty when it throws, or when the transport is aborted meanwhile).
core::string ResolveRedirectUrl(const core::string& currentURL, const core::string& location, const TransportiPhone& transport);
