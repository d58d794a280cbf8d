// The ears of the scene: while enabled and active it sits at the front of the audio manager's
// listener list, and the first listener of that list hands its position, velocity and axes to the
// sound layer and its world-to-local matrix to the sources.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class AudioListener : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour, 81)
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    // Only the behaviour's fields are stored.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Update3D();
    // Moves the script filter DSPs of the game object onto the manager's "FX_IgnoreVol" group.
    void ApplyFilters();
    void ReleaseFilterDSPs();

    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    const Matrix4x4f& GetWorldToLocal() const { return m_WorldToLocal; }
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

    ListNode<AudioListener> m_ManagerNode{this};

private:
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    Vector3f m_Velocity{0.0f, 0.0f, 0.0f};
    int32_t m_VelocityUpdateMode = 0;
    Matrix4x4f m_WorldToLocal;
};
