// Plug-ins that answer inside the process: no facilitator or NAT type server is reached. Each
// records what it was asked, so the layers above can be driven and checked.
#pragma once

#include <vector>

#include "Platform/RakNet/PluginInterface.h"

namespace RakNet
{
class InProcessNatPunchthroughClient : public NatPunchthroughClient
{
public:
    struct Request
    {
        RakNetGUID target;
        SystemAddress facilitator;
    };
    bool OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator) override;
    std::vector<Request> requests;
};

class InProcessNatTypeDetectionClient : public NatTypeDetectionClient
{
public:
    void DetectNATType(const SystemAddress& server) override { requests.push_back(server); }
    std::vector<SystemAddress> requests;
};
}
