// The motions of a controller state: blend trees whose leaves are clips and whose inner nodes
// divide their weight among their children from one or two float parameters (1D, 2D simple
// directional, 2D freeform directional, 2D freeform cartesian) or from one parameter per child
// (direct). Node 0 is the root; every node comes after its parent.
#pragma once

#include <cmath>
#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobArray.h"

namespace Kinetra
{
// The numbers are stored in the node data, so renumbering would change the meaning of existing
// trees. The kind decides which blend data of a node is read: 1D, direct, or the 2D block shared
// by the other three.
enum BlendNodeType : uint32_t
{
    kBlend1D = 0,
    kBlendSimpleDirectional2D = 1,
    kBlendFreeformDirectional2D = 2,
    kBlendFreeformCartesian2D = 3,
    kBlendDirect = 4,
};

// Marks an inner node; with any other clip index the node is treated as a leaf and its children
// are ignored.
constexpr uint32_t kNoClip = 0xFFFFFFFFu;
// As a direct child's parameter ID it skips the lookup, and that child gets the value 0.
constexpr uint32_t kNoParameter = 0xFFFFFFFFu;

struct float2
{
    float x = 0.0f;
    float y = 0.0f;

    static const char* GetTypeString() { return "float2"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

inline float Length(const float2& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// One threshold per child in ascending order, in the same order as the node's child indices.
struct Blend1DData
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_Thresholds;

    static const char* GetTypeString() { return "Blend1DData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildCount, m_Thresholds, "m_Thresholds");
    }
};

// The neighbours are child positions' indices, used as the second index of the pair arrays. Only
// these children can lower the weight of the list's owner.
struct MotionNeighborList
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_Neighbors;

    static const char* GetTypeString() { return "MotionNeighborList"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_Neighbors, "m_Neighbors");
    }
};

// Pair arrays hold count² entries, entry i + j · count for the pair (i, j).
struct Blend2DData
{
    // Evaluation takes this count for the other arrays as well: it is the stride of the pair
    // arrays and the number of magnitudes and neighbour lists read, so the counts below must agree
    // with it.
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<float2> m_ChildPositions;
    // Compared with the length of the blend value, and read by the freeform directional kind only.
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudes;
    // The meaning depends on the node kind: the cartesian blend uses both parts as a direction in
    // the plane, the directional one uses x as an angle and y as a magnitude difference.
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<float2> m_ChildPairVectors;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvs;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborLists;

    static const char* GetTypeString() { return "Blend2DData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the order in which the fields are transferred, so it has to
        // stay in step with the stored data.
        TransferBlobArray(transfer, m_ChildPositionCount, m_ChildPositions, "m_ChildPositions");
        TransferBlobArray(transfer, m_ChildMagnitudeCount, m_ChildMagnitudes, "m_ChildMagnitudes");
        TransferBlobArray(transfer, m_ChildPairVectorCount, m_ChildPairVectors, "m_ChildPairVectors");
        TransferBlobArray(transfer, m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvs, "m_ChildPairAvgMagInvs");
        TransferBlobArray(transfer, m_ChildNeighborListCount, m_ChildNeighborLists, "m_ChildNeighborLists");
    }
};

struct BlendDirectData
{
    // IDs are matched to children by position; children beyond this count get weight 0.
    uint32_t m_ChildParameterCount = 0;
    OffsetPtr<uint32_t> m_ChildParameterIDs;
    bool m_NormalizeBlendValues = false;

    static const char* GetTypeString() { return "BlendDirectData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildParameterCount, m_ChildParameterIDs, "m_ChildParameterIDs");
        transfer.Transfer(m_NormalizeBlendValues, "m_NormalizeBlendValues");
        // The single-byte flag before this would otherwise leave the following data unaligned.
        transfer.Align();
    }
};

struct BlendNodeConstant
{
    uint32_t m_BlendType = kBlend1D;
    uint32_t m_BlendParameterID = kNoParameter;
    uint32_t m_BlendParameterYID = kNoParameter;
    // Must match the child count in the blend data: the weight functions write as many weights as
    // their data has children, while the tree pass clears and reads this many.
    uint32_t m_ChildCount = 0;
    // Indices into the tree's node array, each greater than the node's own because children come
    // later.
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1DData> m_Blend1D;
    OffsetPtr<Blend2DData> m_Blend2D;
    OffsetPtr<BlendDirectData> m_BlendDirect;
    uint32_t m_ClipIndex = kNoClip;
    // Multiplies the clip's length in the tree's duration, and its inverse becomes the leaf's time
    // scale.
    float m_DurationFactor = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "BlendNodeConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendParameterID, "m_BlendParameterID");
        transfer.Transfer(m_BlendParameterYID, "m_BlendParameterYID");
        TransferBlobArray(transfer, m_ChildCount, m_ChildIndices, "m_ChildIndices");
        transfer.Transfer(m_Blend1D, "m_Blend1D");
        transfer.Transfer(m_Blend2D, "m_Blend2D");
        transfer.Transfer(m_BlendDirect, "m_BlendDirect");
        transfer.Transfer(m_ClipIndex, "m_ClipIndex");
        transfer.Transfer(m_DurationFactor, "m_DurationFactor");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
};

struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendNodeConstant>> m_Nodes;

    static const char* GetTypeString() { return "BlendTreeConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_NodeCount, m_Nodes, "m_Nodes");
    }

    // Neither the index nor the stored pointer is checked, so the index must be below the node
    // count and the slot must be filled.
    const BlendNodeConstant& Node(uint32_t index) const { return *m_Nodes.Get()[index]; }
};
}
