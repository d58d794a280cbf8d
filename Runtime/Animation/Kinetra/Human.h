// The humanoid body over a skeleton: the node of each of the 24 human bones and of each of
// the 15 finger bones per hand, handles and colliders on bones, the bones' mass fractions and
// the retargeting settings. Reading gives absent hands, skeletons and poses default pointees.
#pragma once

#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace Kinetra
{
// Derived from the finger and phalanx counts, so the bone array follows if either changes.
enum : int32_t
{
    kHandBoneCount = kFingerCount * kPhalanxCount,
};

// Index 3 × finger + phalanx; −1 for an absent bone.
struct Hand
{
    // The array has no initialiser of its own; the constructor fills it with −1 through ResetHand.
    Hand();

    int32_t m_HandBoneIndex[kHandBoneCount];

    static const char* GetTypeString() { return "Hand"; }
    // Visits the fields in declaration order. A transfer that lays fields out one after another
    // depends on this order, so moving a line changes the layout; the same holds for the structs
    // below.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStaticArray(transfer, m_HandBoneIndex, "m_HandBoneIndex");
    }
};

// The alignment rounds the size up to a multiple of 16, so the elements of a handle array stay
// aligned too.
struct alignas(16) Handle
{
    xform m_X;
    // All bits set is the unsigned form of −1 and lies outside the 24 human bones, so a new handle
    // sits on none. Test for it as an unsigned value; a check for less than 0 is never true.
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;

    static const char* GetTypeString() { return "Handle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

// A transform with a type, a motion type per axis and limits. The limits are uneven: x has a lower
// and an upper one, y and z an upper one only.
struct alignas(16) Collider
{
    xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;

    static const char* GetTypeString() { return "Collider"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

// Declared ahead because the constructor below calls InitHuman from inside the class.
struct Human;
// The defaults: no bones, default masses divided by their sum, twists 0.5, stretches 0.05.
void InitHuman(Human& human);

struct alignas(16) Human
{
    // The members have no initialisers, so InitHuman is the one place that gives them values. A
    // field added here also needs a line there, or it starts out undefined.
    Human() { InitHuman(*this); }

    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    // Each count belongs to the array that follows it and is transferred together with it; change
    // the two as a pair.
    uint32_t m_HandlesCount;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount;
    OffsetPtr<Collider> m_ColliderArray;
    // Skeleton node per human bone, −1 where the skeleton has none. The solvers test for −1 before
    // they index a pose.
    int32_t m_HumanBoneIndex[kHumanBoneCount];
    float m_HumanBoneMass[kHumanBoneCount];
    int32_t m_ColliderIndex[kHumanBoneCount];
    float m_Scale;
    float m_ArmTwist;
    float m_ForeArmTwist;
    float m_UpperLegTwist;
    float m_LegTwist;
    // The share of a limb's straight length it may stretch by under IK: at 0.05 lengthening starts
    // at 95 % of the reach and ends at 5 % extra.
    float m_ArmStretch;
    float m_LegStretch;
    float m_FeetSpacing;
    // Since reading gives an absent hand a default pointee, a set pointer does not prove that the
    // hand exists; these flags are kept separately.
    bool m_HasLeftHand;
    bool m_HasRightHand;
    bool m_HasTDoF;

    static const char* GetTypeString() { return "Human"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_SkeletonPose, "m_SkeletonPose");
        transfer.Transfer(m_LeftHand, "m_LeftHand");
        transfer.Transfer(m_RightHand, "m_RightHand");
        TransferBlobArray(transfer, m_HandlesCount, m_Handles, "m_Handles");
        TransferBlobArray(transfer, m_ColliderCount, m_ColliderArray, "m_ColliderArray");
        TransferStaticArray(transfer, m_HumanBoneIndex, "m_HumanBoneIndex");
        TransferStaticArray(transfer, m_HumanBoneMass, "m_HumanBoneMass");
        TransferStaticArray(transfer, m_ColliderIndex, "m_ColliderIndex");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        transfer.Transfer(m_HasTDoF, "m_HasTDoF");
        // The three flags take one byte each, so the stream is padded before whatever follows.
        transfer.Align();
    }
};

// Marks the finger bones absent, which makes HandDoFToPose leave them alone.
void ResetHand(Hand& hand);
void ResetHandPose(HandPose& handPose);
// The 20 finger muscle values only.
void CopyHandDoF(const HandPose& source, HandPose& destination);
// Sets the local rotation of every present finger bone from the hand pose's finger muscles.
void HandDoFToPose(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose, SkeletonPose& pose);
}
