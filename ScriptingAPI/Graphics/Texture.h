// VornaEngine.Texture: the base of the managed texture classes; materials take and give textures
// as it.
#pragma once

#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class Texture : public Object
{
    VORNA_CLASS(Texture, Object)
};
}
