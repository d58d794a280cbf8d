/*
 * Hands out peers from the installed maker, or a new UdpPeer when none is set; peers are freed
 * with delete, so a maker must allocate with new.
 */
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/UdpPeer.h"

namespace RakNet
{
namespace
{
RakNetworkFactory::PeerMaker g_PeerMaker = nullptr;
}

RakPeerInterface* RakNetworkFactory::GetRakPeerInterface()
{
    return g_PeerMaker != nullptr ? g_PeerMaker() : new UdpPeer();
}

void RakNetworkFactory::DestroyRakPeerInterface(RakPeerInterface* peer)
{
    delete peer;
}

void RakNetworkFactory::SetPeerMaker(PeerMaker maker)
{
    g_PeerMaker = maker;
}
}
