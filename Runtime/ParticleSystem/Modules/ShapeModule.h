// Where new particles start and which way they leave: a primitive shape (sphere, hemisphere,
// cone, box, circle, edge) or a mesh. Held inline by the system and enabled from the start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/XorShift128.h"

class Matrix4x4f;
class ParticleArrays;
struct PlaybackState;
struct Vector3f;

enum ParticleShapeType : int32_t
{
    kParticleShapeSphere = 0,
    kParticleShapeSphereShell = 1,
    kParticleShapeHemiSphere = 2,
    kParticleShapeHemiSphereShell = 3,
    kParticleShapeCone = 4,
    kParticleShapeBox = 5,
    kParticleShapeMesh = 6,
    kParticleShapeConeShell = 7,
    kParticleShapeConeVolume = 8,
    kParticleShapeConeVolumeShell = 9,
    kParticleShapeCircle = 10,
    kParticleShapeCircleEdge = 11,
    kParticleShapeSingleSidedEdge = 12,
    kParticleShapeMeshRenderer = 13,
    kParticleShapeSkinnedMeshRenderer = 14,
};

// Names of the referenced classes, which live in modules this one does not link against.
struct ShapeMeshReference
{
    static constexpr const char* kClassName = "Mesh";
};
struct ShapeMeshRendererReference
{
    static constexpr const char* kClassName = "MeshRenderer";
};
struct ShapeSkinnedMeshRendererReference
{
    static constexpr const char* kClassName = "SkinnedMeshRenderer";
};

class ShapeModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ShapeModule"; }
    static constexpr int32_t kVersion = 2;

    ShapeModule();
    ShapeModule(const ShapeModule&) = default;
    // Reset to defaults: the stored fields except "enabled"; the generator stays.
    ShapeModule& operator=(const ShapeModule& other);

    void CheckConsistency();
    void Reseed(uint32_t seed) { m_Random.Seed(seed); }

    // Moves the particles [first, count) to a random point of the primitive shape and turns
    // their unit velocity into the shape's direction there, through the emission matrix and
    // the state's shape scale. Mesh codes and codes outside the known range place nothing.
    void PlaceParticles(const PlaybackState& state, ParticleArrays& particles, const Matrix4x4f& emission, size_t first,
                        bool setRotationAxis);

    // Version 2; data of version 1 had no random-direction flag, which a cone implied.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_Type, "type");
        transfer.Transfer(m_Radius, "radius");
        transfer.Transfer(m_Angle, "angle");
        transfer.Transfer(m_Length, "length");
        transfer.Transfer(m_BoxX, "boxX");
        transfer.Transfer(m_BoxY, "boxY");
        transfer.Transfer(m_BoxZ, "boxZ");
        transfer.Transfer(m_Arc, "arc");
        transfer.Transfer(m_PlacementMode, "placementMode");
        TransferParticleModuleReference<ShapeMeshReference>(transfer, m_Mesh, "m_Mesh");
        TransferParticleModuleReference<ShapeMeshRendererReference>(transfer, m_MeshRenderer, "m_MeshRenderer");
        TransferParticleModuleReference<ShapeSkinnedMeshRendererReference>(transfer, m_SkinnedMeshRenderer, "m_SkinnedMeshRenderer");
        transfer.Transfer(m_MeshMaterialIndex, "m_MeshMaterialIndex");
        transfer.Transfer(m_MeshNormalOffset, "m_MeshNormalOffset");
        transfer.Transfer(m_UseMeshMaterialIndex, "m_UseMeshMaterialIndex");
        transfer.Transfer(m_UseMeshColors, "m_UseMeshColors");
        transfer.Transfer(m_RandomDirection, "randomDirection");
        transfer.Align();
        if (transfer.IsReading() && transfer.IsVersionSmallerOrEqual(1) && m_Type == kParticleShapeCone)
            m_RandomDirection = true;
    }

    int32_t m_Type;
    float m_Radius;
    float m_Angle;
    float m_Length;
    float m_BoxX;
    float m_BoxY;
    float m_BoxZ;
    float m_Arc;
    int32_t m_PlacementMode;
    PPtr<Object> m_Mesh;
    PPtr<Object> m_MeshRenderer;
    PPtr<Object> m_SkinnedMeshRenderer;
    int32_t m_MeshMaterialIndex;
    float m_MeshNormalOffset;
private:
    // Adds the point to the particle's position and sets its velocity along the direction
    // (or a random one) at the speed the particle had.
    void PlaceParticle(const PlaybackState& state, ParticleArrays& particles, const Matrix4x4f& emission, size_t i,
                       Vector3f p, Vector3f d, bool randomDirection, bool setRotationAxis);

public:
    XorShift128 m_Random;
    bool m_RandomDirection;
    bool m_UseMeshMaterialIndex;
    bool m_UseMeshColors;
};
