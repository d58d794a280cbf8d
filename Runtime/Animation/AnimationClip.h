// The clip asset of both animation players: the keyed curve lists and events the legacy
// player binds and samples, and the muscle clip the state-machine player samples, kept in
// the clip's own chained allocator. Legacy states that play the clip sit in its state list
// and follow it through the clip-changed hook.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AnimationBinding.h"

namespace Kinetra
{
struct ClipMuscleConstant;
}
struct AnimatorClipInfo;

// Transfer option: a compressed clip leaves its compressed rotation curves out of the stream
// and the type tree.
constexpr uint32_t kTransferLeaveOutCompressedRotationCurves = 1u << 25;

// A generic binding as clips store it: the landed record with its field list.
struct AnimationClipBinding : GenericBinding
{
    static const char* GetTypeString() { return "GenericBinding"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        PPtr<Object> scriptReference(script);
        transfer.Transfer(scriptReference, "script");
        script = scriptReference.GetInstanceID();
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};
struct AnimatorStateInfo;

class AnimationClip : public Motion
{
    DECLARE_OBJECT_CLASS(AnimationClip, Motion, 74)
public:
    // Called with the clip after every load, and with null when the clip goes away; installed
    // by the legacy animation player. The states list holds ListNode<AnimationState> nodes.
    using ClipChangedHook = void (*)(AnimationClip* clip, ListElement& legacyStates);
    static void SetClipChangedHook(ClipChangedHook hook);
    static ClipChangedHook GetClipChangedHook();

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    // Leaves every legacy state without a clip and tells the users the motion is deleted.
    void CleanupBeforeDestroy() override;
    // Tells the users the motion changed, invalidates the time range and calls the hook.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}
    // A new name tells the users the motion changed.
    void SetName(const char* name) override;

    // The muscle clip's summaries; the values of a clip without one are 0, (0, 0, 0), false.
    float GetDuration() const override;
    float GetAverageAngularSpeed() const override;
    Vector3f GetAverageSpeed() const override;
    bool IsLoopTime() const override;
    bool IsLegacy() const override { return m_Legacy; }
    dynamic_array<int32_t> ListClipInstanceIDs() const override;

    // (first, last) over every curve key and event time, cached until the next load; an
    // object-reference curve reaches one sample past its last key; (0, 1) for an empty clip.
    std::pair<float, float> GetTimeRange() const;
    // The muscle clip's duration for a clip that has one and is not legacy, else the end of
    // the time range.
    float GetLength() const;

    // Null without a muscle clip (also while its stored size is 0).
    const Kinetra::ClipMuscleConstant* GetMuscleClip() const;
    // The muscle clip, made with its defaults in a block reserved for size bytes when there
    // is none; size is the stored size the clip keeps (0 leaves the clip without one).
    Kinetra::ClipMuscleConstant& CreateMuscleClip(uint32_t size);
    Kinetra::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }

    // Version 6: the 18 stored fields, rotation curves in the form m_Compressed selects;
    // older data is upgraded by the converting read.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // A float curve on the animator drives a humanoid channel, or (with a muscle clip) a
    // generic binding does.
    bool IsHumanoidMotion() const;

    // Fires the events between two clip times for the state-machine player (from exclusive,
    // to inclusive going forward; to inclusive, from exclusive going backward).
    void FireAnimationEvents(Vorna::Component& component, const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo,
                             bool backwardOnly, float from, float to);

    // Rotation curves to their compressed form (before a write) and back (after a read); a
    // damaged compressed curve comes back empty and is reported once with the clip's name.
    void CompressRotationCurves();
    void DecompressRotationCurves();

    ListElement& GetLegacyStates() { return m_LegacyStates; }

private:
    // Declared ahead of the curve lists: it goes after them, its blocks already freed.
    Kinetra::memory::ChainedAllocator m_Allocator;

public:
    float m_SampleRate;
    bool m_Compressed;
    bool m_UseHighQualityCurve;
    int32_t m_WrapMode;
    QuaternionCurves m_RotationCurves;
    AnimationCurveList<CompressedAnimationCurve> m_CompressedRotationCurves;
    Vector3Curves m_EulerCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    // Sorted by time; the players rely on that order.
    AnimationCurveList<AnimationEvent> m_Events;
    bool m_Legacy;
    dynamic_array<AnimationClipBinding> m_GenericBindings;
    dynamic_array<PPtr<Object>> m_PPtrCurveMapping;
    AABB m_Bounds;

private:
    void DetachLegacyStates();
    void ReleaseMuscleClip();
    // The muscle clip with its defaults, in a block reserved for reserveBytes when it is new.
    Kinetra::ClipMuscleConstant& EnsureMuscleClip(size_t reserveBytes);
    template<class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);
    // A muscle clip read from a file that could not be sampled safely is dropped (the curve
    // lists stay) with one error naming the clip.
    void DropUnsoundMuscleClip();
    // Upgrades of older stored data, in the order the converting read meets them.
    void RenameRootMotionCurves();
    void AppendBindingsFromMuscleClip();

    ListElement m_LegacyStates;
    Kinetra::ClipMuscleConstant* m_MuscleClip;
    uint32_t m_MuscleClipSize;
    mutable std::pair<float, float> m_CachedRange;
};
