// VornaEngine.RPC: marks a script method that remote players may call by name through a network
// view. The engine reads it from the method's metadata when it builds the script's method cache.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class RPC : public System::Object
{
    VORNA_CLASS(RPC, System::Object)
};
}
