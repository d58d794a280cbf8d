/*
 * Binds an animator to its avatar, its controller or custom playable and the scene objects its
 * clips drive, and rebuilds or drops that binding as any of them changes. Rebind is the central
 * path: it clears the old state, creates the avatar state, binds clips to values, sets up the
 * playable tree and lists the animated renderers, and each step uses what the earlier ones made.
 * Most events only clear the bindings, and Prepare or OnGraphTopologyChanged builds them again
 * later. The evaluation constant passes pointers to the bound data on to the playables, so it is
 * refilled or reset with the bindings. A second part tracks renderer visibility for culling.
 */
#include "Runtime/Animation/Animator/Animator.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"
#include "Runtime/Animation/Animator/AnimatorRendererHooks.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Animator/BehaviourMessageDispatcher.h"
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Director/DirectorGraph.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(Animator, s_AnimatorTransfer);

constexpr uint32_t kAnimatorBoolMetaFlag = 0x800000;
// The renderer base class and the binding kind of a renderer's material properties.
constexpr int32_t kRendererClassID = 25;
constexpr int32_t kRendererMaterialBindingType = 22;
// Bits of the change mask that the transform message carries as its integer; OnTransformChanged
// tests each one separately, so several can be set at once.
constexpr int32_t kTransformPositionChanged = 1;
constexpr int32_t kTransformRotationChanged = 2;
constexpr int32_t kTransformScaleChanged = 8;

// The object behind the ID when it is loaded and of the class; nothing is loaded.
template<class T>
T* ResolveLoaded(const PPtr<T>& reference)
{
    Object* object = Object::IDToPointer(reference.GetInstanceID());
    return object != nullptr && object->IsDerivedFromClassID(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

Kinetra::float4 ToFloat4(const Quaternionf& q)
{
    return Kinetra::float4(q.x, q.y, q.z, q.w);
}

Kinetra::float3 ToFloat3(const Vector3f& v)
{
    return Kinetra::float3(v.x, v.y, v.z);
}
}

// The four asset messages share one handler that only drops the bindings, whichever asset changed.
// The cleanup callback registered at the end has to be unregistered in CleanupAnimatorClass with
// the same function.
void InitializeAnimatorClass()
{
    RegisterObjectTransferFunctions(Animator::kClassID, &s_AnimatorTransfer);
    RegisterMessageHandler(Animator::kClassID, kOnTransformChanged, &MessageThunk<Animator, &Animator::OnTransformChangedMessage>, kMessageParamInt);
    for (const BuiltinMessage* message : {&kOnDidModifyAnimatorController, &kOnDidModifyMotion, &kOnDidDeleteMotion, &kOnDidModifyAvatar})
        RegisterMessageHandler(Animator::kClassID, *message, &MessageThunkNoData<Animator, &Animator::OnBindingsChangedMessage>, kMessageParamNone);
    RegisterMessageHandler(Animator::kClassID, kOnDidAddComponent, &MessageThunk<Animator, &Animator::OnDidAddComponentMessage>, 2);
    RegisterStateMachineBehaviourMessages();
    GetEngineCallbackRegistry().willCleanupObjects.Register(&Animator::OnEngineCleanup);
}

void CleanupAnimatorClass()
{
    GetEngineCallbackRegistry().willCleanupObjects.Unregister(&Animator::OnEngineCleanup);
    RegisterObjectTransferFunctions(Animator::kClassID, nullptr);
}

IMPLEMENT_OBJECT_CLASS(Animator, &InitializeAnimatorClass, nullptr, &CleanupAnimatorClass)

template<class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Raising this version goes together with a conversion branch below: the branch for version 2
    // data decides by the stored number alone.
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Version 2 stored whether the animator moved with the physics steps.
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            // Replaces the m_UpdateMode read above. Version 2 data with m_AnimatePhysics set gives
            // kAnimatorUpdateFixedStep; with it cleared, or with the field absent, the result is
            // kAnimatorUpdateFrame. DidReadLastField has to be asked right after this transfer,
            // since it speaks of the last field only.
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            m_UpdateMode = transfer.DidReadLastField() && animatePhysics ? kAnimatorUpdateFixedStep : kAnimatorUpdateFrame;
        }
    }
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kAnimatorBoolMetaFlag);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kAnimatorBoolMetaFlag);
    // The booleans before this point can end off an alignment boundary. The padding is part of the
    // stored layout, so a field added or moved around it changes how existing data is read.
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kAnimatorBoolMetaFlag);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization", kAnimatorBoolMetaFlag);
    transfer.Align();
}

Animator::Animator(MemoryLabel label, ObjectCreationMode mode) : DirectorPlayer(label, mode), m_AvatarLink(*this), m_ControllerLinks(*this)
{
}

Animator::~Animator()
{
    // Work still running behind the fence may use the avatar and binding memory released below, so
    // it has to finish first.
    JobFence::Sync(m_PoseFence);
    RemoveRendererCallbacks();
    DestroyAvatarState();
    DestroyControllerBindings();
    DestroyOwnedControllerPlayable();
}

void Animator::Reset()
{
    Super::Reset();
    m_ApplyRootMotion = false;
    m_CullingMode = kAnimatorCullAlways;
    m_UpdateMode = kAnimatorUpdateFrame;
    m_HasTransformHierarchy = true;
}

