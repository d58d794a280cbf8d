/*
 * Loads and stores a controller's constant with its clips and state machine behaviours, and
 * derives from them what its users need for playing. A read places the constant in
 * m_ConstantMemory, AwakeFromLoad checks it against the number of clips, and Rebuild then links
 * the clips, makes the animation set bindings and notifies the users. A clip's change or deletion
 * runs Rebuild again. The setters replace the source data alone, so Rebuild or AwakeFromLoad has
 * to follow before the derived data matches. A rejected constant is kept but handed out as null.
 */
#include "Runtime/Animation/Animator/AnimatorController.h"

#include <optional>
#include <type_traits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ControllerConstantCheck.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AnimatorController, s_AnimatorControllerTransfer);

// The allocator frees its blocks whole and runs no destructor.
static_assert(std::is_trivially_destructible_v<Kinetra::ControllerConstant>, "controller constants are freed with their blocks");
}

void InitializeAnimatorControllerClass()
{
    RegisterObjectTransferFunctions(AnimatorController::kClassID, &s_AnimatorControllerTransfer);
    // Both messages share one handler that takes no data, because either is answered by a full
    // rebuild.
    for (const BuiltinMessage* message : {&kOnDidModifyMotion, &kOnDidDeleteMotion})
        RegisterMessageHandler(AnimatorController::kClassID, *message, &MessageThunkNoData<AnimatorController, &AnimatorController::OnClipChangedMessage>,
                               kMessageParamNone);
}

