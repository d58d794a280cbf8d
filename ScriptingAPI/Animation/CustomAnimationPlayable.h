// VornaEngine.Experimental.Director.CustomAnimationPlayable: the base of script-written
// animation playables; its members come with the director.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
namespace Experimental
{
namespace Director
{
class CustomAnimationPlayable : public System::Object
{
    VORNA_CLASS(CustomAnimationPlayable, System::Object)
};
}
}
}