// The bindings are cleared while the controller playable still exists, because ClearBindings
// unbinds it and detaches its controller. Only then is the playable deleted.
void Animator::CleanupBeforeDestroy()
{
    UnlinkDependencies();
    ClearBindings();
    RemoveRendererCallbacks();
    DestroyOwnedControllerPlayable();
    Super::CleanupBeforeDestroy();
}

// The old root must still be set during ClearBindings so that it gets unbound. It is forgotten
// before Rebind so that BindController takes the clips from the controller's references instead of
// from a stale playable.
void Animator::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    ClearBindings();
    m_RootPlayable = nullptr;
    Rebind();
    InitializeVisibility();
}

// The renderer list outlives ClearBindings, so it is used and emptied here separately. Rebind
// refuses to work on an inactive object, so nothing is bound again until the object is active.
void Animator::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    ClearRendererPropertyBlocks();
    ClearBindings();
    RemoveRendererCallbacks();
}

// Play can replace the root playable, so the tree is prepared afterwards, with the root that is
// then current.
void Animator::AddToManager()
{
    if (IsAddedToManager() && m_ControllerPlayable != nullptr)
        PlayPlayable(m_ControllerPlayable);
    if (m_RootPlayable != nullptr)
        AnimationPlayable::PrepareTree(*m_RootPlayable, m_EvaluationConstant);
}

void Animator::RemoveFromManager()
{
    Stop();
}

// Fixed step animators use the game clock as well; the physics timing comes from the stage chosen
// in SetStage and RegisterStageCallbacks, not from a clock of its own.
uint32_t Animator::GetClock() const
{
    return m_UpdateMode == kAnimatorUpdateUnscaled ? kDirectorClockUnscaled : kDirectorClockGame;
}

// Gives the graph the same stage number as the controller callback below, 0 for fixed step and 3
// otherwise. A graph that has started keeps its stage, so a later change of update mode has no
// effect on it here.
void Animator::SetStage()
{
    if (m_Graph != nullptr && !m_Graph->m_Started)
        m_Graph->m_Stage = m_UpdateMode == kAnimatorUpdateFixedStep ? 0u : 3u;
}

// The pose callback sits one stage after the controller callback, 0 then 1 for fixed step and 3
// then 4 otherwise, so the controller stage comes before the pose that depends on it. Keep the
// first number equal to the one in SetStage.
void Animator::RegisterStageCallbacks(dynamic_array<DirectorStageCallbackRequest>& requests)
{
    const bool fixed = m_UpdateMode == kAnimatorUpdateFixedStep;
    requests.push_back(DirectorStageCallbackRequest{&Animator::ControllerStageCallback, fixed ? 0 : 3});
    requests.push_back(DirectorStageCallbackRequest{&Animator::PoseStageCallback, fixed ? 1 : 4});
}

void Animator::Play(Playable* playable, ScriptingObjectPtr userObject)
{
    DirectorPlayer::Play(playable, userObject);
    if (playable == nullptr)
        return;
    // The first animation playable down input 0 of the playables that are none.
    Playable* root = playable;
    // For example, a playable that is no animation playable but has one at input 0 makes that
    // input the root. If the chain ends with no input or an unreal playable, the root becomes
    // null. Other inputs than 0 are not searched.
    while (IsRealPlayable(root) && root->AsAnimationPlayable() == nullptr)
        root = root->GetInputCount() > 0 ? root->GetInputSource(0) : nullptr;
    SetRootPlayable(IsRealPlayable(root) ? root->AsAnimationPlayable() : nullptr);
}

void Animator::PlayPlayable(Playable* playable)
{
    Play(playable, nullptr);
}

// Binding.

bool Animator::HasBindings() const
{
    // Generic bindings exist only if BindController found both a clip set and a bound avatar
    // state, so this one pointer stands for the whole controller side.
    return m_ControllerBindings.m_GenericBindings != nullptr;
}

bool Animator::IsBound() const
{
    return m_AvatarState.m_Bound && HasBindings();
}

// The order is fixed. BindController returns early without a bound avatar state, the layer setup
// in CreateControllerPlayable reads the generic bindings, and CollectAnimatedRenderers walks their
// float curves. On an inactive object nothing happens, and existing bindings are not even cleared.
void Animator::Rebind()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearBindings();
    CreateAvatarState();
    BindController();
    CreateControllerPlayable();
    CollectAnimatedRenderers();
}

// Binds on demand, then passes the current speed to the controller playable. The result can still
// be false after the Rebind, for instance on an inactive object or when there is no clip set, so
// callers must test it before they touch the avatar state.
bool Animator::Prepare()
{
    if (!m_AvatarState.m_Bound || !HasBindings())
        Rebind();
    if (ResolveLoaded(m_Controller) != nullptr && m_ControllerPlayable != nullptr)
        m_ControllerPlayable->SetSpeed(m_Speed);
    return m_AvatarState.m_Bound && HasBindings();
}

void Animator::ClearBindings()
{
    // Listeners are told first, while the old bindings can still be read.
    GetEventManager().InvokeEvent(*this, kObjectEventAnimatorBindingsCleared);
    // Nothing may be freed until the pose work is done. The playables are released after the
    // bindings, and the links go last; the root playable itself stays set, so a later Rebind can
    // bind the same tree again.
    JobFence::Sync(m_PoseFence);
    DestroyAvatarState();
    DestroyControllerBindings();
    DestroyControllerPlayables();
    if (m_RootPlayable != nullptr)
        m_RootPlayable->UnbindAnimator();
    if (!IsAddedToManager())
        Stop();
    UnlinkDependencies();
}

