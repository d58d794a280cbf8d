#include "Tools/ContentBuilder/Fixtures/GIFixtureContent.h"

#include <cstring>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/Camera/Cameras/LightmapSettings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace gifixture
{
Hash128 SystemGuid(int32_t system)
{
    return Hash128(0x5153000000000000ull + uint64_t(system), 0xA1);
}

Hash128 SystemDataHash(int32_t system)
{
    return Hash128(0x0a1b000000000000ull + uint64_t(system), 0xD1);
}

Hash128 AtlasHash(int32_t atlas)
{
    return Hash128(0xA7A5000000000000ull + uint64_t(atlas), 0xA7);
}

Hash128 ProbeSetHash()
{
    return Hash128(0x9b0e000000000000ull, 0x51);
}

Hash128 ProbeSetGuid()
{
    return Hash128(0x9b0e0000000000ffull, 0x52);
}
} // namespace gifixture

namespace gifixturecontent
{
using namespace gifixture;

// The renderer of one system (no mesh: the mapping names it, the GI fixture lights nothing else).
PPtr<Object> AddSystemRenderer(SceneContent& scene, const char* name, int32_t atlasIndex)
{
    GameObject& gameObject = scene.CreateGameObject(name, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(gameObject, MeshRenderer::kClassID));
    if (renderer == nullptr || !scene.AddHierarchy(gameObject))
        return PPtr<Object>();
    renderer->SetLightmapIndex(1, uint16_t(atlasIndex));
    return PPtr<Object>(renderer);
}

// Systems first..first+count of the list into one atlas of the scene.
bool MapSystems(SceneContent& scene, int32_t first, int32_t count, int32_t atlas, bool probeSet)
{
    LightmapSettings* settings = dynamic_cast<LightmapSettings*>(scene.GetLevelManager(kLightmapSettingsSlot));
    if (settings == nullptr)
    {
        ErrorString("The GI fixture's scene has no lightmap settings.");
        return false;
    }
    settings->GetGISettings().m_EnableRealtimeLightmaps = true;
    settings->GetGISettings().m_EnvironmentLightingMode = 0;
    EnlightenSceneMapping& mapping = settings->GetGISceneData();
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t system = first + i;
        EnlightenRendererInformation renderer;
        renderer.renderer = AddSystemRenderer(scene, FormatString("GI System %d", int(system)).c_str(), 0);
        if (renderer.renderer.GetInstanceID() == 0)
            return false;
        renderer.systemId = i;
        renderer.instanceHash.hash = Hash128(0x1257000000000000ull + uint64_t(system), 0);
        mapping.m_Renderers.push_back(renderer);
        EnlightenSystemInformation info;
        info.rendererIndex = uint32_t(i);
        info.rendererSize = 1;
        info.atlasIndex = 0;
        info.atlasOffsetX = kSystemOffsetsX[i % 2];
        info.inputSystemHash.hash = SystemGuid(system);
        info.radiositySystemHash.hash = SystemDataHash(system);
        mapping.m_Systems.push_back(info);
    }
    EnlightenSystemAtlasInformation atlasInfo;
    atlasInfo.atlasSize = kAtlasSize;
    atlasInfo.atlasHash.hash = AtlasHash(atlas);
    mapping.m_SystemAtlases.push_back(atlasInfo);
    if (probeSet)
    {
        SerializedHash128 hash;
        hash.hash = ProbeSetHash();
        mapping.m_Probesets.push_back(hash);
    }
    return true;
}

bool AddParkSystems(SceneContent& scene)
{
    return MapSystems(scene, 0, 2, 0, true);
}

bool AddAnnexSystems(SceneContent& scene)
{
    return MapSystems(scene, 2, 1, 1, false);
}

const SceneContentFunction kParkContents[] = {&AddParkSystems};
const SceneContentFunction kAnnexContents[] = {&AddAnnexSystems};
const BuildScene kScenes[] = {
    {kParkScenePath, kParkContents, 1},
    {kAnnexScenePath, kAnnexContents, 1},
};

template<class T, bool (*kWrite)(Geo::IGeoStream&, const T&)>
bool WriteKit(const void* object, Geo::IGeoStream& stream)
{
    return kWrite(stream, *static_cast<const T*>(object));
}

bool WriteTexture(const void* object, Geo::IGeoStream& stream)
{
    return static_cast<const Geo::GeoRGBXTexture*>(object)->Write(stream);
}

template<class T, bool (*kWrite)(const T&, Geo::IGeoStream&)>
bool WriteEngine(const void* object, Geo::IGeoStream& stream)
{
    return kWrite(*static_cast<const T*>(object), stream);
}

template<class T>
void CopyBlock(Enlighten::DataBlock& block, uint16_t kind, uint32_t count, const T* records)
{
    Enlighten::AllocateBlock(block, kind, int32_t(4 + sizeof(T) * count));
    std::memcpy(block.data, &count, 4);
    if (count != 0)
        std::memcpy(static_cast<uint8_t*>(block.data) + 4, records, sizeof(T) * count);
}

