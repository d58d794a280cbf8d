// Systems and probe sets as the kit solves them. A system lights its input points with the sent
// lights (N.L, the falloff table, spot cones), each light hidden by the system's own points, then
// bounces that light between its points (EnlightenTransport.h): a point sends out its emission
// plus bounce scale x albedo x the light it gets, and gathers what the points it sees send plus
// the mean of its environment times its sky view. Two bounces run from scratch in each solve.
// What a point gathers is its indirect light (the lights' own light is drawn by the renderer), kept
// per output texel of the solution space until the transfer writes it to the output textures. A probe set writes nine SH coefficients per colour
// channel per probe (premultiplied by the basis constants) at the host's address.
#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/GIKit/EnlightenLights.h"
#include "Platform/GIKit/EnlightenTextures.h"
#include "Platform/GIKit/EnlightenTransport.h"
#include "Platform/GIKit/GeoTypes.h"

namespace Enlighten
{
struct InputWorkspace;
struct InputPoint;
struct RadSystemCore;
struct RadProbeSetCore;
struct AlbedoBuffer;
struct EmissiveBuffer;

// What a system bounces and emits.
struct SystemAlbedoData
{
    void* reserved0 = nullptr;
    void* reserved1 = nullptr;
    const AlbedoBuffer* albedoBuffer = nullptr;
    const EmissiveBuffer* emissiveBuffer = nullptr;
    void* reserved2 = nullptr;
    int32_t valid = 0;
};

// What one update solves with.
struct SolveInputs
{
    const LightRecord* lights = nullptr;
    uint32_t lightCount = 0;
    float indirectOutputScale = 1.0f;
    float bounceScale = 1.0f;
    bool linearOutput = false;
    // The environment means by GUID.
    const Geo::GeoGuid* environmentGuids = nullptr;
    const float* environmentMeans = nullptr;
    uint32_t environmentCount = 0;

    // The mean radiance of the environment (zero when not known).
    void FindEnvironment(const Geo::GeoGuid& guid, float rgb[3]) const;
};

class ISystemSolutionSpace
{
public:
    virtual ~ISystemSolutionSpace() = default;
    virtual bool IsOutputWaiting() const = 0;
    // Writes the waiting output to the output textures (a null memory address is skipped).
    virtual void TransferOutput() = 0;
};

class SystemSolutionSpace final : public ISystemSolutionSpace
{
public:
    // Owns the outputs it is given (released with it).
    SystemSolutionSpace(const RadSystemCore* core, IGpuTexture* const* outputs, int32_t width, int32_t height, bool linearOutput);
    ~SystemSolutionSpace() override;
    bool IsOutputWaiting() const override { return m_Waiting; }
    void TransferOutput() override;

    const RadSystemCore* GetCore() const { return m_Core; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    // Four floats per texel: irradiance and, beside it, the direction (three floats and its share).
    float* GetIrradiance() { return m_Irradiance; }
    float* GetDirection() { return m_Direction; }
    bool IsUsable() const { return m_Irradiance != nullptr && m_Direction != nullptr; }
    void SetWaiting() { m_Waiting = true; }

private:
    const RadSystemCore* m_Core;
    IGpuTexture* m_Outputs[kOutputSlotCount] = {};
    int32_t m_Width;
    int32_t m_Height;
    bool m_LinearOutput;
    float* m_Irradiance = nullptr;
    float* m_Direction = nullptr;
    bool m_Waiting = false;
};

class BaseSystem
{
public:
    enum : uint32_t
    {
        kUpdateEnvironmentChanged = 2,
    };

    BaseSystem(const InputWorkspace* workspace, int32_t flags);
    virtual ~BaseSystem();
    BaseSystem(const BaseSystem&) = delete;
    BaseSystem& operator=(const BaseSystem&) = delete;

    // Hands finished output to the output textures: the first solution space's transfer.
    virtual void UpdateOutput();
    virtual void SetAlbedoData(const SystemAlbedoData& data);

