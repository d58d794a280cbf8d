// The stored form of one rotation curve of a compressed clip: key times in hundredths of a
// second, delta-coded and bit-packed; key values as unit quaternions in 32 bits; slopes
// quantised to 6 bits over their common range (in-slopes only when every key's in-slope
// equals its out-slope).
#pragma once

#include <cstdint>

#include "Runtime/Math/PackedBitVector.h"
#include "Runtime/Utilities/EngineString.h"

struct QuaternionCurve;

struct CompressedAnimationCurve
{
    CompressedAnimationCurve();

    // A key time below 0 shifts every time of the curve up (times are stored from
    // min(0, first time)); the clip reports such curves.
    void CompressQuatCurve(const QuaternionCurve& source);
    // False, with the curve emptied, when a packed vector holds fewer items or bits than the
    // keys need.
    bool DecompressQuatCurve(QuaternionCurve& destination) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Align();
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

    core::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};
