// Pieces of the framework's debug texts: engine objects by name ("Null" when gone), any object's
// text form (its ToString, as a composite format shows it) and vectors as "(x, y, z)".
#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Object;
}

namespace VornaEngine
{
class Object;
}

namespace VornaEngine::UI
{
core::string DescribeObject(VornaEngine::Object* object);
core::string TextFormOf(System::Object* object);
core::string DescribeVector(Vector2 value);
core::string DescribeVector(Vector3 value);
}
