// The bike colours each garage item's character rides in when the menu's demo dresses its rider
// as that character: one part-colour set per item (item n at index n - 1), its frame and fork in
// the item's card colour.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

// PartColourSet[16], one per garage item.
Managed::Ref<System::Array> MakeCharacterColours();
