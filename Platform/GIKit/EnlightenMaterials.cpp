/*
 * Keeps albedo and emission per input point in flat blocks of caller-supplied memory, each a
 * 16-byte header followed by its array. A Calc function gives the size, the matching Create
 * function lays out the block, and the Initialise functions fill it from an image through each
 * point's packed texel coordinate. Emission can also come from instances marked dynamic: they are
 * marked first, then given a colour, and that colour reaches the points at the next initialise or
 * update of the emissive buffer. GetPointAlbedo and GetPointEmission turn the stored integers back
 * into floats.
 */
#include "Platform/GIKit/EnlightenMaterials.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Platform/GIKit/EnlightenData.h"

namespace Enlighten
{
namespace
{
// Multiplies rgb x alpha when an emissive texel is decoded, so a texel of 255 with alpha 128
// yields 128 / 255 x 8 = 4.02.
constexpr float kEmissiveImageRange = 8.0f;

// The wildcard works one way: all-ones counts only in the wanted GUID, not in the value compared
// with it.
bool Matches(const Geo::GeoGuid& wanted, const Geo::GeoGuid& value)
{
    return wanted == Geo::GeoGuid::AllOnes() || wanted == value;
}

// The material data's points, when they match the buffer's.
const MaterialPoint* PointsFor(const ClusterAlbedoWorkspaceMaterialData* materialData, uint32_t pointCount)
{
    // Equal counts let callers use one index for both the points and the buffer. A mismatch is
    // reported as null, the same as absent data.
    uint32_t count = 0;
    const MaterialPoint* points = GetMaterialPoints(materialData, count);
    return points != nullptr && count == pointCount ? points : nullptr;
}

// The coordinate holds x in the low 16 bits and y in the high 16: 0x00030005 is x = 5, y = 3,
// found at 3 x rowBytes + 20. Stepping by rowBytes allows padded rows. A coordinate outside the
// image gives null, which callers treat as black.
const uint8_t* TexelAt(const ImageDescriptor& image, uint32_t packed)
{
    const int32_t x = int32_t(packed & 0xFFFFu);
    const int32_t y = int32_t(packed >> 16);
    if (image.texels == nullptr || x >= image.width || y >= image.height)
        return nullptr;
    return image.texels + size_t(y) * size_t(image.rowBytes) + size_t(x) * 4;
}

bool ImageIsUsable(const ImageDescriptor& image)
{
    return image.texels != nullptr && image.width > 0 && image.height > 0 && image.rowBytes >= image.width * 4;
}

void StoreEmission(EmissiveBuffer& buffer, uint32_t point, const float rgb[3])
{
    uint16_t* values = buffer.Values() + size_t(point) * 4;
    for (int32_t c = 0; c < 3; ++c)
    {
        const float clamped = std::fmin(std::fmax(rgb[c], 0.0f), buffer.maximum);
        values[c] = uint16_t(std::lround(clamped / buffer.maximum * 65535.0f));
    }
    values[3] = 0;
}

// Returns -1 when there is no instance array, which keeps that case apart from a count of zero:
// zero still sizes a workspace of the header alone.
int32_t InstanceCount(const ClusterAlbedoWorkspaceMaterialData* materialData)
{
    uint32_t count = 0;
    return GetMaterialInstances(materialData, count) != nullptr ? int32_t(count) : -1;
}
} // namespace

uint32_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* materialData)
{
    const int32_t count = InstanceCount(materialData);
    // Sixteen bytes of header and 20 per instance, so three instances need 76.
    return count < 0 ? 0u : uint32_t(sizeof(DynamicMaterialWorkspace) + size_t(count) * sizeof(DynamicMaterialInstance));
}

DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(const ClusterAlbedoWorkspaceMaterialData* materialData, void* memory)
{
    const uint32_t size = CalcDynamicMaterialWorkspaceSize(materialData);
    if (size == 0 || memory == nullptr)
        return nullptr;
    // The constructor call below covers just the header, so this clearing is what makes the
    // instances behind it start as not dynamic with a black colour.
    std::memset(memory, 0, size);
    DynamicMaterialWorkspace* workspace = new (memory) DynamicMaterialWorkspace();
    workspace->instanceCount = uint32_t(InstanceCount(materialData));
    return workspace;
}

