/*
 * Solves indirect light for systems of surface points and direct light for probes, and encodes the
 * system results into textures. BaseSystem::Solve gathers direct light, bounces it between points
 * over the transport links, writes floats into its solution space and marks that as waiting; a
 * later UpdateOutput makes the space encode them into its textures. BaseProbeSet::Solve writes
 * spherical harmonics straight into the caller's array and raises a flag. Both take lights and
 * environment colours from the same SolveInputs.
 */
#include "Platform/GIKit/EnlightenSystem.h"

#include <cmath>
#include <cstring>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/EnlightenMaterials.h"

namespace Enlighten
{
namespace
{
constexpr float kRGBMRange = 5.0f;
constexpr float kGamma = 2.2f;

// Clamps before converting, as a float outside the byte's range has no defined conversion. NaN
// ends up as 0.
uint8_t ToByte(float value)
{
    const float scaled = std::round(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f);
    return uint8_t(scaled);
}

// Decoded by the host as rgb x (range x a)^2.2 to linear light (linear output), or as
// rgb x range x a to the light's gamma-space value (gamma output).
void EncodeRGBM(const float* value, bool linear, uint8_t* out)
{
    float target[3];
    for (int32_t c = 0; c < 3; ++c)
    {
        const float v = std::fmax(value[c], 0.0f);
        target[c] = linear ? v : std::pow(v, 1.0f / kGamma);
    }
    const float peak = std::fmax(std::fmax(target[0], target[1]), target[2]);
    // In linear mode the host raises range x alpha to 2.2, so the peak takes the inverse power
    // here. The cap at 1 means that brighter light clips per channel in ToByte, which can shift
    // its hue.
    const float multiplier = std::fmin((linear ? std::pow(peak, 1.0f / kGamma) : peak) / kRGBMRange, 1.0f);
    // Rounding up keeps the decoded multiplier at or above the peak, so the channel ratios stay
    // within 1. The small bias stops float noise from adding a step: a linear value of (1, 0.5, 0)
    // gives 0.2 x 255 = 51, not 52, the multiplier decodes to 1 and the bytes are 255, 128, 0.
    const int32_t alpha = int32_t(std::ceil(multiplier * 255.0f - 1e-4f));
    // Black leaves here, before the division by a multiplier of zero.
    if (alpha <= 0)
    {
        std::memset(out, 0, 4);
        return;
    }
    const float scaled = kRGBMRange * float(alpha) / 255.0f;
    const float decodedMultiplier = linear ? std::pow(scaled, kGamma) : scaled;
    for (int32_t c = 0; c < 3; ++c)
        out[c] = ToByte(target[c] / decodedMultiplier);
    out[3] = uint8_t(alpha);
}

// Rec. 709 weights for linear RGB. They add up to 1, so grey keeps its value.
float Luminance(const float rgb[3])
{
    return 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
}

// Calls write(texel, out) for each texel. The texel index counts without padding, to match the
// float arrays, while the address steps by the texture's row pitch, which may be wider. A missing
// texture, updater or memory skips the output without an error.
template<class Write>
void WriteOutput(IGpuTexture* texture, int32_t width, int32_t height, const Write& write)
{
    IGpuTextureUpdater* updater = texture != nullptr ? texture->GetUpdater() : nullptr;
    if (updater == nullptr)
        return;
    uint8_t* memory = static_cast<uint8_t*>(updater->GetMemory());
    const int32_t pitch = updater->GetRowPitch();
    if (memory == nullptr || pitch < width * 4)
        return;
    // The calls are paired, update around lock, and the texels are written inside both.
    updater->OnBeginUpdate();
    updater->OnLock();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            write(size_t(y) * size_t(width) + size_t(x), memory + size_t(y) * size_t(pitch) + size_t(x) * 4);
    updater->OnUnlock();
    updater->OnEndUpdate();
}
} // namespace

void SolveInputs::FindEnvironment(const Geo::GeoGuid& guid, float rgb[3]) const
{
    // An unknown GUID gives black. With duplicates the first entry wins.
    rgb[0] = rgb[1] = rgb[2] = 0.0f;
    for (uint32_t i = 0; i < environmentCount; ++i)
        if (environmentGuids[i] == guid)
        {
            std::memcpy(rgb, environmentMeans + size_t(i) * 3, 3 * sizeof(float));
            return;
        }
}

// Takes over the output textures, which the destructor releases; the core is merely referred to.
// Each buffer has four floats per texel and starts at zero. A failed allocation leaves a null
// pointer, so Solve asks IsUsable before writing.
SystemSolutionSpace::SystemSolutionSpace(const RadSystemCore* core, IGpuTexture* const* outputs, int32_t width, int32_t height,
                                         bool linearOutput)
    : m_Core(core), m_Width(width), m_Height(height), m_LinearOutput(linearOutput)
{
    for (int32_t i = 0; i < kOutputSlotCount; ++i)
        m_Outputs[i] = outputs != nullptr ? outputs[i] : nullptr;
    const size_t bytes = size_t(width) * size_t(height) * 4 * sizeof(float);
    m_Irradiance = static_cast<float*>(GEO_ALIGNED_MALLOC(bytes, 16, "SystemSolutionSpace irradiance"));
    m_Direction = static_cast<float*>(GEO_ALIGNED_MALLOC(bytes, 16, "SystemSolutionSpace direction"));
    if (m_Irradiance != nullptr)
        std::memset(m_Irradiance, 0, bytes);
    if (m_Direction != nullptr)
        std::memset(m_Direction, 0, bytes);
}

SystemSolutionSpace::~SystemSolutionSpace()
{
    for (IGpuTexture* output : m_Outputs)
        if (output != nullptr)
            output->Release();
    GEO_ALIGNED_FREE(m_Irradiance, "SystemSolutionSpace irradiance");
    GEO_ALIGNED_FREE(m_Direction, "SystemSolutionSpace direction");
}

void SystemSolutionSpace::TransferOutput()
{
    if (!m_Waiting)
        return;
    // Cleared before writing, so one solve is encoded once however often this is called.
    m_Waiting = false;
    WriteOutput(m_Outputs[0], m_Width, m_Height,
                [this](size_t texel, uint8_t* out) { EncodeRGBM(m_Irradiance + texel * 4, m_LinearOutput, out); });
    WriteOutput(m_Outputs[1], m_Width, m_Height, [this](size_t texel, uint8_t* out) {
        const float* direction = m_Direction + texel * 4;
        // Maps each component from -1..1 to a byte: -1 gives 0, 0 gives 128, 1 gives 255. The
        // fourth value already lies in 0..1 and needs no shift.
        for (int32_t c = 0; c < 3; ++c)
            out[c] = ToByte(direction[c] * 0.5f + 0.5f);
        out[3] = ToByte(direction[3]);
    });
}

BaseSystem::BaseSystem(const InputWorkspace* workspace, int32_t) : m_Guid(Enlighten::GetGuid(workspace)), m_Workspace(workspace)
{
}

// The system owns its solution spaces; one that must survive has to be taken out with
// DetachSolutionSpace first.
BaseSystem::~BaseSystem()
{
    for (int32_t i = 0; i < m_SpaceCount; ++i)
        GEO_DELETE(m_Spaces[i], "SystemSolutionSpace");
}

void BaseSystem::UpdateOutput()
{
    if (m_SpaceCount > 0 && m_Spaces[0] != nullptr && m_Spaces[0]->IsOutputWaiting())
        m_Spaces[0]->TransferOutput();
}

void BaseSystem::SetAlbedoData(const SystemAlbedoData& data)
{
    // Copies the struct but not the buffers it points to, which must stay alive as long as Solve
    // may read them.
    m_AlbedoData = data;
    MarkDirty();
}

// Accepts exactly one space and takes ownership of it, deleting the one held before. A rejected
// call returns false and leaves the current space in place.
bool BaseSystem::SetSolutionSpaces(ISystemSolutionSpace* const* spaces, int32_t count)
{
    if (spaces == nullptr || count != 1 || spaces[0] == nullptr)
        return false;
    for (int32_t i = 0; i < m_SpaceCount; ++i)
        GEO_DELETE(m_Spaces[i], "SystemSolutionSpace");
    m_Spaces[0] = spaces[0];
    m_SpaceCount = 1;
    m_ActiveSpace = 0;
    MarkDirty();
    return true;
}

// Lets go of the space without deleting it, so the caller owns it again. A space not held here is
// ignored.
void BaseSystem::DetachSolutionSpace(const ISystemSolutionSpace* space)
{
    if (m_SpaceCount == 1 && m_Spaces[0] == space)
    {
        m_Spaces[0] = nullptr;
        m_SpaceCount = 0;
    }
}

void BaseSystem::SetEnvironmentGuid(const Geo::GeoGuid& guid)
{
    // Setting the same GUID again must not raise the flag, since nothing has changed for the
    // solver.
    if (guid == m_EnvironmentGuid)
        return;
    m_EnvironmentGuid = guid;
    m_UpdateFlags |= kUpdateEnvironmentChanged;
}

// The light a point gets straight from the lights, each hidden by the system's own discs.
void BaseSystem::GatherDirect(const SolveInputs& inputs, const InputPoint* points, uint32_t count, float* direct) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        float* lit = direct + size_t(i) * 3;
        lit[0] = lit[1] = lit[2] = 0.0f;
        for (uint32_t l = 0; l < inputs.lightCount; ++l)
        {
            const LightRecord& light = inputs.lights[l];
            float arriving[3], towards[3];
            // The distance, cone and facing tests come before the occlusion query, so that query
            // runs just for lights that would add something.
            if (!LightArrivingAt(light, points[i].position, arriving, towards))
                continue;
            const float cosine = points[i].normal[0] * towards[0] + points[i].normal[1] * towards[1] + points[i].normal[2] * towards[2];
            if (cosine <= 0.0f)
                continue;
            // A directional light has no position, so it is tested along a direction with
            // INFINITY; the other kinds are tested against their position.
            const bool hidden = light.type == kDirectionalLightType ? m_Transport.IsHidden(i, towards, INFINITY)
                                                                    : m_Transport.IsHiddenFrom(i, light.position);
            if (hidden)
                continue;
            for (int32_t c = 0; c < 3; ++c)
                lit[c] += arriving[c] * cosine;
        }
    }
}

