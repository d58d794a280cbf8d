// A humanoid pose as clips store it: root transform, look-at target and weights, four IK
// goals, both hands' poses, 52 muscle values and 7 translation degrees of freedom. The
// defaults are the neutral pose: identity transforms, everything else zero.
#pragma once

#include "Runtime/Animation/Kinetra/BlobArray.h"
#include "Runtime/Animation/Kinetra/HumanNames.h"
#include "Runtime/Animation/Kinetra/XForm.h"

namespace Kinetra
{
enum : int32_t
{
    kHumanGoalCount = 4,
    // 5 fingers × 4 values = 20 per hand. A mask selects a hand's 20 values together, with one
    // bit.
    kHandDoFCount = kFingerCount * kFingerDoFCount,
};

struct HumanGoal
{
    // Translation is in human scale: retargeting multiplies it by the human's scale before taking
    // it into the avatar's space. Resets, copies and blends treat only this transform and leave
    // the weights and the hint as they were.
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    float3 m_HintT;
    float m_HintWeightT = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
        transfer.Transfer(m_HintT, "m_HintT");
        transfer.Transfer(m_HintWeightT, "m_HintWeightT");
    }
};

struct HandPose
{
    xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    static const char* GetTypeString() { return "HandPose"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_GrabX, "m_GrabX");
        TransferStaticArray(transfer, m_DoFArray, "m_DoFArray");
        transfer.Transfer(m_Override, "m_Override");
        transfer.Transfer(m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(m_InOut, "m_InOut");
        transfer.Transfer(m_Grab, "m_Grab");
    }
};

struct HumanPose
{
    // In human scale like the goals. It places the body's mass centre and orientation, not the
    // hips node.
    xform m_RootX;
    float3 m_LookAtPosition;
    float4 m_LookAtWeight;
    // Indexed by HumanGoalIndex: left foot, right foot, left hand, right hand.
    HumanGoal m_GoalArray[kHumanGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    // In the order of the muscle names: 0 to 17 middle of the body, 18 to 25 left leg, 26 to 33
    // right leg, 34 to 42 left arm, 43 to 51 right arm.
    float m_DoFArray[kMuscleCount] = {};
    // Offsets in human scale, one per bone of TranslationDoFBone, applied along the axes of that
    // bone's parent bone.
    float3 m_TDoFArray[kTranslationDoFCount];

    static const char* GetTypeString() { return "HumanPose"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
        TransferStaticArray(transfer, m_GoalArray, "m_GoalArray");
        transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(m_RightHandPose, "m_RightHandPose");
        TransferStaticArray(transfer, m_DoFArray, "m_DoFArray");
        TransferStaticArray(transfer, m_TDoFArray, "m_TDoFArray");
    }
};
}