namespace
{
void CleanupAnimatorControllerClass()
{
    RegisterObjectTransferFunctions(AnimatorController::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(AnimatorController, &InitializeAnimatorControllerClass, nullptr, &CleanupAnimatorControllerClass)

template<class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    // Only reads take parts from the allocator: a write of a missing constant writes a stand-in.
    std::optional<Kinetra::TransferAllocatorScope> scope;
    if (transfer.IsReading())
        scope.emplace(transfer, m_ConstantMemory);
    if (transfer.IsReading() && m_Controller == nullptr)
    {
        // The reservation is worked out from m_ControllerSize, which is why that field is
        // transferred ahead of the constant.
        m_ConstantMemory.Reserve(Kinetra::ReservableBlobBytes(transfer, m_ControllerSize));
        m_Controller = Kinetra::NewBlobElements<Kinetra::ControllerConstant>(m_ConstantMemory, 1);
    }
    if (m_Controller != nullptr)
        transfer.Transfer(*m_Controller, "m_Controller");
    else
    {
        Kinetra::ControllerConstant standIn;
        transfer.Transfer(standIn, "m_Controller");
    }
    // Ends the use of the constant's allocator before the arrays below, which are ordinary members
    // of the controller.
    scope.reset();
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Transfer(m_StateMachineBehaviours, "m_StateMachineBehaviours");
    transfer.Transfer(m_StateMachineBehaviourRanges, "m_StateMachineBehaviourRanges");
    transfer.Transfer(m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
    transfer.Transfer(m_MultiThreadedStateMachine, "m_MultiThreadedStateMachine");
    transfer.Align();
    // Newly read data gets a new verdict; with the flag still set, AwakeFromLoad would skip the
    // check.
    if (transfer.IsReading())
        m_Rejected = false;
}

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode), m_ClipLinks(*this)
{
}

AnimatorController::~AnimatorController()
{
    // The set is given back to the allocator it was made from. The constant needs no call, as it
    // goes with m_ConstantMemory.
    Kinetra::DestroyAnimationSetBindings(m_AnimationSet, m_SetMemory);
}

void AnimatorController::CleanupBeforeDestroy()
{
    m_ClipLinks.DisconnectAll();
    // Users are told while this object is still whole, before the base class cleans up.
    NotifyUsers();
    Super::CleanupBeforeDestroy();
}

void AnimatorController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // A constant already rejected is not checked again, so waking twice without new data logs the
    // error once.
    if (m_Controller != nullptr && !m_Rejected)
        if (const char* fault = Kinetra::FindControllerConstantFault(*m_Controller, uint32_t(m_AnimationClips.size())))
        {
            ErrorStringObject(FormatString("The Animator Controller (%s) cannot be played: %s.", GetName(), fault).c_str(), GetInstanceID());
            m_Rejected = true;
        }
    // Runs for a rejected constant too: no set is made then, but the users still learn that the
    // old one is gone.
    Rebuild();
}

// Starts from nothing on each call, dropping the old links and the old set first, so it can be
// repeated after any change. Notifying comes last, so that users who fetch the set in response
// find the new one.
void AnimatorController::Rebuild()
{
    RefreshBehaviourIDs();
    m_ClipLinks.DisconnectAll();
    Kinetra::DestroyAnimationSetBindings(m_AnimationSet, m_SetMemory);
    m_AnimationSet = nullptr;
    const Kinetra::ControllerConstant* constant = GetControllerConstant(true);
    std::vector<const AnimationClip*> clips;
    for (const PPtr<AnimationClip>& reference : m_AnimationClips)
    {
        AnimationClip* clip = reference.Get();
        // A missing clip keeps its place as null, so positions match m_AnimationClips: A, missing,
        // C is passed on as A, null, C. Leaving it out would move C from index 2 to index 1.
        clips.push_back(clip);
        if (clip != nullptr)
            clip->LinkUser(m_ClipLinks);
    }
    if (constant != nullptr)
        m_AnimationSet = Kinetra::CreateAnimationSetBindings(clips.data(), uint32_t(clips.size()), m_SetMemory, constant);
    NotifyUsers();
}

void AnimatorController::RefreshBehaviourIDs()
{
    m_BehaviourIDs.clear();
    for (const PPtr<Object>& behaviour : m_StateMachineBehaviours)
        m_BehaviourIDs.push_back(behaviour.GetInstanceID());
}

void AnimatorController::OnClipChangedMessage()
{
    Rebuild();
}

const Kinetra::ControllerConstant* AnimatorController::GetControllerConstant(bool)
{
    // The argument has no effect on the result. Callers must expect null both before a constant
    // exists and after a rejection.
    return m_Rejected ? nullptr : m_Controller;
}

dynamic_array<int32_t> AnimatorController::GetClipReferences() const
{
    // The IDs keep the order of the clip list, repeats included, and lie in temporary memory, so
    // the result is meant for short use.
    dynamic_array<int32_t> ids(kMemTempAlloc);
    for (const PPtr<AnimationClip>& clip : m_AnimationClips)
        ids.push_back(clip.GetInstanceID());
    return ids;
}

BehaviourRangeTable AnimatorController::GetBehaviourRanges() const
{
    // The table points into the two vectors and copies nothing, so it must not be used after
    // SetBehaviours or a read has changed them.
    return BehaviourRangeTable{m_StateMachineBehaviourRanges.data(), uint32_t(m_StateMachineBehaviourRanges.size()),
                               m_StateMachineBehaviourIndices.data(), uint32_t(m_StateMachineBehaviourIndices.size())};
}

bool AnimatorController::SetControllerConstant(const Kinetra::ControllerConstant& source)
{
    // A write and a read of the blob copy every part into this controller's memory.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    // The cast is needed because transfers take a mutable reference in both directions; this one
    // writes the source out.
    write.TransferRoot(const_cast<Kinetra::ControllerConstant&>(source), "ControllerConstant");
    // A failure here leaves the current constant and its size as they were.
    if (!write.GetWriter().CompleteWriting())
        return false;
    // An earlier constant stays in the allocator (playables may still hold it) until the
    // controller goes.
    m_Controller = Kinetra::NewBlobElements<Kinetra::ControllerConstant>(m_ConstantMemory, 1);
    if (m_Controller == nullptr)
        return false;
    MemoryCacheReader stream(bytes.data(), bytes.size());
    BinaryReadTransfer read(0, kMemTempAlloc);
    // Hands the read this controller's allocator, so the parts live as long as the constant and do
    // not depend on the temporary bytes.
    read.SetUserData(&m_ConstantMemory);
    read.GetReader().InitRead(stream, 0, bytes.size());
    read.TransferRoot(*m_Controller, "ControllerConstant");
    // Keeps the size in step with the new blob, since a later load reserves memory by it.
    m_ControllerSize = uint32_t(bytes.size());
    // Lifts an earlier verdict without checking the new constant; the check runs in AwakeFromLoad.
    m_Rejected = false;
    return true;
}

void AnimatorController::SetClips(const std::vector<AnimationClip*>& clips)
{
    m_AnimationClips.clear();
    for (AnimationClip* clip : clips)
        m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
}

void AnimatorController::SetBehaviours(const std::vector<int32_t>& behaviours, const std::vector<BehaviourRange>& ranges,
                                       const std::vector<uint32_t>& indices)
{
    // m_BehaviourIDs still holds the earlier list after this call, until Rebuild refreshes it.
    m_StateMachineBehaviours.clear();
    for (int32_t id : behaviours)
        m_StateMachineBehaviours.push_back(PPtr<Object>(id));
    m_StateMachineBehaviourRanges = ranges;
    m_StateMachineBehaviourIndices = indices;
}
