// The stored form of AnimationClip: the field list every transfer kind walks (included where
// a transfer kind is instantiated for clips).
#pragma once

#include <algorithm>
#include <type_traits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"

namespace AnimationClipStoredForm
{
enum : uint32_t
{
    kCurveListMetaFlag = 0x1,
    kToggleMetaFlag = 0x10,
};

// The clip's two binding lists as the one stored record they form.
struct BindingConstant
{
    // These are references to the clip's own lists, so a read fills the clip directly and the
    // record must not outlive it.
    dynamic_array<AnimationClipBinding>& genericBindings;
    dynamic_array<PPtr<Object>>& pptrCurveMapping;

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};

}

// m_Compressed picks which list is stored, so it must be transferred before this runs. The
// compressed list is filled just for the transfer: built from m_RotationCurves ahead of a write,
// expanded back after a read, and cleared in both cases.
template<class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    const bool leaveOutCompressed = m_Compressed && (transfer.GetFlags() & kTransferLeaveOutCompressedRotationCurves) != 0;
    // The list of the form not in use is stored empty; reads drop what it holds.
    QuaternionCurves unusedCurves;
    AnimationCurveList<CompressedAnimationCurve> unusedCompressed;
    // Skipped when the compressed field is left out, since the result would not be stored.
    if (m_Compressed && transfer.IsWriting() && !leaveOutCompressed)
        CompressRotationCurves();
    transfer.Transfer(m_Compressed ? unusedCurves : m_RotationCurves, "m_RotationCurves", AnimationClipStoredForm::kCurveListMetaFlag);
    if (leaveOutCompressed)
        return;
    transfer.Transfer(m_Compressed ? m_CompressedRotationCurves : unusedCompressed, "m_CompressedRotationCurves", AnimationClipStoredForm::kCurveListMetaFlag);
    // DidReadLastField refers to the transfer just above, so nothing may come between them. When
    // the data lacks the field, the existing rotation curves stay instead of being replaced by an
    // empty list.
    if (m_Compressed && transfer.IsReading() && DidReadLastField(transfer))
    {
        DecompressRotationCurves();
        m_CompressedRotationCurves.clear();
    }
    else if (m_Compressed && transfer.IsWriting())
        m_CompressedRotationCurves.clear();
}

template<class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    // The size goes first because a read needs it to reserve memory before the muscle clip itself
    // arrives.
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    Kinetra::TransferAllocatorScope scope(transfer, m_Allocator);
    // Writing a clip that has no muscle clip stores a default one. Its size stays 0, so
    // GetMuscleClip goes on returning null.
    if (transfer.IsReading() || transfer.IsWriting())
        EnsureMuscleClip(transfer.IsReading() ? Kinetra::ReservableBlobBytes(transfer, m_MuscleClipSize) : m_MuscleClipSize);
    if (m_MuscleClip != nullptr)
    {
        transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
        // The check comes directly after the read, before AppendBindingsFromMuscleClip walks the
        // value array.
        if (transfer.IsReading())
            DropUnsoundMuscleClip();
        return;
    }
    // Reached by transfers that neither read nor write when the clip has no muscle clip. A default
    // one on the stack lets them walk the same fields without allocating anything in the clip.
    Kinetra::ClipMuscleConstant standIn;
    transfer.Transfer(standIn, "m_MuscleClip");
}

// The order of these calls is the stored layout, so moving one changes the format. Some steps also
// depend on earlier ones: the rotation curves need m_Compressed, and the upgrades need the lists
// they change to be read already.
template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Legacy, "m_Legacy");
    transfer.Transfer(m_Compressed, "m_Compressed", AnimationClipStoredForm::kToggleMetaFlag);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", AnimationClipStoredForm::kToggleMetaFlag);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_EulerCurves, "m_EulerCurves", AnimationClipStoredForm::kCurveListMetaFlag);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", AnimationClipStoredForm::kCurveListMetaFlag);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", AnimationClipStoredForm::kCurveListMetaFlag);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", AnimationClipStoredForm::kCurveListMetaFlag);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", AnimationClipStoredForm::kCurveListMetaFlag);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // The muscle clip and bindings of this data are not read yet, so for a newly created clip
        // the float curves alone decide whether it is humanoid.
        if (transfer.IsVersionSmallerOrEqual(4) && !IsHumanoidMotion())
            RenameRootMotionCurves();
        if (transfer.IsVersionSmallerOrEqual(5))
        {
            // The preset value makes the clip legacy unless the read stores a different number;
            // this replaces whatever m_Legacy received above.
            int32_t animationType = 1;
            transfer.Transfer(animationType, "m_AnimationType");
            m_Legacy = animationType == 1;
        }
    }
    TransferMuscleClip(transfer);
    AnimationClipStoredForm::BindingConstant bindings{m_GenericBindings, m_PPtrCurveMapping};
    transfer.Transfer(bindings, "m_ClipBindingConstant");
    // Must follow the binding transfer, which fills the same list; entries appended earlier would
    // be exposed to that read.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        AppendBindingsFromMuscleClip();
    transfer.Transfer(m_Events, "m_Events", AnimationClipStoredForm::kCurveListMetaFlag);
}
