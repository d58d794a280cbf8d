// VornaEngine.NetworkPlayer: a connected peer by its index in the engine's player table; -1 is the
// unassigned player.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
struct NetworkPlayer
{
    int32_t index;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::NetworkPlayer)
