#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
void AnimationModuleBeforeInitialize()
{
}

void AnimationModuleCreateInterface()
{
    SetKinetraAnimationModule(VORNA_NEW(KinetraAnimation, kMemAnimation)());
}

void AnimationModuleCleanup()
{
    IAnimation* module = GetKinetraAnimationModule();
    if (module == nullptr)
        return;
    SetKinetraAnimationModule(nullptr);
    VORNA_DELETE(static_cast<KinetraAnimation*>(module), kMemAnimation);
}
}

void RegisterAnimationModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    if (registry.moduleCreateInterface.IsRegistered(&AnimationModuleCreateInterface))
        return;
    registry.moduleBeforeInitialize.Register(&AnimationModuleBeforeInitialize);
    registry.moduleCreateInterface.Register(&AnimationModuleCreateInterface);
    registry.moduleCleanup.Register(&AnimationModuleCleanup);
}
