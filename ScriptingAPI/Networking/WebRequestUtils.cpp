#include "ScriptingAPI/Networking/WebRequestUtils.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemUri.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::Networking
{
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
