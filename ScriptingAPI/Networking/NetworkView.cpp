#include "ScriptingAPI/Networking/NetworkView.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
Managed::Ref<NetworkView> NetworkView::Find(NetworkViewID viewID)
{
    return INTERNAL_CALL_Find(viewID);
}

NetworkView* NetworkView::INTERNAL_CALL_Find(NetworkViewID& viewID)
{
    static Managed::InternalCall<NetworkView*(NetworkViewID*)> s_Call("VornaEngine.NetworkView::INTERNAL_CALL_Find(VornaEngine.NetworkViewID&)");
    return s_Call(&viewID);
}
}

VORNA_CLASS_BEGIN(VornaEngine::NetworkView, "VornaEngine", "NetworkView", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_METHOD(Find);
    VORNA_METHOD(INTERNAL_CALL_Find);
VORNA_CLASS_END
