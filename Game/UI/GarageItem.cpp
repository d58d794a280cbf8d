/*
 * Registers the garage item's fields with the managed runtime.
 */
#include "Game/UI/GarageItem.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"

// Registered as a serializable value type with all fields public, so the list's entries can be
// filled from scene data; a new struct member needs its own line here.
VORNA_VALUE_TYPE_BEGIN(GarageItem, "", "GarageItem", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(displayName).Public();
    VORNA_FIELD(iconSprite).Public();
    VORNA_FIELD(linkedObject).Public();
    VORNA_FIELD(meshKey).Public();
    VORNA_FIELD(materialKey).Public();
    VORNA_FIELD(animationName).Public();
    VORNA_FIELD(anchor).Public();
    VORNA_FIELD(previewYaw).Public();
    VORNA_FIELD(colour).Public();
VORNA_CLASS_END
