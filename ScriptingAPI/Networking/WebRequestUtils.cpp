#include "ScriptingAPI/Networking/WebRequestUtils.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemUri.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Networking/WebRequestTexts.h"

#include <regex>
#include <string>

namespace VornaEngine::Networking
{
Managed::Ref<System::String> WebRequestUrls::ResolveRequestUrl(System::String* target, System::String* baseUrl)
{
    if (target == nullptr)
        Managed::Raise<System::NullReferenceException>();
    Managed::Ref<System::Uri> base = Managed::New<System::Uri>();
    base->ConstructAbsolute(baseUrl);
    const std::string baseText = base->GetAbsoluteUri()->ToUTF8().c_str();
    const size_t schemeEnd = baseText.find(':');
    const std::string scheme = baseText.substr(0, schemeEnd);
    const size_t hostStart = schemeEnd + 3;
    const size_t hostEnd = baseText.find_first_of("/?#", hostStart);
    const std::string host = baseText.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);

    std::string text = target->ToUTF8().c_str();
    // Compiled once; default options.
    static const std::regex s_BareHost(WebTexts::kBareHostPattern);
    if (text.rfind("//", 0) == 0)
        text = scheme + ":" + text;
    else if (text.rfind("/", 0) == 0)
        text = scheme + "://" + host + text;
    else if (std::regex_match(text, s_BareHost))
        text = scheme + "://" + text;
    Managed::Ref<System::String> prefixed = System::String::New(text.c_str());
    try
    {
        Managed::Ref<System::Uri> absolute = Managed::New<System::Uri>();
        absolute->ConstructAbsolute(prefixed.Get());
        return prefixed;
    }
    catch (const Managed::Thrown<System::UriFormatException>& first)
    {
        Managed::Ref<System::Exception> firstError = first.Get();
        try
        {
            Managed::Ref<System::Uri> resolved = Managed::New<System::Uri>();
            resolved->ConstructRelativeTo(base.Get(), prefixed.Get());
            return resolved->ToString();
        }
        catch (const Managed::Thrown<System::UriFormatException>&)
        {
            Managed::Throw(firstError.Get());
        }
    }
}

Managed::Ref<System::String> WebRequestUrls::ResolveRedirectUrl(System::String* baseUrl, System::String* target)
{
    if (target == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const bool rooted = target->GetLength() > 0 && target->GetChars()[0] == u'/';
    Managed::Ref<System::Uri> parsed = Managed::New<System::Uri>();
    parsed->ConstructWithKind(target, rooted ? System::kUriKindRelative : System::kUriKindRelativeOrAbsolute);
    if (parsed->GetIsAbsoluteUri())
        return target;
    Managed::Ref<System::Uri> base = Managed::New<System::Uri>();
    base->ConstructAbsolute(baseUrl);
    Managed::Ref<System::Uri> resolved = Managed::New<System::Uri>();
    resolved->ConstructRelativeTo(base.Get(), target);
    return resolved->GetAbsoluteUri();
}
}

namespace VornaEngineInternal
{
Managed::Ref<System::String> WebRequestUtils::RedirectTo(System::String* baseUri, System::String* redirectUri)
{
    return VornaEngine::Networking::WebRequestUrls::ResolveRedirectUrl(baseUri, redirectUri);
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(VornaEngineInternal::WebRequestUtils, "VornaEngineInternal", "WebRequestUtils", VornaEngine::GetEngineAssembly,
                  Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_METHOD(RedirectTo);
VORNA_CLASS_END