// One point per output texel, on a floor facing up; every texel shows its own point.
bool WriteSystem(const core::string& folder, int32_t system)
{
    const Hash128 guid = SystemGuid(system);
    const Hash128 data = SystemDataHash(system);
    const Geo::GeoGuid kitGuid{guid.u64[0], guid.u64[1]};
    constexpr uint32_t kPoints = uint32_t(kSystemSize * kSystemSize);
    Enlighten::InputPoint points[kPoints];
    Enlighten::MaterialPoint materials[kPoints];
    uint32_t indices[kPoints];
    for (uint32_t i = 0; i < kPoints; ++i)
    {
        const float x = float(i % kSystemSize), z = float(i / kSystemSize);
        points[i] = Enlighten::InputPoint{{x, 0.0f, z}, {0.0f, 1.0f, 0.0f}, 0};
        materials[i] = Enlighten::MaterialPoint{0, uint32_t(i % kSystemSize / 2) | uint32_t(i / kSystemSize / 2) << 16};
        indices[i] = i;
    }
    Enlighten::InputWorkspace* workspace = Enlighten::CreateInputWorkspace(kitGuid);
    Enlighten::RadSystemCore* core = Enlighten::CreateRadSystemCore(kitGuid, kSystemSize, kSystemSize, kPoints);
    Enlighten::ClusterAlbedoWorkspaceMaterialData* material = Enlighten::CreateClusterAlbedoWorkspaceMaterialData(kitGuid);
    if (workspace == nullptr || core == nullptr || material == nullptr)
        return false;
    CopyBlock(workspace->blocks[0], 0, kPoints, points);
    Enlighten::AllocateBlock(core->blocks[0], 0, int32_t(sizeof(indices)));
    std::memcpy(core->blocks[0].data, indices, sizeof(indices));
    const Geo::GeoGuid instance{0x1257000000000000ull + uint64_t(system), 0};
    CopyBlock(material->blocks[0], 0, 1, &instance);
    CopyBlock(material->blocks[1], 1, kPoints, materials);
    Geo::GeoRGBXTexture image;
    image.Create(kSystemSize, kSystemSize);
    std::memset(image.GetTexels(), 0x80, size_t(kSystemSize) * size_t(kSystemSize) * 4);
    ChartMap chart;
    uint32_t charts[kPoints / 4];
    for (uint32_t& value : charts)
        value = 1;
    chart.values = charts;
    chart.width = chart.height = kSystemSize / 2;
    uint8_t visibilityBytes[4] = {'V', 'I', 'S', '1'};
    const VisibilityData visibility{visibilityBytes, 4};
    const bool written =
        SaveGIFile(folder, BuildGIFileName(data, "iws", -1), &WriteKit<Enlighten::InputWorkspace, &Enlighten::WriteInputWorkspace>, workspace) &&
        SaveGIFile(folder, BuildGIFileName(data, "rsc", -1), &WriteKit<Enlighten::RadSystemCore, &Enlighten::WriteRadSystemCore>, core) &&
        SaveGIFile(folder, BuildGIFileName(data, "caw"),
                   &WriteKit<Enlighten::ClusterAlbedoWorkspaceMaterialData, &Enlighten::WriteClusterAlbedoWorkspaceMaterialData>, material) &&
        SaveGIFile(folder, BuildGIFileName(data, "vis"), &WriteEngine<VisibilityData, &WriteVisibilityData>, &visibility) &&
        SaveGIFile(folder, BuildGIFileName(data, "rgb"), &WriteTexture, &image) &&
        SaveGIFile(folder, BuildGIFileName(data, "ecm"), &WriteEngine<ChartMap, &WriteChartMap>, &chart);
    chart.values = nullptr;
    Enlighten::ReleaseInputWorkspace(workspace);
    Enlighten::ReleaseRadSystemCore(core);
    Enlighten::ReleaseClusterAlbedoWorkspaceMaterialData(material);
    return written;
}

bool WriteProbeSet(const core::string& folder)
{
    const Hash128 guid = ProbeSetGuid();
    Enlighten::RadProbeSetCore* core = Enlighten::CreateRadProbeSetCore(Geo::GeoGuid{guid.u64[0], guid.u64[1]}, kProbeCount);
    if (core == nullptr)
        return false;
    ProbeSetPositions positions(kMemTempAlloc);
    for (int32_t i = 0; i < kProbeCount; ++i)
        positions.push_back(Vector4f(float(i), 1.0f, 0.0f, 0.0f));
    const bool written =
        SaveGIFile(folder, BuildGIFileName(ProbeSetHash(), "rpc", -1), &WriteKit<Enlighten::RadProbeSetCore, &Enlighten::WriteRadProbeSetCore>,
                   core) &&
        SaveGIFile(folder, BuildGIFileName(ProbeSetHash(), "pos"), &WriteEngine<ProbeSetPositions, &WriteProbeSetPositions>, &positions);
    Enlighten::ReleaseRadProbeSetCore(core);
    return written;
}
} // namespace gifixturecontent

const BuildScene* GetGIFixtureScenes(size_t& outCount)
{
    outCount = sizeof(gifixturecontent::kScenes) / sizeof(gifixturecontent::kScenes[0]);
    return gifixturecontent::kScenes;
}

bool WriteGIFixtureData(const core::string& dataFolder)
{
    using namespace gifixturecontent;
    // The kit's objects are made through its allocator.
    Geo::AnsiAllocator local;
    const bool installed = Geo::GetAllocator() == nullptr;
    if (installed)
        Geo::SetAllocator(&local);
    const core::string park = JoinPath(dataFolder, kParkDataFolder);
    const core::string annex = JoinPath(dataFolder, kAnnexDataFolder);
    const bool written = WriteSystem(park, 0) && WriteSystem(park, 1) && WriteProbeSet(park) && WriteSystem(annex, 2);
    if (installed)
        Geo::SetAllocator(nullptr);
    if (!written)
        ErrorString("The GI fixture's precomputed data could not be written.");
    return written;
}
