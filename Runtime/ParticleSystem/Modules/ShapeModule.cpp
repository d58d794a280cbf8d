#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include <algorithm>

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

ShapeModule::ShapeModule()
    : ParticleSystemModule(true),
      m_Type(kParticleShapeCone),
      m_Radius(1.0f),
      m_Angle(25.0f),
      m_Length(5.0f),
      m_BoxX(1.0f),
      m_BoxY(1.0f),
      m_BoxZ(1.0f),
      m_Arc(360.0f),
      m_PlacementMode(0),
      m_MeshMaterialIndex(0),
      m_MeshNormalOffset(0.0f),
      m_Random(0),
      m_RandomDirection(false),
      m_UseMeshMaterialIndex(false),
      m_UseMeshColors(true)
{
}

ShapeModule& ShapeModule::operator=(const ShapeModule& other)
{
    if (this == &other)
        return *this;
    m_Type = other.m_Type;
    m_Radius = other.m_Radius;
    m_Angle = other.m_Angle;
    m_Length = other.m_Length;
    m_BoxX = other.m_BoxX;
    m_BoxY = other.m_BoxY;
    m_BoxZ = other.m_BoxZ;
    m_Arc = other.m_Arc;
    m_PlacementMode = other.m_PlacementMode;
    m_Mesh = other.m_Mesh;
    m_MeshRenderer = other.m_MeshRenderer;
    m_SkinnedMeshRenderer = other.m_SkinnedMeshRenderer;
    m_MeshMaterialIndex = other.m_MeshMaterialIndex;
    m_MeshNormalOffset = other.m_MeshNormalOffset;
    m_RandomDirection = other.m_RandomDirection;
    m_UseMeshMaterialIndex = other.m_UseMeshMaterialIndex;
    m_UseMeshColors = other.m_UseMeshColors;
    return *this;
}

void ShapeModule::CheckConsistency()
{
    m_Type = std::clamp<int32_t>(m_Type, 0, kParticleShapeSkinnedMeshRenderer);
    m_PlacementMode = std::clamp<int32_t>(m_PlacementMode, 0, 2);
    m_Angle = ClampModuleValue(m_Angle, 0.0f, 90.0f);
    m_Radius = RaiseModuleValue(m_Radius, 0.01f);
    // Not above 0, or NaN, gives 0.
    for (float* size : {&m_Length, &m_BoxX, &m_BoxY, &m_BoxZ})
        *size = *size > 0.0f ? *size : 0.0f;
    m_Arc = ClampModuleValue(m_Arc, 0.0f, 360.0f);
}