void BaseSystem::Solve(const SolveInputs& inputs)
{
    // Reset before the checks below, so a solve that returns early also clears the pending flags.
    m_UpdateFlags = 0;
    m_UpdateCounter = 0;
    SystemSolutionSpace* space = m_SpaceCount == 1 ? static_cast<SystemSolutionSpace*>(m_Spaces[0]) : nullptr;
    uint32_t pointCount = 0;
    const InputPoint* points = GetInputPoints(m_Workspace, pointCount);
    if (space == nullptr || !space->IsUsable() || points == nullptr || !m_InputLighting.Resize(size_t(pointCount) * 3))
        return;
    // Built at the first solve and then reused, so the input points must not change afterwards.
    if (!m_Transport.IsBuilt() && !m_Transport.Build(points, pointCount))
        return;
    // Per point: direct light, what it sends out, what it gathers, and the gathered light's direction.
    Geo::GeoArray<float> direct, sent, gathered, directions;
    if (!direct.Resize(size_t(pointCount) * 3) || !sent.Resize(size_t(pointCount) * 3) || !gathered.Resize(size_t(pointCount) * 3) ||
        !directions.Resize(size_t(pointCount) * 4))
        return;
    GatherDirect(inputs, points, pointCount, direct.Data());
    float environment[3];
    inputs.FindEnvironment(m_EnvironmentGuid, environment);
    const bool materials = m_AlbedoData.valid != 0;
    // Each pass first computes what all points send from the previous pass's gathered light, then
    // replaces gathered. Keeping the two arrays apart makes the result independent of point order.
    // The first pass needs gathered to read as zero, since nothing has arrived yet.
    for (int32_t bounce = 0; bounce < kBounceCount; ++bounce)
    {
        for (uint32_t j = 0; j < pointCount; ++j)
        {
            float albedo[3], emission[3];
            GetPointAlbedo(materials ? m_AlbedoData.albedoBuffer : nullptr, j, albedo);
            GetPointEmission(materials ? m_AlbedoData.emissiveBuffer : nullptr, j, emission);
            for (int32_t c = 0; c < 3; ++c)
            {
                const size_t at = size_t(j) * 3 + size_t(c);
                // The bounce scale applies to reflected light, not to emission. With no emission,
                // scale 1, albedo 0.5, direct 1 and gathered 0.2, the point sends 0.6.
                sent[at] = emission[c] + inputs.bounceScale * albedo[c] * (direct[at] + gathered[at]);
            }
        }
        const bool last = bounce + 1 == kBounceCount;
        for (uint32_t i = 0; i < pointCount; ++i)
        {
            float* into = &gathered[size_t(i) * 3];
            const float sky = m_Transport.GetSkyView(i);
            float sum[3] = {environment[0] * sky, environment[1] * sky, environment[2] * sky};
            float* direction = &directions[size_t(i) * 4];
            float total = 0.0f;
            // The direction is needed for the final light alone, so it is built in the last pass.
            // Sky light counts as coming along the normal, and each link along its own direction,
            // weighted by luminance.
            if (last)
            {
                total = Luminance(sum);
                for (int32_t c = 0; c < 3; ++c)
                    direction[c] = points[i].normal[c] * total;
            }
            uint32_t linkCount = 0;
            const PointLink* links = m_Transport.GetLinks(i, linkCount);
            for (uint32_t k = 0; k < linkCount; ++k)
            {
                const float* from = &sent[size_t(links[k].from) * 3];
                const float arriving[3] = {from[0] * links[k].factor, from[1] * links[k].factor, from[2] * links[k].factor};
                for (int32_t c = 0; c < 3; ++c)
                    sum[c] += arriving[c];
                if (last)
                {
                    const float weight = Luminance(arriving);
                    total += weight;
                    for (int32_t c = 0; c < 3; ++c)
                        direction[c] += links[k].towards[c] * weight;
                }
            }
            // Overwrites instead of adding: the new sum already includes the earlier bounces,
            // because sent was computed from direct plus gathered light.
            std::memcpy(into, sum, sizeof(sum));
            if (last)
            {
                const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
                for (int32_t c = 0; c < 3; ++c)
                    direction[c] = length > 0.0f ? direction[c] / length : 0.0f;
                // Tells how much the light agrees on one direction: 1 when it comes from a single
                // side, lower when it is spread. Two equal weights at right angles give 1.414 / 2
                // = 0.707.
                direction[3] = total > 0.0f ? length / total : 0.0f;
            }
        }
    }
    // Direct light belongs in the stored input lighting, but the output texels below get the
    // gathered part alone.
    for (size_t at = 0; at < size_t(pointCount) * 3; ++at)
        m_InputLighting[at] = direct[at] + gathered[at];
    uint32_t texelCount = 0;
    const uint32_t* indices = GetOutputPointIndices(space->GetCore(), texelCount);
    const uint32_t spaceTexels = uint32_t(space->GetWidth()) * uint32_t(space->GetHeight());
    float* irradiance = space->GetIrradiance();
    float* outDirection = space->GetDirection();
    for (uint32_t t = 0; t < spaceTexels; ++t)
    {
        float* e = irradiance + size_t(t) * 4;
        float* d = outDirection + size_t(t) * 4;
        // A texel past the end of the index list, or without a list, gets kNoPoint, which has to
        // fail the range check below as a bad index does; such texels are cleared, fourth
        // component included.
        const uint32_t p = indices != nullptr && t < texelCount ? indices[t] : kNoPoint;
        if (p >= pointCount)
        {
            std::memset(e, 0, 4 * sizeof(float));
            std::memset(d, 0, 4 * sizeof(float));
            continue;
        }
        for (int32_t c = 0; c < 3; ++c)
            e[c] = gathered[size_t(p) * 3 + size_t(c)] * inputs.indirectOutputScale;
        // Marks a texel that has a point; the encoder does not read it.
        e[3] = 1.0f;
        std::memcpy(d, &directions[size_t(p) * 4], 4 * sizeof(float));
    }
    // Comes last, so that the space is marked as waiting just after both buffers are complete.
    space->SetWaiting();
}

