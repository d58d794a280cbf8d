// VornaEngine.Experimental.Director.Playable: a script's handle of an engine playable node (the
// node and the version it was issued with; 0 for a default value), and the handle wrapper of
// an animator controller playable, which behaviours receive with their messages.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
namespace Experimental
{
namespace Director
{
struct Playable
{
    intptr_t node;
    int32_t version;
};

struct AnimatorControllerPlayable
{
    Playable handle;
};
}
}
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::Experimental::Director::Playable)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Experimental::Director::AnimatorControllerPlayable)