    Geo::GeoGuid GetGuid() const { return m_Guid; }
    const InputWorkspace* GetInputWorkspace() const { return m_Workspace; }
    // One space is used; the system takes ownership.
    bool SetSolutionSpaces(ISystemSolutionSpace* const* spaces, int32_t count);
    ISystemSolutionSpace* const* GetSolutionSpaces() const { return m_Spaces; }
    int32_t GetSolutionSpaceCount() const { return m_SpaceCount; }
    int32_t GetActiveSolutionSpaceIndex() const { return m_ActiveSpace; }
    // Forgets the spaces (released elsewhere).
    void DetachSolutionSpace(const ISystemSolutionSpace* space);

    void SetEnvironmentGuid(const Geo::GeoGuid& guid);
    Geo::GeoGuid GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    uint32_t GetUpdateFlags() const { return m_UpdateFlags; }
    void MarkDirty() { m_UpdateFlags |= 1u; }
    bool IsDirty() const { return m_UpdateFlags != 0 || m_UpdateCounter != 0; }
    void SetUpdateCounter(int32_t counter) { m_UpdateCounter = counter; }
    const SystemAlbedoData& GetAlbedoData() const { return m_AlbedoData; }

    // The light every input point got in the last solve, direct and bounced (three floats each).
    const float* GetInputLighting() const { return m_InputLighting.Data(); }
    uint32_t GetInputPointCount() const { return uint32_t(m_InputLighting.Size() / 3); }

    // Solves into the active solution space (worker threads; one system per thread at a time).
    void Solve(const SolveInputs& inputs);

private:
    enum : int32_t
    {
        kBounceCount = 2,
    };
    void GatherDirect(const SolveInputs& inputs, const InputPoint* points, uint32_t count, float* direct) const;

    Geo::GeoGuid m_Guid;
    const InputWorkspace* m_Workspace;
    ISystemSolutionSpace* m_Spaces[1] = {};
    int32_t m_SpaceCount = 0;
    int32_t m_ActiveSpace = 0;
    Geo::GeoGuid m_EnvironmentGuid;
    uint32_t m_UpdateFlags = 1;
    int32_t m_UpdateCounter = 0;
    SystemAlbedoData m_AlbedoData;
    Geo::GeoArray<float> m_InputLighting;
    // Built in the first solve (worker thread) from the workspace's points.
    PointTransport m_Transport;
};

class CpuSystem : public BaseSystem
{
public:
    CpuSystem(const InputWorkspace* workspace, int32_t flags) : BaseSystem(workspace, flags) {}
};

class BaseProbeSet
{
public:
    // positions: four floats per probe (not owned); output: count x 27 floats (not owned; null skips).
    BaseProbeSet(const RadProbeSetCore* core, const float* positions, uint32_t count, int32_t coefficientsPerChannel, float* output);
    virtual ~BaseProbeSet() = default;
    BaseProbeSet(const BaseProbeSet&) = delete;
    BaseProbeSet& operator=(const BaseProbeSet&) = delete;
    virtual void Release();

    Geo::GeoGuid GetGuid() const { return m_Guid; }
    void SetEnvironmentGuid(const Geo::GeoGuid& guid) { m_EnvironmentGuid = guid; }
    Geo::GeoGuid GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    void MarkDirty() { m_Dirty = true; }
    bool IsDirty() const { return m_Dirty || m_UpdateCounter != 0; }
    void SetUpdateCounter(int32_t counter) { m_UpdateCounter = counter; }
    // Whether a solve wrote new values since the last question; clears the flag.
    bool GetAndClearOutputChanged() { return m_OutputChanged.exchange(false, std::memory_order_acq_rel); }

    void Solve(const SolveInputs& inputs);

private:
    Geo::GeoGuid m_Guid;
    const float* m_Positions;
    uint32_t m_Count;
    float* m_Output;
    Geo::GeoGuid m_EnvironmentGuid;
    bool m_Dirty = true;
    int32_t m_UpdateCounter = 0;
    std::atomic<bool> m_OutputChanged{false};
};
} // namespace Enlighten