// Keeps the positions and output pointers without copying, so both arrays must outlive the probe
// set. Positions take four floats per probe, output 27.
BaseProbeSet::BaseProbeSet(const RadProbeSetCore* core, const float* positions, uint32_t count, int32_t, float* output)
    : m_Guid(Enlighten::GetGuid(core)), m_Positions(positions), m_Count(count), m_Output(output)
{
}

// Deletes the object itself; it must not be touched after this call.
void BaseProbeSet::Release()
{
    GEO_DELETE(this, "BaseProbeSet");
}

void BaseProbeSet::Solve(const SolveInputs& inputs)
{
    m_Dirty = false;
    m_UpdateCounter = 0;
    if (m_Output == nullptr || m_Positions == nullptr)
        return;
    // The cosine lobe's bands (pi, 2 pi / 3, pi / 4) times the squared basis constants.
    const float k0 = 3.14159265f * 0.0795775f;
    // With the constants folded in, the factors come to 0.25, 0.5, 0.9375, 0.078125 and 0.234375,
    // and a reader multiplies by the bare polynomials. Unit light from +z, read with a +z normal,
    // gives 0.25 + 0.5 + 0.078125 x 2 x 2 = 1.0625, close to the exact cosine of 1.
    const float k1 = 2.09439510f * 0.238732f;
    const float k2a = 0.785398163f * 1.19366f;
    const float k20 = 0.785398163f * 0.0994718f;
    const float k22 = 0.785398163f * 0.298416f;
    float environment[3];
    inputs.FindEnvironment(m_EnvironmentGuid, environment);
    for (uint32_t p = 0; p < m_Count; ++p)
    {
        // Nine coefficients per channel, red first, then green and blue.
        float* sh = m_Output + size_t(p) * 27;
        std::memset(sh, 0, 27 * sizeof(float));
        // The environment goes into the constant term unscaled, so it reads back as the same
        // colour for any normal.
        for (int32_t c = 0; c < 3; ++c)
            sh[c * 9] = environment[c];
        for (uint32_t l = 0; l < inputs.lightCount; ++l)
        {
            float rgb[3], t[3];
            // Probes take direct light only, with neither occlusion nor bounces, unlike the system
            // solve.
            if (!LightArrivingAt(inputs.lights[l], m_Positions + size_t(p) * 4, rgb, t))
                continue;
            const float basis[9] = {k0,
                                    k1 * t[1],
                                    k1 * t[2],
                                    k1 * t[0],
                                    k2a * t[0] * t[1],
                                    k2a * t[1] * t[2],
                                    k20 * (3.0f * t[2] * t[2] - 1.0f),
                                    k2a * t[0] * t[2],
                                    k22 * (t[0] * t[0] - t[1] * t[1])};
            for (int32_t c = 0; c < 3; ++c)
                for (int32_t k = 0; k < 9; ++k)
                    sh[c * 9 + k] += rgb[c] * basis[k];
        }
    }
    // Release order makes the coefficients visible to a thread that sees the flag with an acquire
    // load, so the store must stay after the loop.
    m_OutputChanged.store(true, std::memory_order_release);
}
} // namespace Enlighten