void Animator::UnlinkDependencies()
{
    ObjectLinkList::ClearLink(m_AvatarLink);
    m_ControllerLinks.DisconnectAll();
}

// Only clears. The new binding waits for the next Prepare or graph change, so several asset
// messages in a row cost one rebuild instead of one each.
void Animator::OnBindingsChangedMessage()
{
    ClearBindings();
}

bool Animator::IsHuman() const
{
    const Avatar* avatar = ResolveLoaded(m_Avatar);
    return avatar != nullptr && avatar->IsHuman();
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    return m_Controller.Get();
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    // Compares instance IDs, with 0 for null, so setting the same controller again keeps the
    // bindings and the running state.
    if (m_Controller.GetInstanceID() == (controller != nullptr ? controller->GetInstanceID() : 0))
        return;
    m_Controller = controller;
    Rebind();
    if (IsAddedToManager() && m_ControllerPlayable != nullptr)
        PlayPlayable(m_ControllerPlayable);
}

Avatar* Animator::GetAvatar() const
{
    return m_Avatar.Get();
}

// Unlike the controller setter, this rebinds even when the avatar is the one already set.
void Animator::SetAvatar(Avatar* avatar)
{
    m_Avatar = avatar;
    Rebind();
}

// Builds just the avatar state when it is missing, without any controller bindings. The result is
// null if that failed, and it must not be kept across a rebind, which may free it.
const Kinetra::AvatarConstant* Animator::GetAvatarConstant()
{
    if (!m_AvatarState.m_Bound)
        CreateAvatarState();
    return m_AvatarState.m_Constant;
}

// Works from a clean state and ends in one of two ways: everything allocated and m_Bound true, or
// everything released and m_Bound false. Code that sees m_Bound may therefore use the memory,
// input, scratch, buffers and skeleton bindings without testing each.
void Animator::CreateAvatarState()
{
    DestroyAvatarState();
    AnimatorAvatarState& state = m_AvatarState;
    Kinetra::memory::Allocator& allocator = state.m_Allocator;
    const Kinetra::AvatarConstant* constant = nullptr;
    if (Avatar* avatar = ResolveLoaded(m_Avatar))
    {
        // The constant is borrowed from the avatar, so m_OwnsConstant stays false and
        // DestroyAvatarState leaves it alone. The link enters this animator among the avatar's
        // users until UnlinkDependencies clears it.
        constant = avatar->GetConstant();
        avatar->GetUsers().SetLink(m_AvatarLink);
    }
    if (constant == nullptr)
    {
        // Without a usable avatar an empty constant stands in, so that plain transform animation
        // can bind through the same path. It belongs to this animator and is freed with the avatar
        // state.
        state.m_OwnsConstant = true;
        constant = Kinetra::NewAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, Kinetra::xform(), allocator);
        if (constant == nullptr)
            return;
    }
    state.m_Constant = constant;
    state.m_Memory = Kinetra::NewAvatarFrameMemory(*constant, allocator);
    state.m_Input = Kinetra::NewAvatarFrameInput(*constant, allocator);
    state.m_Scratch = Kinetra::NewHumanRetargetScratch(*constant, allocator);
    state.m_Buffers = Kinetra::NewAvatarEvalBuffers(*constant, m_HasTransformHierarchy, allocator);
    Transform& root = FindAvatarRoot();
    // Both variants fill the same field; the exposed one serves an object whose bone transforms
    // are not present as a full hierarchy. CreateBindings makes the same choice and has to agree
    // with it.
    state.m_SkeletonBindings = m_HasTransformHierarchy ? Kinetra::CreateSkeletonBindings(root, *constant, allocator)
                                                       : Kinetra::CreateExposedSkeletonBindings(root, *constant, allocator);
    if (state.m_Memory == nullptr || state.m_Input == nullptr || state.m_Scratch == nullptr || state.m_Buffers == nullptr ||
        state.m_SkeletonBindings == nullptr)
    {
        DestroyAvatarState();
        return;
    }
    Transform& own = *GetGameObject().QueryComponent<Transform>();
    Vector3f position;
    Quaternionf rotation;
    own.GetPositionAndRotation(position, rotation);
    // Starts from the current world position, rotation and scale. From here on OnTransformChanged
    // updates only the parts that change, and it ignores messages until m_Bound is set.
    state.m_Memory->m_AvatarX = Kinetra::xform{ToFloat3(position), ToFloat4(rotation), ToFloat3(own.GetLossyScale())};
    state.m_Bound = true;
}

