#include "Game/GameClasses.h"

#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/PrefsUtil.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_ASSEMBLY(GetGameAssembly, "Game.dll")

void EnsureGameClasses()
{
    GetGameAssembly();
    // Progress
    PrefsUtil::StaticClass();
    CloudPrefs::StaticClass();
}
