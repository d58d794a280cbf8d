/*
 * Stores one global pointer per optional module and hands it out through free functions. Each
 * pointer is null from program load until a setter stores an implementation, and getters return
 * the current value as it is. Setters only overwrite the pointer, so whoever installed an object
 * still owns and deletes it.
 */
#include "Runtime/Misc/ModuleInterfaces.h"

// Written on the main thread during start-up and clean-up only, read without locking between.
namespace
{
IAudio* s_AudioModule = nullptr;
IPhysics* s_PhysicsModule = nullptr;
IRaycast* s_RaycastInterface = nullptr;
IPhysics2D* s_Physics2DManager = nullptr;
// Reached through the accessors named KinetraAnimationModule, unlike its neighbours, whose names
// match more closely.
IAnimation* s_AnimationModule = nullptr;
AnimatorSkinningJobFunction s_AnimatorSkinningJob = nullptr;
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
TextRendering::ITextRendering* s_TextRenderingModule = nullptr;
IIMGUI* s_IMGUIModule = nullptr;
IParticleSystem* s_ParticlesModule = nullptr;
IEnlighten* s_EnlightenRuntimeManager = nullptr;
IVRDevice* s_VRDevice = nullptr;
}

// The first AudioModule line below, for example, defines GetAudioModule and SetAudioModule over
// s_AudioModule. Type and Name must match the header's declarations, or callers fail to link.
#define MODULE_INTERFACE_ACCESSORS(Type, Name, Field) \
    Type* Get##Name() { return Field; }               \
    void Set##Name(Type* module) { Field = module; }

MODULE_INTERFACE_ACCESSORS(IAudio, AudioModule, s_AudioModule)
MODULE_INTERFACE_ACCESSORS(IPhysics, PhysicsModule, s_PhysicsModule)
MODULE_INTERFACE_ACCESSORS(IRaycast, RaycastInterface, s_RaycastInterface)
MODULE_INTERFACE_ACCESSORS(IPhysics2D, Physics2DManager, s_Physics2DManager)
MODULE_INTERFACE_ACCESSORS(IAnimation, KinetraAnimationModule, s_AnimationModule)
MODULE_INTERFACE_ACCESSORS(IAnimationStateNetworkProvider, AnimationStateNetworkProvider, s_AnimationStateNetworkProvider)
MODULE_INTERFACE_ACCESSORS(TextRendering::ITextRendering, TextRenderingModule, s_TextRenderingModule)
MODULE_INTERFACE_ACCESSORS(IIMGUI, IMGUIModule, s_IMGUIModule)
MODULE_INTERFACE_ACCESSORS(IParticleSystem, ParticlesModule, s_ParticlesModule)
MODULE_INTERFACE_ACCESSORS(IEnlighten, EnlightenRuntimeManager, s_EnlightenRuntimeManager)
MODULE_INTERFACE_ACCESSORS(IVRDevice, VRDevice, s_VRDevice)

#undef MODULE_INTERFACE_ACCESSORS

IHostInterface* GetHostInterface() { return nullptr; }
// Constant null with no setter, so callers of these getters always get the "missing" answer.
IFramePreludeInterface* GetFramePreludeInterface() { return nullptr; }
ICullingExtensionInterface* GetCullingExtensionInterface() { return nullptr; }
IRenderLoopExtensionInterface* GetRenderLoopExtensionInterface() { return nullptr; }

void SetAnimatorSkinningJob(AnimatorSkinningJobFunction function)
{
    s_AnimatorSkinningJob = function;
}

AnimatorSkinningJobFunction GetAnimatorSkinningJob()
{
    return s_AnimatorSkinningJob;
}
