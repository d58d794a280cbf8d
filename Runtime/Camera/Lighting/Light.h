// The component that puts a directional, spot, point or area light into the scene. Its
// parameters live in a SharedLightData record that culling and render jobs hold while a frame
// is built; every change first moves the light to a private copy when the record is shared.
// While enabled and active the light is a member of the light manager's list and keeps its
// flare registered with the flare manager, and its halo with the halo manager when it asks for one.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Core/Behaviour.h"

// The stored flare reference's class: lens-flare assets (ClassID 121), which this system does
// not register, so a flare reference never resolves.
struct FlareReference
{
    static constexpr int32_t kClassID = 121;
    static constexpr const char* kClassName = "Flare";
};

class Light : public Behaviour
{
    DECLARE_OBJECT_CLASS(Light, Behaviour, 108)
public:
    static constexpr int32_t kSerializedVersion = 7;

    // The light manager's list links (both null when not a member).
    struct ManagerNode
    {
        ManagerNode* previous = nullptr;
        ManagerNode* next = nullptr;
        Light* light = nullptr;
    };

    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The current record, for reading; hand it on with AddRef.
    const SharedLightData& GetLightData() const { return *m_LightData; }
    // The record, made private first when anyone else holds it.
    SharedLightData& GetWritableLightData();
    // The derived values, halo and flare after a parameter change.
    void RefreshLightData();

    void SetColor(const ColorRGBAf& color);
    // Clamped to 0..8.
    void SetIntensity(float intensity);
    // Clamped to 0..1 (the scripts' setter).
    void SetShadowStrength(float strength);
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    int32_t GetFlareInstanceID() const { return m_Flare.GetInstanceID(); }
    void SetFlareInstanceID(int32_t instanceID) { m_Flare.SetInstanceID(instanceID); }
    // 0 while the light has no halo entry.
    uint32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }

    // Registers, moves or removes the light's flare entry.
    void UpdateFlare();
    // The same for its halo entry, by the halo option.
    void UpdateHalo();

    ManagerNode& GetManagerNode() { return m_ManagerNode; }
    bool IsInLightManager() const { return m_ManagerNode.next != nullptr; }

private:
    static void InitializeClass();
    static void CleanupClass();
    friend void LightTransformChangedThunk(Object& receiver, int32_t, struct MessageData&);
    void OnTransformChanged();
    // Enabled, with an active game object.
    bool IsLit() const;
    // Gives this light's flare back to the flare manager.
    void ReleaseFlare();
    void ReleaseHalo();
    void UpdateMatricesFromTransform();

    ManagerNode m_ManagerNode;
    SharedLightData* m_LightData;
    PPtr<FlareReference> m_Flare;
    float m_BounceIntensity = 1.0f;
    uint32_t m_HaloHandle = 0;
    int32_t m_FlareHandle = -1;
};