uint32_t CalcAlbedoBufferSize(const InputWorkspace* workspace)
{
    uint32_t count = 0;
    return GetInputPoints(workspace, count) != nullptr ? uint32_t(sizeof(AlbedoBuffer) + size_t(count) * 4) : 0u;
}

AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace* workspace, void* memory)
{
    const uint32_t size = CalcAlbedoBufferSize(workspace);
    if (size == 0 || memory == nullptr)
        return nullptr;
    std::memset(memory, 0, size);
    AlbedoBuffer* buffer = new (memory) AlbedoBuffer();
    // This count bounds later access to the texels, while the block was sized from the count of
    // GetInputPoints, so the two must agree.
    buffer->pointCount = uint32_t(GetNumberOfPointsInInputWorkspace(workspace));
    return buffer;
}

uint32_t CalcEmissiveBufferSize(const InputWorkspace* workspace)
{
    uint32_t count = 0;
    // Four 16-bit values per point, the fourth stored as 0: 100 points take 16 + 800 bytes.
    return GetInputPoints(workspace, count) != nullptr ? uint32_t(sizeof(EmissiveBuffer) + size_t(count) * 8) : 0u;
}

EmissiveBuffer* CreateEmissiveBuffer(const InputWorkspace* workspace, void* memory)
{
    const uint32_t size = CalcEmissiveBufferSize(workspace);
    if (size == 0 || memory == nullptr)
        return nullptr;
    std::memset(memory, 0, size);
    EmissiveBuffer* buffer = new (memory) EmissiveBuffer();
    buffer->pointCount = uint32_t(GetNumberOfPointsInInputWorkspace(workspace));
    // A non-zero start value lets UpdateEmissiveBuffer divide by it even before a texture has set
    // the real maximum.
    buffer->maximum = 1.0f;
    return buffer;
}

uint32_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* materialData)
{
    const int32_t count = InstanceCount(materialData);
    return count < 0 ? 0u : uint32_t(16 + size_t(count) * 4);
}

// Marks instances so that their emission comes from the workspace instead of the image. Until
// SetMaterialEmissiveColour gives a colour, a newly created workspace makes them emit black. An
// all-ones instance GUID marks each instance, provided mesh and material are all-ones too.
bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                                         const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh, const Geo::GeoGuid& material,
                                         void* lookupWorkspace)
{
    uint32_t count = 0;
    const Geo::GeoGuid* instances = GetMaterialInstances(materialData, count);
    // The workspace has to come from material data with the same number of instances, since both
    // arrays are walked with one index.
    if (workspace == nullptr || instances == nullptr || lookupWorkspace == nullptr || count != workspace->instanceCount)
        return false;
    // Meshes and materials are not told apart in this kit's data: only the all-ones GUID or the
    // instance's own GUID matches them.
    if (!Matches(mesh, instance) || !Matches(material, instance))
        return false;
    bool any = false;
    for (uint32_t i = 0; i < count; ++i)
        if (Matches(instance, instances[i]))
        {
            workspace->Instances()[i].dynamic = 1;
            any = true;
        }
    return any;
}

bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                               const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh, const Geo::GeoGuid& material, void* lookupWorkspace,
                               const float linearColour[4])
{
    uint32_t count = 0;
    const Geo::GeoGuid* instances = GetMaterialInstances(materialData, count);
    if (workspace == nullptr || instances == nullptr || lookupWorkspace == nullptr || count != workspace->instanceCount ||
        !Matches(mesh, instance) || !Matches(material, instance))
        return false;
    bool any = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        DynamicMaterialInstance& entry = workspace->Instances()[i];
        // Instances not yet marked dynamic are skipped, so a colour set before
        // InitialiseMaterialEmissiveAsDynamic is not stored and does not count as a match.
        if (entry.dynamic == 0 || !Matches(instance, instances[i]))
            continue;
        // Changes the workspace alone; the points keep their old emission until the emissive
        // buffer is updated. The fourth component is kept but not used for emission.
        std::memcpy(entry.colour, linearColour, sizeof(entry.colour));
        any = true;
    }
    return any;
}

