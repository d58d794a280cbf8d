// A material whose textures are generated at run time from a procedural package and a set of
// named inputs. It never renders itself: it decides when its output textures must be made again
// and hands snapshots of its runtime record to the substance system, which links and renders
// them on its own thread and hands them back (ApplyRenderResult). Clones share their textures
// until their first regeneration request.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include "Runtime/Shaders/Material.h"

class ProceduralTexture;
class SubstanceArchive;
struct ProceduralHandle;

class ProceduralMaterial : public Material
{
    DECLARE_OBJECT_CLASS(ProceduralMaterial, Material, 185)
public:
    static constexpr int32_t kDefaultAnimationUpdateRate = 42;

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeProceduralMaterialClass();
    static void CleanupProceduralMaterialClass();

    // Releases the linked data and leaves the animated list.
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // A runtime material with the defaults: instance ID, reset, awake with the mode.
    static ProceduralMaterial* Create(AwakeFromLoadMode mode, MemoryLabel label);
    // The procedural part of a per-renderer copy (the material's instancing calls it for 185).
    static Material* CloneMaterial(Material& source);
    // Every loaded procedural material releases (unload) and regenerates or re-uploads (load) its
    // textures, waiting for the substance system before and after (texture-quality changes).
    static void ReloadAll(bool unload, bool load);

    // --- Inputs ---
    // The first input with that name, else the first with that label (exact), else null.
    SubstanceInput* FindInput(const char* name);
    // Nothing when the inputs cannot be set, no input matches or the material failed.
    void SetInputValueByName(const char* name, const float value[4], int32_t textureID);
    void SetInputValue(SubstanceInput& input, const float value[4], int32_t textureID);
    // False (with its warning) for a 'BakeAndDiscard' material while the world plays.
    bool CheckInputsSettable() const;
    // The substance system's per-frame "$time" update (seconds).
    void UpdateAnimation(float time);

    // --- Generation ---
    void QueueRegeneration();
    // False when frozen: engine callers get the error logged, script callers a managed
    // InvalidOperationException with the same text.
    bool CheckNotFrozen(const char* operation) const;
    void CheckNotFrozenOrRaise(const char* operation) const;
    void ReleaseLinkedData();
    ProceduralHandle* GetSubstanceHandle() const;
    // A finished render (main thread): inputs set meanwhile keep their values.
    void ApplyRenderResult(const ProceduralMaterialData& snapshot);

    // --- Runtime record ---
    void BuildRuntimeData();
    void ResolveAlphaSources();
    void DetachClonedTextures();

    ProceduralMaterialData& GetRuntimeData() { return m_Data; }
    const ProceduralMaterialData& GetRuntimeData() const { return m_Data; }
    const std::vector<PPtr<ProceduralTexture>>& GetTextures() const { return m_Textures; }
    std::vector<PPtr<ProceduralTexture>>& GetTextures() { return m_Textures; }
    std::vector<SubstanceInput>& GetInputs() { return m_Data.inputs; }
    uint32_t GetFlags() const { return m_Data.flags; }
    void SetFlags(uint32_t flags) { m_Data.flags = flags; }
    bool IsReadable() const { return (m_Data.flags & kProceduralReadable) != 0; }
    int32_t GetLoadingBehavior() const { return m_Data.loadingBehavior; }
    void SetLoadingBehavior(int32_t behavior) { m_Data.loadingBehavior = behavior; }
    int32_t GetSubstancePackageID() const { return m_SubstancePackage.GetInstanceID(); }
    void SetSubstancePackage(SubstanceArchive* archive);
    const core::string& GetPrototypeName() const { return m_Data.prototypeName; }
    void SetPrototypeName(const core::string& name) { m_Data.prototypeName = name; }
    const Hash128& GetContentHash() const { return m_Data.hash; }
    void SetContentHash(const Hash128& hash) { m_Data.hash = hash; }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int32_t milliseconds) { m_AnimationUpdateRate = milliseconds; }
    float GetLastAnimationTime() const { return m_LastAnimationTime; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }

    // Generation requests in flight (the substance system lowers it).
    int32_t GetPendingGenerations() const { return m_PendingGenerations; }
    void AddPendingGeneration() { ++m_PendingGenerations; }
    void RemovePendingGeneration() { --m_PendingGenerations; }

private:
    // The read fix-ups that follow m_Flags, m_LoadingBehavior and the inputs.
    void FixUpAfterRead();
    // Every input is pushed again and every output regenerated.
    void MarkEverythingForRegeneration();
    // The archive's package data into the record; false when the archive is gone.
    bool TakePackageData();
    template<class TransferFunction>
    void TransferInputs(TransferFunction& transfer);
    static void InitializeProceduralMaterialTransfer();
    static void CleanupProceduralMaterialTransfer();

    int32_t m_PendingGenerations = 0;
    PPtr<SubstanceArchive> m_SubstancePackage;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    ProceduralMaterialData m_Data;
    int32_t m_AnimationUpdateRate = kDefaultAnimationUpdateRate;
    float m_LastAnimationTime = 0.0f;
};
