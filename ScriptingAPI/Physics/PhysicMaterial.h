// VornaEngine.PhysicMaterial: a plain engine-object reference here; colliders take it.
#pragma once

#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class PhysicMaterial : public Object
{
    VORNA_CLASS(PhysicMaterial, Object)
};
}
