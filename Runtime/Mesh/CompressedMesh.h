// The compressed stored form of a mesh's vertices, indices and skin: positions, texture
// coordinates, normal and tangent (x, y) pairs with their signs and colours quantised by the
// compression level, the skin as weights in 1/31 steps with their bone indices, and the
// indices as packed integers. Decoding checks every count against the others and against the
// bytes stored before it allocates or changes anything, so a damaged or hostile record is
// refused whole.
#pragma once

#include <cstdint>

#include "Runtime/Math/PackedBitVector.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;

struct CompressedMesh
{
    // Fills the record from the mesh with the bit sizes of the level (1 to 3; higher levels
    // use level 3's).
    void Compress(const Mesh& mesh, int32_t level);
    // Replaces the mesh's vertices, indices and skin; false (logged as "Corrupt compressed
    // mesh", the mesh unchanged) for a record whose parts do not fit together.
    bool Decompress(Mesh& mesh) const;

    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedFloatVector m_FloatColors;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    uint32_t m_UVInfo = 0;

    bool IsEmpty() const { return m_Vertices.m_NumItems == 0 && m_Triangles.m_NumItems == 0; }

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_FloatColors, "m_FloatColors");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_UVInfo, "m_UVInfo");
    }
};
