#include "Runtime/Core/GameManager.h"

#include "Runtime/Core/ManagerContext.h"

IMPLEMENT_ABSTRACT_OBJECT_CLASS(GameManager, nullptr, nullptr, nullptr)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(GlobalGameManager, nullptr, nullptr, nullptr)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(LevelGameManager, nullptr, nullptr, nullptr)

void GameManager::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    ManagerContext& context = GetManagerContext();
    for (Object*& manager : context.managers)
    {
        if (manager == this)
            manager = nullptr;
    }
}
