/*
 * Connects the animation module to the engine through callbacks. RegisterAnimationModule registers
 * them; at interface creation they install a KinetraAnimation object, the skinning job and the
 * binding cache, and at clean-up they take them away again. The interface object adds no state of
 * its own: its methods work on the Animator passed in or on the binding cache.
 */
#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Utilities/Logging.h"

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
    SetAnimatorSkinningJob(&AnimatorSkinningPoseJob);
    CreateAnimationBindingCache();
}

void AnimationModuleCleanup()
{
    DestroyAnimationBindingCache();
    SetAnimatorSkinningJob(nullptr);
    IAnimation* module = GetKinetraAnimationModule();
    if (module == nullptr)
        return;
    // Unhooked first, so that the pointer cannot be fetched while the object is being deleted.
    SetKinetraAnimationModule(nullptr);
    // The cast and the label must match the allocation in AnimationModuleCreateInterface.
    VORNA_DELETE(static_cast<KinetraAnimation*>(module), kMemAnimation);
}
}

bool KinetraAnimation::GetSkeletonBoneIndices(Object& object, const uint32_t* hashes, int32_t count, uint16_t* indices)
{
    if (!object.IsDerivedFromClassID(Animator::kClassID))
        return false;
    Animator& animator = static_cast<Animator&>(object);
    // No error is logged here: with a transform hierarchy the bones are not looked up in the
    // avatar's skeleton.
    if (animator.GetHasTransformHierarchy())
        return false;
    const Kinetra::AvatarConstant* constant = animator.GetAvatarConstant();
    const Kinetra::Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t node = Kinetra::SkeletonFindNode(*skeleton, hashes[i]);
        // Stored before the test, so a missing bone leaves 65535. On false the output is partial:
        // if the second of three hashes is missing, indices[0] is valid, indices[1] is 65535 and
        // indices[2] is untouched.
        indices[i] = uint16_t(node);
        if (node != -1)
            continue;
        const Avatar* avatar = animator.GetAvatar();
        ErrorStringObject(FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated in "
                                       "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
                                       avatar != nullptr ? avatar->GetName() : "NULL")
                              .c_str(),
                          avatar != nullptr ? avatar->GetInstanceID() : 0);
        return false;
    }
    return true;
}

JobFence* KinetraAnimation::GetPoseFence(Object& object)
{
    return object.IsDerivedFromClassID(Animator::kClassID) ? &static_cast<Animator&>(object).GetPoseFence() : nullptr;
}

void KinetraAnimation::RegisterBindingHandler(int32_t classID, int32_t handlerIndex, IAnimationBinding* handler)
{
    if (AnimationBindingCache* cache = GetAnimationBindingCache())
        cache->RegisterBindingHandler(classID, handlerIndex, handler);
}

void KinetraAnimation::UnregisterBindingHandler(int32_t handlerIndex, const IAnimationBinding* handler)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    // A slot that meanwhile holds another handler is left alone, so a late unregister cannot
    // remove its successor.
    if (cache != nullptr && cache->GetBindingHandler(handlerIndex) == handler)
        cache->UnregisterBindingHandler(handlerIndex);
}

void RegisterAnimationModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // One callback stands for all three in this test, so they must be registered together.
    if (registry.moduleCreateInterface.IsRegistered(&AnimationModuleCreateInterface))
        return;
    registry.moduleBeforeInitialize.Register(&AnimationModuleBeforeInitialize);
    registry.moduleCreateInterface.Register(&AnimationModuleCreateInterface);
    registry.moduleCleanup.Register(&AnimationModuleCleanup);
}
