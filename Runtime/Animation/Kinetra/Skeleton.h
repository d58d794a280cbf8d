// A skeleton: each node's parent (node 0 is the root, every other parent lies below its
// child's index), an identifier per node that matches nodes between skeletons, and the
// optional muscle axes the humanoid code turns rotations and muscle values through. Its poses
// hold one xform (or one affine matrix) per node, local or global by use.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobArray.h"
#include "Runtime/Animation/Kinetra/XForm.h"

namespace Kinetra
{
struct Node
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;

    static const char* GetTypeString() { return "Node"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

// The range per muscle axis; the default (min above max) means "not set".
struct Limit
{
    float3 m_Min = float3(1.0f, 1.0f, 1.0f);
    float3 m_Max = float3(-1.0f, -1.0f, -1.0f);

    static const char* GetTypeString() { return "Limit"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

// m_Type: 0 swing and twist as one, 1 swing after twist, 2 twist after swing, 3 Euler angles.
struct alignas(16) Axes
{
    float4 m_PreQ = float4(0.0f, 0.0f, 0.0f, 1.0f);
    float4 m_PostQ = float4(0.0f, 0.0f, 0.0f, 1.0f);
    float3 m_Sgn = float3(1.0f, 1.0f, 1.0f);
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 3;

    static const char* GetTypeString() { return "Axes"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

struct Skeleton;
// Why a read skeleton cannot be walked, null when it can.
const char* FindSkeletonFault(const Skeleton& skeleton);
// Logs one error and empties the node arrays of a skeleton that cannot be walked (it then
// counts as absent); false for a rejected skeleton.
bool AcceptReadSkeleton(Skeleton& skeleton, uint32_t storedIDCount);

struct alignas(8) Skeleton
{
    uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;

    static const char* GetTypeString() { return "Skeleton"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_Node, "m_Node");
        // The stored ID count overwrites the shared one; a node count that differs is caught below.
        const uint32_t nodeCount = m_Count;
        TransferBlobArray(transfer, m_Count, m_ID, "m_ID");
        TransferBlobArray(transfer, m_AxesCount, m_AxesArray, "m_AxesArray");
        if (transfer.IsReading())
        {
            const uint32_t idCount = m_Count;
            m_Count = nodeCount;
            AcceptReadSkeleton(*this, idCount);
        }
    }
};

struct alignas(8) SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;

    static const char* GetTypeString() { return "SkeletonPose"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_X, "m_X");
    }
};

// Columns 0 to 2 the rotation-scale part, column 3 the translation, for column vectors.
struct alignas(16) AffineX
{
    float4 m_Col[4] = {float4(1, 0, 0, 0), float4(0, 1, 0, 0), float4(0, 0, 1, 0), float4(0, 0, 0, 0)};
};

struct alignas(8) AffinePose
{
    uint32_t m_Count = 0;
    OffsetPtr<AffineX> m_X;
};

static_assert(sizeof(Node) == 8, "a node is two ints");
static_assert(sizeof(Axes) == 96 && alignof(Axes) == 16, "axes are 88 meaningful bytes in 96");
static_assert(sizeof(Skeleton) == 40 && alignof(Skeleton) == 8, "the skeleton header is 40 bytes");
static_assert(sizeof(SkeletonPose) == 16 && sizeof(AffinePose) == 16, "pose headers are 16 bytes");
static_assert(sizeof(AffineX) == 64, "an affine matrix is four columns");
}
