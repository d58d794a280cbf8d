// The base of the legacy emitters (ClassID 88, abstract): owns the game object's particle array,
// decides each step how many particles to create and with which base velocity, and hands the
// array to the animator on the same object. Emitters of active objects are listed for the frame
// update. The shape particles are born in is the subclass's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRecords.h"
#include "Runtime/Utilities/dynamic_array.h"

class Transform;

class ParticleEmitter : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(ParticleEmitter, Vorna::Component, 88)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr size_t kMaxParticles = 16250;

    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    // Initialises the records from firstNew to the end and widens the frame bounds by each.
    virtual void InitializeNewParticles(dynamic_array<EmittedParticle>& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation,
                                        size_t firstNew) = 0;

    // One step: emission, the animator, nothing while inactive or disabled.
    void UpdateEmitter(float dt);
    void EmitForFrame(float dt);
    void SpawnParticles(size_t count, float inverseStep);
    void ComputeSpawnFrame(Vector3f& baseVelocity, Matrix3x3f& rotation, float inverseStep);
    void ResetEmitterPositions();
    void ClearParticles();
    void SyncListMembership(bool listed);
    bool IsListed() const { return m_ListNode.IsInList(); }
    // The life of a new particle (one draw), with the frame time and 0.001 s on its energy.
    void InitializeEnergy(ParticleRandom& random, EmittedParticle& particle, float frameTime) const;

    // The capacity one step reserves for the current settings.
    size_t ComputeReserveCount() const;

    dynamic_array<EmittedParticle>& GetParticles() { return m_Particles; }
    const dynamic_array<EmittedParticle>& GetParticles() const { return m_Particles; }
    ParticleFrameInfo& GetFrameInfo() { return m_FrameInfo; }
    const ParticleFrameInfo& GetFrameInfo() const { return m_FrameInfo; }
    float GetEmissionRemainder() const { return m_EmissionRemainder; }
    const Vector3f& GetCurrentEmitterPosition() const { return m_CurrentPosition; }
    const Vector3f& GetPreviousEmitterPosition() const { return m_PreviousPosition; }
    ListNode<ParticleEmitter>& GetListNode() { return m_ListNode; }

    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_OneShot = false;
    bool m_UseWorldSpace = true;
    bool m_RndRotation = false;
    float m_MinSize = 0.1f;
    float m_MaxSize = 0.1f;
    float m_MinEnergy = 3.0f;
    float m_MaxEnergy = 3.0f;
    float m_MinEmission = 50.0f;
    float m_MaxEmission = 50.0f;
    float m_EmitterVelocityScale = 0.05f;
    Vector3f m_WorldVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_LocalVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TangentVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RndVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    float m_AngularVelocity = 0.0f;
    float m_RndAngularVelocity = 0.0f;

protected:
    Transform* GetEmitterTransform() const;

    Vector3f m_CurrentPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_PreviousPosition = Vector3f(0.0f, 0.0f, 0.0f);

private:
    dynamic_array<EmittedParticle> m_Particles;
    ParticleFrameInfo m_FrameInfo = {};
    float m_EmissionRemainder = 0.0f;
    bool m_PositionsPending = true;
    ListNode<ParticleEmitter> m_ListNode;
};

// The delta time of the frame from the time manager (0 without one).
float LegacyParticleFrameDeltaTime();
