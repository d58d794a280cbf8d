#include "Game/UI/MenuScreenController.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(MenuScreenController, "", "MenuScreenController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(waiting);
    VORNA_METHOD(ShowEndStep);
    VORNA_METHOD(get_Waiting);
    VORNA_METHOD(set_Waiting);
VORNA_CLASS_END
