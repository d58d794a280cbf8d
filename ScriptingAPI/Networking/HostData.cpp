/*
 * Registers the description of a hosted game with the managed runtime: its fields, its constructor
 * and a get and set accessor for each field. No logic runs here beyond that registration.
 */
#include "ScriptingAPI/Networking/HostData.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

// Sealed, so managed classes cannot derive from it.
VORNA_CLASS_BEGIN(VornaEngine::HostData, "VornaEngine", "HostData", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_FIELD(m_UseNat);
    VORNA_FIELD(m_GameType);
    VORNA_FIELD(m_GameName);
    VORNA_FIELD(m_ConnectedPlayers);
    VORNA_FIELD(m_PlayerLimit);
    VORNA_FIELD(m_IP);
    VORNA_FIELD(m_Port);
    VORNA_FIELD(m_PasswordProtected);
    VORNA_FIELD(m_Comment);
    VORNA_FIELD(m_GUID);
    VORNA_CONSTRUCTOR(Construct);
    // Accessors follow the .NET get_ and set_ naming for properties. The managed name is given as
    // text, so renaming the C++ function does not alter what scripts see, but changing the text
    // does.
    VORNA_NAMED_METHOD("get_useNat", GetUseNat);
    VORNA_NAMED_METHOD("set_useNat", SetUseNat);
    VORNA_NAMED_METHOD("get_gameType", GetGameType);
    VORNA_NAMED_METHOD("set_gameType", SetGameType);
    VORNA_NAMED_METHOD("get_gameName", GetGameName);
    VORNA_NAMED_METHOD("set_gameName", SetGameName);
    VORNA_NAMED_METHOD("get_connectedPlayers", GetConnectedPlayers);
    VORNA_NAMED_METHOD("set_connectedPlayers", SetConnectedPlayers);
    VORNA_NAMED_METHOD("get_playerLimit", GetPlayerLimit);
    VORNA_NAMED_METHOD("set_playerLimit", SetPlayerLimit);
    // The managed name is in lower case while the C++ one is not; the text is what managed callers
    // bind to.
    VORNA_NAMED_METHOD("get_ip", GetIP);
    VORNA_NAMED_METHOD("set_ip", SetIP);
    VORNA_NAMED_METHOD("get_port", GetPort);
    VORNA_NAMED_METHOD("set_port", SetPort);
    VORNA_NAMED_METHOD("get_passwordProtected", GetPasswordProtected);
    VORNA_NAMED_METHOD("set_passwordProtected", SetPasswordProtected);
    VORNA_NAMED_METHOD("get_comment", GetComment);
    VORNA_NAMED_METHOD("set_comment", SetComment);
    VORNA_NAMED_METHOD("get_guid", GetGUID);
    VORNA_NAMED_METHOD("set_guid", SetGUID);
VORNA_CLASS_END