// The constant is freed only if it was made here; one taken from an avatar still belongs to that
// avatar. Pointers and flags are reset at the end, so a repeated call has nothing left to free.
void Animator::DestroyAvatarState()
{
    AnimatorAvatarState& state = m_AvatarState;
    Kinetra::memory::Allocator& allocator = state.m_Allocator;
    if (state.m_OwnsConstant)
        Kinetra::FreeAvatarConstant(const_cast<Kinetra::AvatarConstant*>(state.m_Constant), allocator);
    Kinetra::FreeIfSet(state.m_Input, allocator);
    Kinetra::FreeAvatarEvalBuffers(state.m_Buffers, allocator);
    Kinetra::FreeIfSet(state.m_Memory, allocator);
    Kinetra::FreeHumanRetargetScratch(state.m_Scratch, allocator);
    Kinetra::DestroySkeletonBindings(state.m_SkeletonBindings, allocator);
    state.m_Constant = nullptr;
    state.m_Input = nullptr;
    state.m_Buffers = nullptr;
    state.m_Memory = nullptr;
    state.m_Scratch = nullptr;
    state.m_SkeletonBindings = nullptr;
    state.m_OwnsConstant = false;
    state.m_Bound = false;
}

// Returns the animator's own transform unless the avatar has a skeleton for which a better match
// is found. The skeleton bindings and the generic bindings both start from this result, so they
// resolve their paths from the same root.
Transform& Animator::FindAvatarRoot()
{
    Transform& own = *GetGameObject().QueryComponent<Transform>();
    const Avatar* avatar = ResolveLoaded(m_Avatar);
    const Kinetra::AvatarConstant* constant = avatar != nullptr ? avatar->GetConstant() : nullptr;
    const Kinetra::Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    // A skeleton that is not null also proves that the constant is not null, which the next call
    // relies on.
    if (skeleton == nullptr)
        return own;
    Transform* best = FindBestAvatarRoot(*skeleton, constant->m_SkeletonNameIDArray.Get(), constant->m_SkeletonNameIDCount, own, m_HasTransformHierarchy);
    return best != nullptr ? *best : own;
}

// Clips come from the root playable if there is one, else from the controller. The value layout
// comes from the controller if one is loaded, else it is built here from the collected clips.
// Without a layout or a bound avatar state it stops before making generic bindings, and
// HasBindings stays false.
void Animator::BindController()
{
    RuntimeAnimatorController* controller = ResolveLoaded(m_Controller);
    m_Clips.clear();
    if (m_RootPlayable != nullptr)
        m_RootPlayable->CollectClips(m_Clips);
    else if (controller != nullptr)
        for (int32_t id : controller->GetClipReferences())
        {
            Object* clip = Object::IDToPointer(id);
            // An ID that is not loaded or is no clip still adds a null entry, so the list keeps
            // the positions of the controller's references.
            m_Clips.push_back(clip != nullptr && clip->IsDerivedFromClassID(AnimationClip::kClassID) ? static_cast<AnimationClip*>(clip) : nullptr);
        }
    const Kinetra::ControllerConstant* constant = nullptr;
    const Kinetra::AnimationSetBindings* set = nullptr;
    if (controller != nullptr)
    {
        constant = controller->GetControllerConstant(true);
        ObjectLinkList::Connect(controller->GetUsers(), m_ControllerLinks);
        // This set belongs to the controller and is only pointed to. The set built in the other
        // branch is kept in m_OwnedAnimationSet, which is the one DestroyControllerBindings frees.
        set = controller->GetAnimationSetBindings();
    }
    else if (m_RootPlayable != nullptr)
    {
        if (m_Clips.empty())
            m_RootPlayable->CollectClips(m_Clips);
        Kinetra::DestroyAnimationSetBindings(m_ControllerBindings.m_OwnedAnimationSet, m_ControllerBindings.m_Allocator);
        m_ControllerBindings.m_OwnedAnimationSet =
            Kinetra::CreateAnimationSetBindings(const_cast<const AnimationClip* const*>(m_Clips.data()), uint32_t(m_Clips.size()), m_ControllerBindings.m_Allocator);
        set = m_ControllerBindings.m_OwnedAnimationSet;
        // With no controller to link to, the animator links itself to the playable tree's
        // dependencies and to each loaded clip, through the same list that UnlinkDependencies
        // disconnects.
        m_RootPlayable->LinkDependencies(m_ControllerLinks);
        for (AnimationClip* clip : m_Clips)
            if (clip != nullptr)
                clip->LinkUser(m_ControllerLinks);
    }
    m_ControllerBindings.m_AnimationSet = set;
    if (set == nullptr || !m_AvatarState.m_Bound)
        return;
    Kinetra::DestroyGenericBindings(m_ControllerBindings.m_GenericBindings, m_ControllerBindings.m_Allocator);
    m_ControllerBindings.m_GenericBindings = nullptr;
    // OnGraphTopologyChanged comes here with the avatar state kept, so the buffers may still have
    // arrays sized for the previous value layout. They are taken off before CreateBindings
    // attaches those for the new one.
    Kinetra::DetachControllerBuffers(*m_AvatarState.m_Buffers, m_AvatarState.m_Allocator);
    CreateBindings(constant, *set);
    UpdateEvaluationConstant();
}

