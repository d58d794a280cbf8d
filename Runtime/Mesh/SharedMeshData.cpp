/*
 * Builds the record empty under a label, or as a member-by-member copy.
 */
#include "Runtime/Mesh/SharedMeshData.h"

SharedMeshData::SharedMeshData(MemoryLabel label)
    : m_BindPose(label), m_Skin(label), m_TwoBoneWeights(label), m_OneBoneIndices(label)
{
}

// The base is default-constructed, so the copy starts its own reference count instead of taking
// over the source's.
SharedMeshData::SharedMeshData(const SharedMeshData& other)
    : ThreadSharedObject(), m_VertexData(other.m_VertexData), m_IndexBuffer(other.m_IndexBuffer),
      m_SubMeshes(other.m_SubMeshes), m_BindPose(other.m_BindPose), m_Skin(other.m_Skin),
      m_TwoBoneWeights(other.m_TwoBoneWeights), m_OneBoneIndices(other.m_OneBoneIndices)
{
}
