#include "Game/GameClasses.h"

#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Progress/PrefsUtil.h"
#include "Game/Rider/GroundSensor.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/TrickController.h"
#include "Game/Rider/WheelSensor.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/ComboRecord.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/Scoring/TrickInfo.h"
#include "Game/Services/GameCenterBinding.h"
#include "Game/Services/GameCenterLogin.h"
#include "Game/UI/UIController.h"
#include "Platform/Localization/TermLocalizer.h"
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
    Managed::ClassOf<AchievementGoal>::Get();
    Managed::ClassOf<AchievementService>::Get();
    // Rider
    Managed::ClassOf<GroundSensor>::Get();
    Managed::ClassOf<RiderController>::Get();
    Managed::ClassOf<TrickController>::Get();
    Managed::ClassOf<WheelSensor>::Get();
    // Scoring
    Managed::ClassOf<TrickInfo>::Get();
    ComboRecord::TrickList::StaticClass();
    Managed::ClassOf<ComboRecord>::Get();
    ComboRecord::List::StaticClass();
    Managed::ClassOf<LevelChallenge>::Get();
    Managed::ClassOf<ScoreManager>::Get();
    Managed::ClassOf<ChallengeManager>::Get();
    // Services
    Managed::ClassOf<GameCenterAchievement>::Get();
    Managed::ClassOf<GameCenterEventHandler>::Get();
    Managed::ClassOf<AchievementsLoadedHandler>::Get();
    GameCenterBinding::StaticClass();
    Managed::ClassOf<GameCenterEventManager>::Get();
    Managed::ClassOf<GameCenterLogin>::Get();
    // UI
    Managed::ClassOf<UIController>::Get();
    // The localization kit the game calls.
    TermLocalizer::StaticClass();
}