// Resolves the set's keys against the hierarchy and attaches evaluation buffers that fit the
// resulting layout. It needs a bound avatar state. If the bindings can't be made the pointer stays
// null and the buffers stay detached.
void Animator::CreateBindings(const Kinetra::ControllerConstant* controller, const Kinetra::AnimationSetBindings& set)
{
    Transform& root = FindAvatarRoot();
    const Kinetra::AvatarConstant& avatar = *m_AvatarState.m_Constant;
    Kinetra::memory::Allocator& allocator = m_ControllerBindings.m_Allocator;
    Kinetra::AnimatorGenericBindings* bindings =
        m_HasTransformHierarchy
            ? Kinetra::CreateGenericBindings(set, root, avatar, controller, m_AllowConstantClipSamplingOptimization, allocator)
            : Kinetra::CreateExposedGenericBindings(set, root, avatar, controller, *m_AvatarState.m_SkeletonBindings,
                                                    m_AllowConstantClipSamplingOptimization, allocator);
    m_ControllerBindings.m_GenericBindings = bindings;
    if (bindings == nullptr)
        return;
    // Any one of these is enough to ask for motion buffers: root motion is applied, the avatar is
    // human, it names a root motion bone, or the clip set has root motion. A set with root motion
    // therefore gets them even when m_ApplyRootMotion is false.
    const bool motion = m_ApplyRootMotion || !avatar.m_Human.IsNull() || avatar.m_RootMotionBoneIndex != -1 ||
                        (set.m_AnimationSet != nullptr && set.m_AnimationSet->m_HasRootMotion);
    Kinetra::AvatarEvalBuffers& buffers = *m_AvatarState.m_Buffers;
    Kinetra::AttachControllerBuffers(buffers, motion, *bindings->m_Values.m_ValueConstant, m_AvatarState.m_Allocator);
    // WriteDefaultValues can write this array to the bound objects before anything was evaluated,
    // so it has to hold the defaults from the start.
    if (buffers.m_Values != nullptr)
        Kinetra::ValueArrayCopy(*bindings->m_Values.m_DefaultValues, *buffers.m_Values);
}

// Starts from an empty constant, so a call without bindings leaves no old pointers behind. The
// pointers are borrowed from the bindings and the avatar state, so this must run again after
// either is rebuilt and before the playables are prepared with it.
void Animator::UpdateEvaluationConstant()
{
    m_EvaluationConstant = AnimatorEvaluationConstant{};
    const Kinetra::AnimatorGenericBindings* bindings = m_ControllerBindings.m_GenericBindings;
    if (bindings == nullptr || !m_AvatarState.m_Bound)
        return;
    AnimatorEvaluationConstant& constant = m_EvaluationConstant;
    constant.m_ValueConstant = bindings->m_Values.m_ValueConstant;
    constant.m_DefaultValues = bindings->m_Values.m_DefaultValues;
    constant.m_Avatar = m_AvatarState.m_Constant;
    constant.m_NodeValueIndices = bindings->m_Values.m_NodeValueIndices;
    if (const Kinetra::AnimationSetBindingRecord* set = bindings->m_Values.m_AnimationSet)
    {
        constant.m_ClipCount = set->m_ClipCount;
        constant.m_ClipEntries = set->m_ClipEntries;
        constant.m_GravityWeightIndex = set->m_GravityWeightIndex;
        constant.m_SetSecondIndex = set->m_SecondIndex;
    }
    constant.m_AllKeptKeysVary = bindings->m_AllKeptKeysVary;
    const bool human = Kinetra::IsHumanoid(*m_AvatarState.m_Constant);
    // The two root motion flags exclude each other: a humanoid uses the human one, and any other
    // avatar uses the generic one only if the buffers have a motion output.
    constant.m_GenericRootMotion = !human && m_AvatarState.m_Buffers->m_MotionOutput != nullptr;
    constant.m_HumanRootMotion = human;
    constant.m_NoLayerPose = m_AvatarState.m_Input->m_NoLayerPose;
}

void Animator::CreateControllerPlayable()
{
    if (RuntimeAnimatorController* controller = ResolveLoaded(m_Controller))
    {
        // The playable is reused from one rebind to the next; DestroyControllerPlayables only
        // takes its controller away.
        if (m_ControllerPlayable == nullptr)
            m_ControllerPlayable = NewAnimationPlayable<AnimatorControllerPlayable>();
        m_ControllerPlayable->SetController(controller);
        // Set before PlayPlayable, so that SetRootPlayable sees the same root and returns.
        // Otherwise it would clear the bindings that were just made.
        m_RootPlayable = m_ControllerPlayable;
        m_ControllerPlayable->BindAnimator(*this);
        if (IsAddedToManager())
            PlayPlayable(m_ControllerPlayable);
        SetupLayerMixerInputs();
    }
    else if (m_RootPlayable != nullptr)
        m_RootPlayable->BindAnimator(*this);
    UpdateEvaluationConstant();
    if (m_RootPlayable != nullptr)
    {
        AnimationPlayable::PrepareTree(*m_RootPlayable, m_EvaluationConstant);
        if (m_ControllerPlayables.empty())
            CollectControllerPlayables();
    }
}

void Animator::CollectControllerPlayables()
{
    m_ControllerPlayables.clear();
    if (m_RootPlayable == nullptr)
        return;
    dynamic_array<AnimationPlayable*> found(kMemTempAlloc);
    m_RootPlayable->CollectControllerPlayables(found);
    // The cast relies on CollectControllerPlayables gathering nothing but controller playables.
    for (AnimationPlayable* playable : found)
        m_ControllerPlayables.push_back(static_cast<AnimatorControllerPlayable*>(playable));
}

