#include "Game/GameClasses.h"

#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Progress/PrefsUtil.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_ASSEMBLY(GetGameAssembly, "Game.dll")

void EnsureGameClasses()
{
    GetGameAssembly();
    // Progress
    PrefsUtil::StaticClass();
    CloudPrefs::StaticClass();
    Managed::ClassOf<LevelRecord>::Get();
    Managed::ClassOf<UnlockEntry>::Get();
    Managed::ClassOf<MenuColorSet>::Get();
    Managed::ClassOf<GameDataManager>::Get();
}
