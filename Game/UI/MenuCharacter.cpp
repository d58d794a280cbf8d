/*
 * Registers the character record with the game assembly as a public, serialisable value type with
 * two public fields.
 */
#include "Game/UI/MenuCharacter.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"

VORNA_VALUE_TYPE_BEGIN(MenuCharacter, "", "character", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(meshName).Public();
    VORNA_FIELD(materialName).Public();
VORNA_CLASS_END
