// The bulk data of a mesh, shared by reference with jobs and the render thread: vertex data,
// the 16-bit index buffer, sub-meshes, bind poses and skin. Nobody changes a record that
// another holder references: the mesh copies it first (Mesh::UnshareMeshData).
#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

struct SubMesh
{
    // Where the triangle-list copy of a strip or quad sub-mesh lies in the uploaded index
    // buffer (filled at upload, not stored).
    uint32_t triangleListFirstByte = 0;
    uint32_t triangleListIndexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;

    static const char* GetTypeString() { return "SubMesh"; }
    static constexpr int32_t kSerializedVersion = 2;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A weight of 0 marks an empty slot.
struct BoneInfluence
{
    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(BoneInfluence) == 32, "bone influences are stored as 32 bytes");

struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};
static_assert(sizeof(BoneInfluence2) == 16, "the two-bone form is 16 bytes per vertex");

class SharedMeshData : public ThreadSharedObject
{
public:
    SharedMeshData(MemoryLabel label);
    // A deep copy; each array keeps its source's label.
    SharedMeshData(const SharedMeshData& other);

    VertexData m_VertexData;
    dynamic_array<uint8_t> m_IndexBuffer{kMemVertexData};
    dynamic_array<SubMesh> m_SubMeshes{kMemGeometry};
    dynamic_array<Matrix4x4f> m_BindPose;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_TwoBoneWeights;
    dynamic_array<int32_t> m_OneBoneIndices;

    uint32_t GetIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
};