void Animator::SetupLayerMixerInputs()
{
    AnimationLayerMixerPlayable* layers = m_ControllerPlayable != nullptr ? m_ControllerPlayable->GetLayerMixer() : nullptr;
    const Kinetra::AnimatorGenericBindings* bindings = m_ControllerBindings.m_GenericBindings;
    if (layers == nullptr || bindings == nullptr)
        return;
    const Kinetra::GenericBindingValues& values = bindings->m_Values;
    const Kinetra::AnimationSetBindingRecord* set = values.m_AnimationSet;
    // Inputs beyond the bound layers get root motion and no mask. With two layers bound and three
    // mixer inputs, inputs 0 and 1 take their own flag and mask, while input 2 gets true and null.
    for (uint32_t i = 0; i < layers->GetInputCount(); ++i)
    {
        AnimationLayerInfo& info = layers->GetLayerInfo(i);
        info.m_RootMotionEnabled = i < values.m_LayerCount ? values.m_LayerFlags[i] != 0 : true;
        info.m_LayerValueMask = set != nullptr && set->m_LayerMasks != nullptr && i < set->m_LayerCount ? set->m_LayerMasks[i] : nullptr;
    }
}

void Animator::DestroyControllerBindings()
{
    m_Clips.clear();
    Kinetra::DestroyGenericBindings(m_ControllerBindings.m_GenericBindings, m_ControllerBindings.m_Allocator);
    m_ControllerBindings.m_GenericBindings = nullptr;
    Kinetra::DestroyAnimationSetBindings(m_ControllerBindings.m_OwnedAnimationSet, m_ControllerBindings.m_Allocator);
    m_ControllerBindings.m_OwnedAnimationSet = nullptr;
    m_ControllerBindings.m_AnimationSet = nullptr;
    // The constant points into the bindings freed above, so it must not outlive them.
    m_EvaluationConstant = AnimatorEvaluationConstant{};
}

// Releases the controller but keeps the playable object and the root pointer, so
// CreateControllerPlayable can fill the same playable again. DestroyOwnedControllerPlayable is the
// one that deletes it.
void Animator::DestroyControllerPlayables()
{
    if (m_ControllerPlayable != nullptr)
    {
        m_ControllerPlayable->UnbindAnimator();
        AnimationPlayable::NotifyDestroyTree(*m_ControllerPlayable);
        m_ControllerPlayable->SetController(nullptr);
    }
    if (m_RootPlayable != nullptr)
        m_RootPlayable->Revalidate();
    m_ControllerPlayables.clear();
}

// The members are cleared before Stop and Delete, so code reached from those calls finds no owned
// playable, and a second call returns at once. The local pointer keeps the object reachable until
// it is deleted.
void Animator::DestroyOwnedControllerPlayable()
{
    if (m_ControllerPlayable == nullptr)
        return;
    AnimatorControllerPlayable* playable = m_ControllerPlayable;
    m_ControllerPlayable = nullptr;
    if (m_RootPlayable == playable)
        m_RootPlayable = nullptr;
    Stop();
    playable->UnbindAnimator();
    playable->SetController(nullptr);
    playable->Delete();
}

// The bindings are cleared while the old root is still set, so that it is the one unbound. If that
// root was the animator's own controller playable, the controller reference is dropped and the
// playable deleted: playing another tree replaces the controller. The new root is bound later, by
// Prepare or OnGraphTopologyChanged.
void Animator::SetRootPlayable(AnimationPlayable* playable)
{
    if (playable == m_RootPlayable)
        return;
    ClearBindings();
    if (m_RootPlayable != nullptr && m_RootPlayable == m_ControllerPlayable)
    {
        m_Controller = nullptr;
        AnimatorControllerPlayable* owned = m_ControllerPlayable;
        m_ControllerPlayable = nullptr;
        owned->SetController(nullptr);
        owned->Delete();
    }
    m_RootPlayable = playable;
}

void Animator::CollectAnimatedRenderers()
{
    m_AnimatedRenderers.clear();
    const Kinetra::AnimatorGenericBindings* bindings = m_ControllerBindings.m_GenericBindings;
    if (bindings == nullptr)
        return;
    Object* previous = nullptr;
    for (uint64_t i = 0; i < bindings->m_FloatBindingCount; ++i)
    {
        const BoundCurve& curve = bindings->m_FloatBindings[i];
        // Keeps material property curves only and skips a target equal to the last one taken.
        // Curves on A, A, B give A and B; a renderer whose curves are not adjacent is listed
        // again. IDs are stored, so a renderer destroyed later simply resolves to null.
        if (curve.targetType != kRendererMaterialBindingType || curve.targetObject == previous || curve.targetObject == nullptr)
            continue;
        previous = curve.targetObject;
        m_AnimatedRenderers.push_back(curve.targetObject->GetInstanceID());
    }
}

void Animator::OnTransformChanged(int32_t changeFlags)
{
    if (!m_AvatarState.m_Bound)
        return;
    Transform& transform = *GetGameObject().QueryComponent<Transform>();
    Kinetra::xform& x = m_AvatarState.m_Memory->m_AvatarX;
    const bool position = (changeFlags & kTransformPositionChanged) != 0;
    const bool rotation = (changeFlags & kTransformRotationChanged) != 0;
    // Reads both parts in one call when both changed. A mask of 3 updates position and rotation
    // this way; a mask of 9 updates position and scale and leaves the stored rotation as it was.
    if (position && rotation)
    {
        Vector3f p;
        Quaternionf q;
        transform.GetPositionAndRotation(p, q);
        x.t = ToFloat3(p);
        x.q = ToFloat4(q);
    }
    else if (position)
        x.t = ToFloat3(transform.GetPosition());
    else if (rotation)
        x.q = ToFloat4(transform.GetRotation());
    if ((changeFlags & kTransformScaleChanged) != 0)
        x.s = ToFloat3(transform.GetLossyScale());
}

