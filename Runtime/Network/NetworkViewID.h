// The identifier of a network view: a scene ID (with the level prefix current when its scene
// loaded) or an ID allocated at run time from a player's batch. On the wire it takes a compressed
// form of 16 or 32 bits; a read also accepts the 64-bit size marker without a payload.
#pragma once

#include <cstdint>
#include <string>

namespace RakNet
{
class BitStream;
}

struct NetworkViewID
{
    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    uint32_t type = 0;

    static constexpr uint32_t kSceneType = 1;
    static constexpr uint32_t kAllocatedType = 0;

    static NetworkViewID Scene(uint32_t number) { return NetworkViewID{0, number, kSceneType}; }
    static NetworkViewID Allocated(uint32_t number) { return NetworkViewID{0, number, kAllocatedType}; }

    bool IsScene() const { return type == kSceneType; }
    bool IsUnassigned() const { return levelPrefix == 0 && id == 0 && type == 0; }
    bool operator==(const NetworkViewID& other) const
    {
        return levelPrefix == other.levelPrefix && id == other.id && type == other.type;
    }
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }

    std::string ToString() const;
    // Writes nothing for an ID outside the compressed ranges.
    void Write(RakNet::BitStream& stream) const;
    bool Read(RakNet::BitStream& stream);

    static const char* GetTypeString() { return "NetworkViewID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(type, "m_Type");
    }
};
