// A server and a client network manager connected over 127.0.0.1, for the benchmarks that send
// between them: the client's connection is pumped until the server counts it as a player (at most
// 3,000 updates a millisecond apart), and the server is the current manager from then on. Class
// registration is the caller's; the pair deletes both managers when it goes.
#pragma once

#include <cstdint>

#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Network/NetworkManager.h"

class LoopbackPair
{
public:
    LoopbackPair() : server(Produce()), client(Produce())
    {
        Current(server);
        server.InitializeServer(4, 0, "127.0.0.1");
        Current(client);
        client.Connect("127.0.0.1", uint16_t(server.GetLocalPort()), "", "127.0.0.1");
        for (int frame = 0; frame < 3000 && server.GetPlayerCount() == 0; ++frame)
        {
            for (NetworkManager* manager : {&server, &client})
            {
                Current(*manager);
                manager->NetworkUpdate();
            }
            RakNet::RakSleep(1);
        }
        Current(server);
    }

    ~LoopbackPair()
    {
        GetManagerContext().managers[kNetworkManagerSlot] = nullptr;
        Delete(client);
        Delete(server);
    }

    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;

    // The client as the server sees it, or no address when it never connected.
    RakNet::SystemAddress ClientAddress() const
    {
        return server.GetPlayers().empty() ? RakNet::SystemAddress() : server.GetPlayers()[0].address;
    }

    NetworkManager& server;
    NetworkManager& client;

private:
    static NetworkManager& Produce()
    {
        auto* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        return *manager;
    }

    static void Delete(NetworkManager& manager)
    {
        manager.CleanupBeforeDestroy();
        Object::DeleteLocked(&manager);
    }

    static void Current(NetworkManager& manager) { GetManagerContext().managers[kNetworkManagerSlot] = &manager; }
};
