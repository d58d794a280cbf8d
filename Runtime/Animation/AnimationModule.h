// The animation module's interface object for the engine (the state-machine runtime's
// operations join it with the Animator), and the registration that installs it.
#pragma once

#include "Runtime/Misc/ModuleInterfaces.h"

class KinetraAnimation : public IAnimation
{
public:
    bool GetSkeletonBoneIndices(Object& animator, const uint32_t* hashes, int32_t count, uint16_t* indices) override;
    // Both forward to the binding cache; nothing while it does not exist.
    void RegisterBindingHandler(int32_t classID, int32_t handlerIndex, IAnimationBinding* handler) override;
    void UnregisterBindingHandler(int32_t handlerIndex, const IAnimationBinding* handler) override;
    // Null for an object that is no animator.
    JobFence* GetPoseFence(Object& animator) override;
};

// The skinning job the module installs (AnimatorSkinningJobData).
void AnimatorSkinningPoseJob(void* data);

// Adds the module's three callbacks to the engine-module lists once: nothing before
// initialisation, installing the interface object and the skinning job, removing both at
// clean-up.
void RegisterAnimationModule();