void Animator::OnTransformChangedMessage(MessageData& data)
{
    OnTransformChanged(data.data.intValue);
}

// Nothing is done without a root, or while the owned playable has no controller. Missing bindings
// lead to a full Rebind, while a changed graph replaces only the controller side and keeps the
// avatar state.
void Animator::OnGraphTopologyChanged(const DirectorFrameData&, Playable*, int32_t)
{
    if ((m_ControllerPlayable != nullptr && m_ControllerPlayable->GetController() == nullptr) || m_RootPlayable == nullptr)
        return;
    if (!m_AvatarState.m_Bound || !HasBindings())
    {
        WriteDefaultValues();
        Rebind();
    }
    if (m_RootPlayable != nullptr && m_RootPlayable->HasGraphChanged())
    {
        // Has to come before the bindings are destroyed, since it writes through them. Objects
        // that the new graph no longer animates thereby keep default values instead of the last
        // pose.
        WriteDefaultValues();
        DestroyControllerBindings();
        DestroyControllerPlayables();
        BindController();
        CreateControllerPlayable();
    }
    if (m_RootPlayable != nullptr)
        AnimationPlayable::PrepareTree(*m_RootPlayable, m_EvaluationConstant);
}

// The pointer leads into the controller playable, so it is valid only as long as that playable
// lives.
const dynamic_array<int32_t>* Animator::GetStateMachineBehaviours() const
{
    return !m_Controller.IsNull() && m_ControllerPlayable != nullptr ? &m_ControllerPlayable->GetBehaviours() : nullptr;
}

// Does nothing unless both the bindings and the avatar state exist, so it must be called before
// either is torn down.
void Animator::WriteDefaultValues()
{
    const Kinetra::AnimatorGenericBindings* bindings = m_ControllerBindings.m_GenericBindings;
    if (bindings == nullptr || !m_AvatarState.m_Bound)
        return;
    if (const Kinetra::ValueArray* values = m_AvatarState.m_Buffers->m_Values)
    {
        Kinetra::WriteFloatBindingValues(*bindings, *values);
        Kinetra::WritePPtrBindingValues(*bindings, *values);
    }
    const Kinetra::SkeletonBindings* skeleton = m_AvatarState.m_SkeletonBindings;
    if (Kinetra::IsHumanoid(*m_AvatarState.m_Constant) && skeleton != nullptr && skeleton->m_Pose != nullptr)
        Kinetra::WriteSkeletonPoseToTransforms(*skeleton, *skeleton->m_Pose, 0);
    // Written after the humanoid skeleton pose, so where both reach the same transform the bound
    // default value is the one that stays.
    Kinetra::WriteTransformBindingValues(*bindings, *bindings->m_Values.m_DefaultValues, nullptr);
}

// Visibility.

void Animator::SetCullingMode(int32_t mode)
{
    m_CullingMode = mode;
    InitializeVisibility();
}

// Old callbacks are removed first, so repeated calls never register a renderer twice. With
// kAnimatorCullAlways no renderer is watched at all. m_Visible is set directly, without the
// catch-up update that SetVisible may run.
void Animator::InitializeVisibility()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    RemoveRendererCallbacks();
    if (m_CullingMode == kAnimatorCullAlways)
    {
        m_Visible = true;
        return;
    }
    CollectRenderers(*gameObject->QueryComponent<Transform>());
    m_Visible = IsAnyRendererVisible();
}

