// A skinned mesh simulated as cloth. The record belongs to a game object whose
// SkinnedMeshRenderer supplies the mesh and the frame: the mesh's welded vertices are the cloth's
// particles (in the renderer's scale-free root frame), each frame's skinned vertices become the
// motion constraints (within a particle's maximum distance) and separation constraints (outside
// its collision-sphere distance behind the surface), sphere and capsule colliders push the cloth
// as collision spheres and capsules, and the simulated positions (blended toward the skinned ones
// by the simulation weight) and their normals are written back into the renderer's vertices.
// The kit's cloth lives in the physics manager's cloth scene. No component makes records: engine
// code and tests make one for a game object and give it its parameters and colliders; a record
// whose game object is gone does nothing.
#pragma once

#include <cstdint>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace physx
{
class PxCloth;
class PxClothFabric;
class PxScene;
}
class CapsuleCollider;
class Mesh;
class SkinnedMeshRenderer;
class SphereCollider;
class Transform;

// A particle's limits: how far it may leave its skinned position, and how far behind the skinned
// surface the separation sphere reaches.
struct ClothConstrainCoefficients
{
    float maxDistance = 3.4028235e38f;
    float collisionSphereDistance = 3.4028235e38f;
};

struct ClothSphereColliderPair
{
    PPtr<SphereCollider> first;
    PPtr<SphereCollider> second;
};

class Cloth
{
public:
    explicit Cloth(GameObject& gameObject);
    ~Cloth();
    Cloth(const Cloth&) = delete;
    Cloth& operator=(const Cloth&) = delete;

    // Builds the kit's cloth from the renderer's mesh; logs why when it cannot.
    void Initialize();
    // The kit's cloth and fabric released, the renderer's binding cleared, no particles.
    void Release();
    void ApplyParameters();
    // The renderer's skinned vertices (positions, normals or null, at the stride; one per mesh
    // vertex) for this frame.
    void UpdateFromSkin(float* positions, float* normals, uint32_t stride);
    // The simulated state into the remembered vertex output.
    void ReadBack();
    void SetupCollision();
    void UpdateCollisionSpheres();

    // --- Parameters: out-of-range values log why and use the nearest allowed value ---
    void SetBendingStiffness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetStretchingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetUseTethers(bool value);
    bool GetUseTethers() const { return m_UseTethers; }
    void SetUseGravity(bool value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetDamping(float value);
    float GetDamping() const { return m_Damping; }
    void SetInertiaScale(float value);
    float GetInertiaScale() const { return m_InertiaScale; }
    void SetFriction(float value);
    float GetFriction() const { return m_Friction; }
    void SetCollisionMassScale(float value);
    float GetCollisionMassScale() const { return m_CollisionMassScale; }
    void SetUseContinuousCollision(bool value);
    bool GetUseContinuousCollision() const { return m_UseContinuousCollision; }
    void SetUseVirtualParticles(bool value);
    bool GetUseVirtualParticles() const { return m_UseVirtualParticles; }
    void SetSolverFrequency(float value);
    float GetSolverFrequency() const { return m_SolverFrequency; }
    void SetSleepThreshold(float value);
    float GetSleepThreshold() const { return m_SleepThreshold; }

    // 1 outputs the simulated positions; below 1 the output leans toward the skinned ones.
    void SetSimulationWeight(float weight) { m_SimulationWeight = weight; }
    float GetSimulationWeight() const { return m_SimulationWeight; }
    // The next update puts the particles back on the skinned vertices.
    void RequestReset() { m_ResetRequested = true; }

    // One per particle; kept while the mesh and its vertex count stay the same.
    void SetCoefficients(const dynamic_array<ClothConstrainCoefficients>& coefficients);
    const dynamic_array<ClothConstrainCoefficients>& GetCoefficients() const { return m_Coefficients; }
    // Take effect at the next initialisation (collision set-up).
    void SetSphereColliders(const dynamic_array<ClothSphereColliderPair>& pairs) { m_SphereColliders = pairs; }
    void SetCapsuleColliders(const dynamic_array<PPtr<CapsuleCollider>>& capsules) { m_CapsuleColliders = capsules; }

    // Null once the game object is gone.
    GameObject* GetGameObject() const { return m_GameObject; }
    physx::PxCloth* GetPxCloth() const { return m_Cloth; }
    uint32_t GetParticleCount() const { return m_ParticleCount; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    const dynamic_array<Vector3f>& GetVertices() const { return m_Vertices; }
    const dynamic_array<Vector3f>& GetNormals() const { return m_Normals; }
    const dynamic_array<uint16_t>& GetTriangles() const { return m_Triangles; }
    const dynamic_array<uint16_t>& GetRemap() const { return m_Remap; }
    const dynamic_array<Vector3f>& GetCollisionSpheres() const { return m_SphereCentres; }
    const dynamic_array<float>& GetCollisionSphereRadii() const { return m_SphereRadii; }
    uint32_t GetCapsuleCount() const { return uint32_t(m_Capsules.size() / 2); }
    bool HasFixedParticles() const { return m_HasFixedParticles; }
    const AABB& GetBounds() const { return m_Bounds; }

    // The kit's cloth scene is going away: every record lets go of its cloth without touching it
    // and builds it again at its next update.
    static void ForgetAllClothScenes();

private:
    SkinnedMeshRenderer* GetRenderer() const;
    Transform* GetRendererTransform() const;
    void UpdateBounds();
    void ApplyStretchStiffness();
    void ApplyTethers();

    PPtr<GameObject> m_GameObject;
    physx::PxCloth* m_Cloth = nullptr;
    physx::PxClothFabric* m_Fabric = nullptr;
    physx::PxScene* m_ClothScene = nullptr;
    PPtr<Mesh> m_Mesh;
    uint32_t m_ParticleCount = 0;
    uint32_t m_VertexCount = 0;
    dynamic_array<Vector3f> m_Vertices;
    dynamic_array<uint16_t> m_Triangles;
    dynamic_array<uint16_t> m_Remap;
    dynamic_array<Vector3f> m_Normals;
    dynamic_array<ClothConstrainCoefficients> m_Coefficients;
    bool m_HasFixedParticles = false;
    bool m_ResetRequested = false;
    // The cloth scene went away under the record.
    bool m_SceneLost = false;
    float m_SimulationWeight = 1.0f;
    dynamic_array<ClothSphereColliderPair> m_SphereColliders;
    dynamic_array<PPtr<CapsuleCollider>> m_CapsuleColliders;
    dynamic_array<int32_t> m_UniqueSpheres;
    // Pairs of sphere slots.
    dynamic_array<uint32_t> m_Capsules;
    dynamic_array<Vector3f> m_SphereCentres;
    dynamic_array<float> m_SphereRadii;
    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    AABB m_Bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    float* m_OutputPositions = nullptr;
    float* m_OutputNormals = nullptr;
    uint32_t m_OutputStride = 0;

    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    bool m_UseTethers = true;
    bool m_UseGravity = true;
    float m_Damping = 0.0f;
    float m_InertiaScale = 1.0f;
    float m_Friction = 0.5f;
    float m_CollisionMassScale = 0.0f;
    bool m_UseContinuousCollision = false;
    bool m_UseVirtualParticles = false;
    float m_SolverFrequency = 120.0f;
    float m_SleepThreshold = 0.1f;

    ListNode<Cloth> m_LiveNode{this};
};

// Each particle's normal: the sum of its triangles' (b - a) x (c - a), normalised; one of length
// 1e-5 or less is zero.
void ComputeClothNormals(const Vector3f* vertices, uint32_t count, const uint16_t* triangles, uint32_t indexCount, Vector3f* normals);
