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
    // A request's URL: "//host…" takes the base's scheme, "/path…" its scheme and host, a bare host
    // name its scheme; then the text parses as an absolute URI or is resolved against the base (the
    // first UriFormatException is raised when neither parses). A null target raises
    // NullReferenceException.
    static Managed::Ref<System::String> ResolveRequestUrl(System::String* target, System::String* baseUrl);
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
