// The URL rules of web requests on the managed side: the target a redirect's Location leads to
// (VornaEngineInternal.WebRequestUtils.RedirectTo, which the engine's request job calls).
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine::Networking
{
class WebRequestUrls
{
public:
    // A target that parses as an absolute URI is returned unchanged; otherwise it is resolved against
    // the base (an absolute URI). A target that is no URI raises UriFormatException.
    static Managed::Ref<System::String> ResolveRedirectUrl(System::String* baseUrl, System::String* target);
};
}

namespace VornaEngineInternal
{
class WebRequestUtils : public System::Object
{
    VORNA_CLASS(WebRequestUtils, System::Object)
public:
    static Managed::Ref<System::String> RedirectTo(System::String* baseUri, System::String* redirectUri);
};
}
