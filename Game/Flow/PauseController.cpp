#include "Game/Flow/PauseController.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(PauseController, "", "PauseController", GetGameAssembly, Managed::kClassPublic)
VORNA_CLASS_END
