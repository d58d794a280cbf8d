// VornaEngine.HostData: one game host of a master-server query (its NAT use, game type and
// name, players, addresses, port, password, comment and GUID). The two flags are stored as 0 or 1
// and read as set for any non-zero value; a new record is all zero and null.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class String;
}

namespace VornaEngine
{
class HostData : public System::Object
{
    VORNA_CLASS(HostData, System::Object)
public:
    int32_t m_UseNat;
    Managed::Ref<System::String> m_GameType;
    Managed::Ref<System::String> m_GameName;
    int32_t m_ConnectedPlayers;
    int32_t m_PlayerLimit;
    Managed::Ref<System::Array> m_IP;
    int32_t m_Port;
    int32_t m_PasswordProtected;
    Managed::Ref<System::String> m_Comment;
    Managed::Ref<System::String> m_GUID;

    void Construct() {}
    bool GetUseNat() const { return m_UseNat != 0; }
    void SetUseNat(bool value) { m_UseNat = value ? 1 : 0; }
    Managed::Ref<System::String> GetGameType() const { return m_GameType; }
    void SetGameType(System::String* value) { m_GameType = value; }
    Managed::Ref<System::String> GetGameName() const { return m_GameName; }
    void SetGameName(System::String* value) { m_GameName = value; }
    int32_t GetConnectedPlayers() const { return m_ConnectedPlayers; }
    void SetConnectedPlayers(int32_t value) { m_ConnectedPlayers = value; }
    int32_t GetPlayerLimit() const { return m_PlayerLimit; }
    void SetPlayerLimit(int32_t value) { m_PlayerLimit = value; }
    Managed::Ref<System::Array> GetIP() const { return m_IP; }
    void SetIP(System::Array* value) { m_IP = value; }
    int32_t GetPort() const { return m_Port; }
    void SetPort(int32_t value) { m_Port = value; }
    bool GetPasswordProtected() const { return m_PasswordProtected != 0; }
    void SetPasswordProtected(bool value) { m_PasswordProtected = value ? 1 : 0; }
    Managed::Ref<System::String> GetComment() const { return m_Comment; }
    void SetComment(System::String* value) { m_Comment = value; }
    Managed::Ref<System::String> GetGUID() const { return m_GUID; }
    void SetGUID(System::String* value) { m_GUID = value; }
};
}
