/*
 * Registers one float and its accessors; the value is stored as given, with no measuring here.
 */
#include "Game/World/Movers/GroundOffset.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(GroundOffset, "", "GroundOffset", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(offset).Public();
    VORNA_METHOD(get_Offset);
    VORNA_METHOD(set_Offset);
VORNA_CLASS_END