// Takes at most one renderer from each object and then goes through the whole subtree, including
// objects below other animators.
void Animator::CollectRenderers(Transform& transform)
{
    if (Vorna::Component* renderer = transform.GetGameObject().QueryComponentDerivedFrom(kRendererClassID))
    {
        m_CullingRenderers.push_back(renderer->GetInstanceID());
        GetEventManager().AddEvent(*renderer, &Animator::OnRendererEvent, this);
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectRenderers(transform.GetChild(i));
}

// With culling on, an empty renderer list or a missing visibility hook counts as not visible.
bool Animator::IsAnyRendererVisible() const
{
    const AnimatorRendererHooks& hooks = GetAnimatorRendererHooks();
    if (hooks.isVisible == nullptr)
        return false;
    for (int32_t id : m_CullingRenderers)
        if (Object* renderer = Object::IDToPointer(id); renderer != nullptr && hooks.isVisible(*renderer))
            return true;
    return false;
}

void Animator::OnRendererEvent(void* userData, Object* sender, ObjectEventKind kind)
{
    Animator& animator = *static_cast<Animator*>(userData);
    switch (kind)
    {
        case kObjectEventBecameVisible: animator.SetVisible(true); break;
        // One renderer going out of view is not enough: with two watched and one still visible,
        // the animator stays visible.
        case kObjectEventBecameInvisible: animator.SetVisible(animator.IsAnyRendererVisible()); break;
        case kObjectEventWillDestroy:
        {
            dynamic_array<int32_t>& renderers = animator.m_CullingRenderers;
            const int32_t id = sender != nullptr ? sender->GetInstanceID() : 0;
            for (size_t i = 0; i < renderers.size(); ++i)
                if (renderers[i] == id)
                {
                    // The order of the list has no meaning, so the last entry fills the gap. The
                    // entry goes before the visibility test below, so the dying renderer can't
                    // keep the animator visible.
                    renderers[i] = renderers.back();
                    renderers.pop_back();
                    break;
                }
            animator.SetVisible(animator.IsAnyRendererVisible());
            break;
        }
        default: break;
    }
}

// The state is recorded even when the world is not playing. In play, the change from hidden to
// visible updates the animator at once, so that the renderer does not show the pose from before it
// was hidden.
void Animator::SetVisible(bool visible)
{
    const bool becoming = visible && !m_Visible;
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    const float delta = GetTimeManager().GetDeltaTime();
    if (becoming && delta != 0.0f && m_Graph != nullptr && Prepare())
    {
        // Under complete culling the root was paused, so the controller has to be run as well; in
        // other modes it kept playing and the pose is enough, unless nothing was evaluated yet.
        // This must be read before the next line sets m_FirstEval, or it would always be true.
        const bool controllerPhase = m_CullingMode == kAnimatorCullComplete || m_AvatarState.m_Memory->m_FirstEval;
        m_AvatarState.m_Memory->m_FirstEval = true;
        m_AvatarState.m_Memory->m_SkeletonPoseOutputReady = false;
        if (m_ControllerPlayable != nullptr)
        {
            m_Graph->AdvanceTime(delta);
            const DirectorStageEntry entry{m_Graph, this, 0, m_RootPlayable, 0};
            UpdateBatch(&entry, 1, controllerPhase, true, true);
        }
    }
    // Only a hidden animator with complete culling is paused; in the other modes the root keeps
    // playing while hidden.
    if (m_RootPlayable != nullptr)
        m_RootPlayable->SetPlayState(m_Visible || m_CullingMode != kAnimatorCullComplete ? kPlayStatePlaying : kPlayStatePaused);
}

// Collects all renderers anew instead of adding the one, which also computes the visibility again.
void Animator::OnDidAddComponentMessage(MessageData& data)
{
    const Object* component = static_cast<const Object*>(data.data.pointer);
    if (component != nullptr && component->IsDerivedFromClassID(kRendererClassID))
        InitializeVisibility();
}

// Must use the same function and user data as CollectRenderers did, or the event stays registered
// with a pointer to this animator. Renderers that no longer exist are passed over.
void Animator::RemoveRendererCallbacks()
{
    for (int32_t id : m_CullingRenderers)
        if (Object* renderer = Object::IDToPointer(id))
            GetEventManager().RemoveEvent(*renderer, &Animator::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

void Animator::ClearRendererPropertyBlocks()
{
    const AnimatorRendererHooks& hooks = GetAnimatorRendererHooks();
    for (int32_t id : m_AnimatedRenderers)
        if (Object* renderer = Object::IDToPointer(id); renderer != nullptr && hooks.clearPropertyBlock != nullptr)
            hooks.clearPropertyBlock(*renderer);
    m_AnimatedRenderers.clear();
}

// Frees only the controller bindings; the avatar state and the playables stay until each animator
// is cleared or destroyed itself.
void Animator::OnEngineCleanup()
{
    dynamic_array<Object*> animators(kMemTempAlloc);
    Object::FindObjectsOfType(Animator::kClassID, animators, false);
    for (Object* animator : animators)
        static_cast<Animator*>(animator)->DestroyControllerBindings();
}

// The script calls.

void Animator::PlayState(int32_t layer, uint32_t stateHash, float normalizedTime)
{
    if (m_Controller.IsNull() || m_ControllerPlayable == nullptr)
        return;
    // The list is emptied whenever the playables are released, so each script call fills it again
    // on demand.
    if (m_RootPlayable != nullptr && m_ControllerPlayables.empty())
        CollectControllerPlayables();
    // The request goes to every controller playable in the tree, while the state query and the
    // triggers below use only the first one.
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
        playable->RequestState(layer, stateHash, normalizedTime, 0.0f, 0.0f);
}

bool Animator::GetCurrentStateInfo(int32_t layer, AnimatorStateInfo& info)
{
    // Asks for a root but not for a controller, so a controller playable inside a custom tree can
    // answer too.
    if (m_RootPlayable == nullptr)
        return false;
    if (m_ControllerPlayables.empty())
        CollectControllerPlayables();
    return !m_ControllerPlayables.empty() && m_ControllerPlayables.front()->GetStateInfo(layer, kStateSideCurrent, info);
}

// Returns 64 itself when there is no controller playable to take the trigger; otherwise the result
// is the playable's own. ResetTrigger follows the same rule.
int32_t Animator::SetTrigger(uint32_t hash)
{
    if (m_RootPlayable == nullptr)
        return 64;
    if (m_ControllerPlayables.empty())
        CollectControllerPlayables();
    return m_ControllerPlayables.empty() ? 64 : m_ControllerPlayables.front()->SetTrigger(hash);
}

int32_t Animator::ResetTrigger(uint32_t hash)
{
    if (m_RootPlayable == nullptr)
        return 64;
    if (m_ControllerPlayables.empty())
        CollectControllerPlayables();
    return m_ControllerPlayables.empty() ? 64 : m_ControllerPlayables.front()->ResetTrigger(hash);
}
