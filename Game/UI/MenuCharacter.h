// MenuCharacter: one entry of the main menu's character table, as far as the menu demo reads it:
// the resource names of the character's rider mesh and material.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class String;
}

struct MenuCharacter
{
    Managed::Ref<System::String> meshName;
    Managed::Ref<System::String> materialName;
};
VORNA_DECLARE_VALUE_TYPE(MenuCharacter)
