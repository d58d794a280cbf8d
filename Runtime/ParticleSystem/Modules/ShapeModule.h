// Where new particles start and which way they leave: a primitive shape (sphere, hemisphere,
// cone, box, circle, edge) or a mesh. Held inline by the system and enabled from the start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/ListNode.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/ParticleSystem/Modules/ShapeMeshSampling.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/XorShift128.h"

class Matrix4x4f;
class Mesh;
class ParticleArrays;
class SharedMeshData;
class Transform;
struct PlaybackState;
struct SkinMeshInfo;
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

// What a shape keeps of the mesh it emits from. A copy starts empty: the user link and the
// retained data belong to one module.
struct ShapeMeshState
{
    ShapeMeshState() = default;
    ShapeMeshState(const ShapeMeshState&) {}
    ShapeMeshState& operator=(const ShapeMeshState&) { return *this; }
    ~ShapeMeshState();

    float totalArea = 0.0f;
    Mesh* mesh = nullptr;
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Retained for one update: from before the job to after it.
    SharedMeshData* retained = nullptr;
    SkinMeshInfo* skin = nullptr;
    dynamic_array<MeshTriangleRecord> triangles;
    // Links the owning system into the mesh's users.
    ListNode<Object> link;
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

    // Moves the particles [first, count) to a random point of the shape and turns their unit
    // velocity into the shape's direction there, through the emission matrix and the state's
    // shape scale. A mesh code places nothing without retained data and triangles; codes outside
    // the known range place nothing.
    void PlaceParticles(const PlaybackState& state, ParticleArrays& particles, const Matrix4x4f& emission, size_t first,
                        bool setRotationAxis);

    // --- The mesh codes (6, 13, 14); main thread, while no job of the system runs ---
    bool IsMeshShape() const;
    // Finds the mesh and bounds for the type, joins the mesh's users as owner, clamps the
    // material index and rebuilds the triangle table.
    void ResolveMesh(Object& owner);
    void BuildTriangleTable();
    void ForgetMesh() { m_MeshState.mesh = nullptr; }
    void UnregisterFromMesh() { m_MeshState.link.RemoveFromList(); }
    // Retains the mesh's data (and a skinned renderer's skin record, into the system's space)
    // for the coming update.
    void AcquireMeshData(Object& owner, const Matrix4x4f& worldToLocal);
    void ReleaseMeshData();
    // The transform a mesh-renderer shape emits from, or null for the system's own.
    Transform* GetRendererTransform() const;
    const ShapeMeshState& GetMeshState() const { return m_MeshState; }
    // Replaces the box by what the shape's particles reach when they travel between d0 and d1
    // (the shortest and longest distances) from the shape scaled by shapeScale.
    void CalculateBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& shapeScale, float d0, float d1) const;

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
    // The renderer reference of a code 13 or 14 shape when it resolves.
    Object* ResolveRenderer() const;
    void PlaceOnMesh(const PlaybackState& state, ParticleArrays& particles, const Matrix4x4f& emission, size_t first, bool setRotationAxis);
    // Adds the point to the particle's position and sets its velocity along the direction
    // (or a random one) at the speed the particle had.
    void PlaceParticle(const PlaybackState& state, ParticleArrays& particles, const Matrix4x4f& emission, size_t i,
                       Vector3f p, Vector3f d, bool randomDirection, bool setRotationAxis);

public:
    XorShift128 m_Random;
    bool m_RandomDirection;
    bool m_UseMeshMaterialIndex;
    bool m_UseMeshColors;

private:
    ShapeMeshState m_MeshState;
};
