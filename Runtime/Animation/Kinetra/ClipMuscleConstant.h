// The muscle clip a clip keeps in its chained allocator: its baked curves (Clip), the delta
// and start poses for root motion, the time range, the index of each of the 155 channels'
// curves and the loop and root-motion settings. Stored with node version 2; data of version 1
// keeps its loop flag in the loop-blend field.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobArray.h"
#include "Runtime/Animation/Kinetra/Clip.h"
#include "Runtime/Animation/Kinetra/ClipChannels.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"

namespace Kinetra
{
// Its pointers refer to memory of the allocator the clip was read or built with. There is no
// destructor that frees them, so that allocator must outlive this record.
struct ClipMuscleConstant
{
    // −1 marks a channel without a curve, as 0 is a valid index. The fill also matters for
    // reading: TransferStaticArray leaves elements past the stored count alone, so data with 134
    // stored indices keeps −1 in entries 134 to 154.
    ClipMuscleConstant()
    {
        for (int32_t& index : m_IndexArray)
            index = -1;
    }

    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    float3 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    // Indexed by channel number, the same numbering GetChannelName uses; entry 42, for example,
    // belongs to the first muscle.
    int32_t m_IndexArray[kClipChannelCount];
    // Must match the number of elements behind m_ValueArrayDelta; a read sets both together
    // through BlobArrayView.
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    uint32_t m_ValueArrayReferencePoseCount = 0;
    OffsetPtr<float> m_ValueArrayReferencePose;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    // The only flag here that starts out true.
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 2 separates the current layout from data whose loop flag sits in m_LoopBlend.
        // The check at the end copies that flag to m_LoopTime, and it has to follow both transfers
        // or the read would overwrite the result. m_LoopBlend is not cleared, so a version 1 clip
        // with the flag set ends up with both true.
        transfer.SetVersion(2);
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        transfer.Transfer(m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        // Written with a count of 155. If a binary read finds an impossible count, it reports
        // corruption and keeps the present entries.
        TransferStaticArray(transfer, m_IndexArray, "m_IndexArray");
        TransferBlobArray(transfer, m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta");
        TransferBlobArray(transfer, m_ValueArrayReferencePoseCount, m_ValueArrayReferencePose, "m_ValueArrayReferencePose");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
        // Follows the whole run of flags, so a new flag belongs above it; a call between the flags
        // would change the stored layout.
        transfer.Align();
        // Older data kept the loop flag in the loop-blend field.
        if (transfer.IsVersionSmallerOrEqual(1))
            m_LoopTime = m_LoopBlend;
    }
};
}
