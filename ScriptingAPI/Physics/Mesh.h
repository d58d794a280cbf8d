// VornaEngine.Mesh: a plain engine-object reference here, until the mesh scripting API brings
// its members; mesh colliders take it.
#pragma once

#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class Mesh : public Object
{
    VORNA_CLASS(Mesh, Object)
};
}
