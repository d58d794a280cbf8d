#include "ScriptingAPI/Networking/NetworkMessageInfo.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Networking/NetworkLogTexts.h"
#include "ScriptingAPI/Networking/NetworkView.h"

namespace VornaEngine
{
Managed::Ref<NetworkView> NetworkMessageInfo::GetNetworkView() const
{
    if (NetworkViewID::OpEquality(viewID, NetworkViewID::GetUnassigned()))
    {
        Debug::LogErrorMessage(System::String::New(kMessageInfoWithoutViewText).Get());
        return NullNetworkView();
    }
    return NetworkView::Find(viewID);
}

NetworkView* NetworkMessageInfo::NullNetworkView() const
{
    static Managed::InternalCall<NetworkView*(const NetworkMessageInfo*)> s_Call(
        "VornaEngine.NetworkMessageInfo::NullNetworkView()");
    return s_Call(this);
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::NetworkMessageInfo, "VornaEngine", "NetworkMessageInfo", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_TimeStamp", timestamp);
    VORNA_NAMED_FIELD("m_Sender", sender);
    VORNA_NAMED_FIELD("m_ViewID", viewID);
    VORNA_NAMED_METHOD("get_timestamp", GetTimestamp);
    VORNA_NAMED_METHOD("get_sender", GetSender);
    VORNA_NAMED_METHOD("get_networkView", GetNetworkView);
    VORNA_METHOD(NullNetworkView);
VORNA_CLASS_END
