/*
 * Registers MenuScreenController with the managed runtime: one field, a method and the two
 * accessors of the waiting flag.
 */
#include "Game/Flow/MenuScreenController.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(MenuScreenController, "", "MenuScreenController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(isWaiting);
    VORNA_METHOD(ShowEndStep);
    VORNA_METHOD(get_IsWaiting);
    VORNA_METHOD(set_IsWaiting);
VORNA_CLASS_END
