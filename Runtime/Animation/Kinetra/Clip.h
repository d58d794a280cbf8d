// A built clip's curves as the state-machine player samples them: a key stream, densely
// sampled curves and constant curves, and the value array constant that names the values
// they animate.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

namespace Kinetra
{
struct StreamedClip
{
    // Counts 32-bit words, not keys or frames: the stream mixes frame headers and keys, as
    // EncodeStream packs them.
    uint32_t m_DataCount = 0;
    OffsetPtr<uint32_t> m_Data;
    uint32_t m_CurveCount = 0;

    static const char* GetTypeString() { return "StreamedClip"; }
    // The binary form has no room for reordering: these calls fix the order in which the fields
    // are stored.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_DataCount, m_Data, "data");
        transfer.Transfer(m_CurveCount, "curveCount");
    }
};

struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    // In a clip from BuildClip this is m_FrameCount * m_CurveCount.
    uint32_t m_SampleCount = 0;
    // Stored frame by frame, with one value per dense curve in each frame. With 3 curves, curve 1
    // of frame 2 is at 2 * 3 + 1 = 7, and its time is m_BeginTime + 2 / m_SampleRate.
    OffsetPtr<float> m_SampleArray;

    static const char* GetTypeString() { return "DenseClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        TransferBlobArray(transfer, m_SampleCount, m_SampleArray, "m_SampleArray");
    }
};

struct ConstantClip
{
    // One float per constant curve, so this is also the number of constant curves.
    uint32_t m_DataCount = 0;
    OffsetPtr<float> m_Data;

    static const char* GetTypeString() { return "ConstantClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_DataCount, m_Data, "data");
    }
};

// Curves are numbered across the three parts: streamed first, then dense, then constant. With 2
// streamed and 1 dense curve, index 2 is the dense one and index 3 the first constant.
struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    // BuildClip leaves this null and DestroyClip does not free it, so whoever sets it looks after
    // it.
    OffsetPtr<ValueArrayConstant> m_Binding;

    static const char* GetTypeString() { return "Clip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_ConstantClip, "m_ConstantClip");
        transfer.Transfer(m_Binding, "m_Binding");
    }
};

// A clip curve's values at the clip's start and stop times.
struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static const char* GetTypeString() { return "ValueDelta"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};
}
