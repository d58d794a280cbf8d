// The game's assembly ("Game.dll") and the list that keeps every managed class of the game in
// the program: a static library's object file is linked only when something references it, so
// this list references each class once. A new managed class of the game joins it.
#pragma once

#include "Platform/ManagedRuntime/Assembly.h"

VORNA_DECLARE_ASSEMBLY(GetGameAssembly)

void EnsureGameClasses();