bool InitialiseAlbedoBufferFromTexture(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                                       const ImageDescriptor& image, int32_t, AlbedoBuffer* buffer)
{
    if (workspace == nullptr || buffer == nullptr || !ImageIsUsable(image))
        return false;
    const MaterialPoint* points = PointsFor(materialData, buffer->pointCount);
    if (points == nullptr)
        return false;
    for (uint32_t i = 0; i < buffer->pointCount; ++i)
    {
        // One texel per point, unfiltered. A point whose coordinate falls outside the image gets
        // zero in all four bytes.
        const uint8_t* texel = TexelAt(image, points[i].albedoTexel);
        uint8_t* out = buffer->Texels() + size_t(i) * 4;
        if (texel != nullptr)
            std::memcpy(out, texel, 4);
        else
            std::memset(out, 0, 4);
    }
    return true;
}

bool InitialiseEmissiveBufferFromTexture(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                                         const ImageDescriptor& image, int32_t, EmissiveBuffer* buffer, float fixedPointMaximum)
{
    if (workspace == nullptr || buffer == nullptr || !ImageIsUsable(image) || !(fixedPointMaximum > 0.0f))
        return false;
    const MaterialPoint* points = PointsFor(materialData, buffer->pointCount);
    if (points == nullptr)
        return false;
    // Has to be set before the loop, because StoreEmission scales each value by it.
    buffer->maximum = fixedPointMaximum;
    for (uint32_t i = 0; i < buffer->pointCount; ++i)
    {
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        const uint32_t instance = points[i].instance;
        // A dynamic instance wins over the image. The range check comes first, so a point with an
        // instance index beyond the workspace falls through to its texel.
        if (instance < workspace->instanceCount && workspace->Instances()[instance].dynamic != 0)
            std::memcpy(rgb, workspace->Instances()[instance].colour, sizeof(rgb));
        else if (const uint8_t* texel = TexelAt(image, points[i].albedoTexel))
        {
            const float scale = float(texel[3]) / 255.0f * kEmissiveImageRange / 255.0f;
            for (int32_t c = 0; c < 3; ++c)
                rgb[c] = float(texel[c]) * scale;
        }
        StoreEmission(*buffer, i, rgb);
    }
    return true;
}

// The result tells just whether the workspace, buffer and material data are present and agree on
// the point count.
bool UpdateAlbedoBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData, AlbedoBuffer* buffer)
{
    // Albedo has no dynamic values in this kit: the buffer stays as initialised.
    return workspace != nullptr && buffer != nullptr && PointsFor(materialData, buffer->pointCount) != nullptr;
}

// Rewrites the points of dynamic instances and leaves the others as the texture set them. The
// maximum stays as it was, so a new colour brighter than it is clipped.
bool UpdateEmissiveBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                          EmissiveBuffer* buffer)
{
    if (workspace == nullptr || buffer == nullptr)
        return false;
    const MaterialPoint* points = PointsFor(materialData, buffer->pointCount);
    if (points == nullptr)
        return false;
    for (uint32_t i = 0; i < buffer->pointCount; ++i)
    {
        const uint32_t instance = points[i].instance;
        if (instance < workspace->instanceCount && workspace->Instances()[instance].dynamic != 0)
            StoreEmission(*buffer, i, workspace->Instances()[instance].colour);
    }
    return true;
}

// Reverses StoreEmission. A null buffer reads as black, which BaseSystem::Solve relies on for a
// system without valid material data.
void GetPointEmission(const EmissiveBuffer* buffer, uint32_t point, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    if (buffer == nullptr || point >= buffer->pointCount)
        return;
    const uint16_t* values = buffer->Values() + size_t(point) * 4;
    for (int32_t c = 0; c < 3; ++c)
        out[c] = float(values[c]) / 65535.0f * buffer->maximum;
}

void GetPointAlbedo(const AlbedoBuffer* buffer, uint32_t point, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    if (buffer == nullptr || point >= buffer->pointCount)
        return;
    const uint8_t* texel = buffer->Texels() + size_t(point) * 4;
    for (int32_t c = 0; c < 3; ++c)
        out[c] = float(texel[c]) / 255.0f;
}
} // namespace Enlighten
