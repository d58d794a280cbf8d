// VornaEngine.NetworkViewID: the identity of a network view, laid out as the engine's: the level
// prefix of a scene identity, the number, and the kind (1 for a view saved in a scene). The
// unassigned identity is all zero.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
struct NetworkViewID
{
    int32_t levelPrefix;
    int32_t id;
    int32_t kind;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::NetworkViewID)
