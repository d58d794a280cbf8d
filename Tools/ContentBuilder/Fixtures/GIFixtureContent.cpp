/*
 * Produces both halves of a realtime GI test: scenes whose lightmap settings map systems,
 * renderers and a probe set, and the precomputed files those mappings refer to. The scene half
 * runs through the scene table, where MapSystems creates receivers and records them in the scene's
 * GI data. The file half runs from WriteGIFixtureData, which builds kit objects for the same
 * systems and saves them. The halves never exchange data. They agree because both take hashes from
 * the same functions and geometry from GetReceiverQuad, so a change to either source must suit
 * both.
 */
#include "Tools/ContentBuilder/Fixtures/GIFixtureContent.h"

#include <cstring>
#include <vector>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Fixtures/GIFixtureReceivers.h"

namespace gifixture
{
// The index is added to a fixed prefix, so the park's atlas 0 and the annex's atlas 1 get distinct
// hashes that stay the same from run to run.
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

// Receiver r of system i is GI instance (i, r).
Hash128 InstanceGuid(int32_t system, int32_t receiver)
{
    // Sixteen numbers are set aside per system, which keeps the GUIDs distinct while a system has
    // at most 16 receivers. Receiver 1 of system 2 adds 2 * 16 + 1 = 33 to the prefix.
    return Hash128(0x1257000000000000ull + uint64_t(system) * 16 + uint64_t(receiver), 0);
}
} // namespace gifixture

namespace gifixturecontent
{
using namespace gifixture;

// One receiver of a system: its mesh, and its realtime lightmap rectangle in the atlas.
PPtr<Object> AddReceiver(SceneContent& scene, int32_t system, int32_t receiver, int32_t atlasOffsetX, Material& material)
{
    // Indexed by receiver, so the order has to follow the receiver constants.
    const char* const kNames[kReceiverCount] = {"Floor", "Wall"};
    // The object stays at the origin because the quad's corners already include the system's shift
    // along x. FindReceiverPoints uses those corners without any transform, so moving the object
    // would part the drawn surface from its GI points.
    GameObject& gameObject = scene.CreateGameObject(FormatString("GI System %d %s", int(system), kNames[receiver]).c_str(), nullptr,
                                                    Vector3f(0.0f, 0.0f, 0.0f));
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(gameObject, MeshFilter::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(gameObject, MeshRenderer::kClassID));
    // An empty reference has instance ID 0, which MapSystems tests for as failure.
    if (filter == nullptr || renderer == nullptr)
        return PPtr<Object>();
    const ReceiverQuad quad = GetReceiverQuad(system, receiver);
    Mesh& mesh = ProduceContentObject<Mesh>();
    mesh.SetName(gameObject.GetName());
    BuildReceiverMesh(quad, mesh);
    filter->SetSharedMesh(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material.GetInstanceID());
    renderer->SetLightmapIndex(1, 0);
    // The share of the atlas one system takes along each axis: 8 / 32 = 0.25.
    const float system01 = float(kSystemSize) / float(kAtlasSize);
    const Vector4f& st = quad.stInSystem;
    // Turns the rectangle within the system into one within the atlas: scales and offsets shrink
    // by that share, then the system's own place is added. The wall of system 1, with (1, 0.5, 0,
    // 0.5) and atlas offset 16, gets scale (0.25, 0.125) and offset (16 / 32 + 0, 0.125) = (0.5,
    // 0.125). Nothing is added in y because systems are only spread along x.
    renderer->m_RenderData.realtimeLightmapScaleOffset =
        Vector4f(st.x * system01, st.y * system01, float(atlasOffsetX) / float(kAtlasSize) + st.z * system01, st.w * system01);
    if (!scene.AddSharedAsset(mesh) || !scene.AddHierarchy(gameObject))
        return PPtr<Object>();
    return PPtr<Object>(renderer);
}

// The receivers' material: the content's lit shader in light grey.
Material* AddReceiverMaterial(SceneContent& scene)
{
    // A missing script mapper and an unknown shader name end in the same error, before any texture
    // or material is made.
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kReceiverShader) : nullptr;
    if (shader == nullptr)
    {
        ErrorString(FormatString("The GI fixture's receivers need the shader '%s'.", kReceiverShader).c_str());
        return nullptr;
    }
    // White texels: the shader's own default texture is not in the build.
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName("GI Receiver Texels");
    ImageView level;
    if (!texture.Allocate(2, 2, kTexFormatRGBA32, 0, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level) || !scene.AddSharedAsset(texture))
        return nullptr;
    // Filled row by row through the view, so the fill doesn't depend on rows being adjacent in
    // memory. Eight bytes are the two RGBA32 texels of a row.
    for (int32_t y = 0; y < 2; ++y)
        std::memset(level.GetRowPtr(y), 0xFF, 8);
    Material& material = ProduceContentObject<Material>();
    material.SetName("GI Receiver");
    material.GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture.GetInstanceID());
    material.SetShader(shader);
    // White texels leave this colour as the surface's whole albedo, equal in the three channels so
    // that it adds no tint to the light.
    material.GetSavedProperties().colors[ShaderPropertyName("_Color").id] =
        MaterialColor{kReceiverAlbedo, kReceiverAlbedo, kReceiverAlbedo, 1.0f};
    return scene.AddSharedAsset(material) ? &material : nullptr;
}

// Systems first..first+count of the list into one atlas of the scene.
bool MapSystems(SceneContent& scene, int32_t first, int32_t count, int32_t atlas, bool probeSet)
{

    // The cast yields null both for an empty manager slot and for a manager of another type, so
    // one test covers the two.
    LightmapSettings* settings = dynamic_cast<LightmapSettings*>(scene.GetLevelManager(kLightmapSettingsSlot));
    if (settings == nullptr)
    {
        ErrorString("The GI fixture's scene has no lightmap settings.");
        return false;
    }
    settings->GetGISettings().m_EnableRealtimeLightmaps = true;
    settings->GetGISettings().m_EnvironmentLightingMode = 0;
    // A reference into the scene's settings: the push_back calls below change the scene directly,
    // and entries made before a failure stay there.
    EnlightenSceneMapping& mapping = settings->GetGISceneData();
    // Every receiver shares one material; each draws with its own realtime lightmap scale-offset.
    Material* material = AddReceiverMaterial(scene);
    if (material == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t system = first + i;
        EnlightenSystemInformation info;
        // Read before this system's receivers are appended, so it is the index of its first
        // renderer. In the park system 0 starts at 0 and system 1 at 2.
        info.rendererIndex = uint32_t(mapping.m_Renderers.size());
        info.rendererSize = kReceiverCount;
        // Counts within this scene, where a single atlas is added below. The annex passes atlas 1,
        // but that number only goes into the hash.
        info.atlasIndex = 0;
        // Chosen by position in the scene, not by system number: the annex's system 2 has i = 0
        // and sits at offset 0. There are two offsets, so a third system in one atlas would land
        // on the first.
        info.atlasOffsetX = kSystemOffsetsX[i % 2];
        info.inputSystemHash.hash = SystemGuid(system);
        // WriteSystem names the system's files by this same hash, which is what ties the mapping
        // to its data.
        info.radiositySystemHash.hash = SystemDataHash(system);
        for (int32_t receiver = 0; receiver < kReceiverCount; ++receiver)
        {
            EnlightenRendererInformation renderer;
            renderer.renderer = AddReceiver(scene, system, receiver, info.atlasOffsetX, *material);
            if (renderer.renderer.GetInstanceID() == 0)
                return false;
            // Relative to the system's own square, unlike the renderer's scale-offset, which
            // AddReceiver has already brought to atlas scale.
            renderer.dynamicLightmapSTInSystem = GetReceiverQuad(system, receiver).stInSystem;
            // The index in this scene's system list, so the annex's system 2 is recorded as 0. The
            // instance hash, in contrast, uses the global number, as the files do.
            renderer.systemId = i;
            renderer.instanceHash.hash = InstanceGuid(system, receiver);
            mapping.m_Renderers.push_back(renderer);
        }
        mapping.m_Systems.push_back(info);
    }
    EnlightenSystemAtlasInformation atlasInfo;
    atlasInfo.atlasSize = kAtlasSize;
    atlasInfo.atlasHash.hash = AtlasHash(atlas);
    mapping.m_SystemAtlases.push_back(atlasInfo);
    if (probeSet)
    {
        // The hash the probe set's files are named by; the kit's GUID for it appears only inside
        // the data.
        SerializedHash128 hash;
        hash.hash = ProbeSetHash();
        mapping.m_Probesets.push_back(hash);
    }
    return true;
}

// The camera looks at system 0's floor and wall from the open side; the sun shines from above.
bool AddParkCameraAndSun(SceneContent& scene)
{
    GameObject& cameraObject = scene.CreateGameObject(kParkCameraName, nullptr, kParkCameraPosition);
    cameraObject.SetTag(kMainCameraTagValue);
    auto* camera = static_cast<Camera*>(AddComponentByClassID(cameraObject, Camera::kClassID));
    Quaternionf rotation;
    // The view direction is (2, 0.5, 1.5) - (2, 2.5, -2) = (0, -2, 3.5). It must not be zero or
    // parallel to the up vector, as no rotation follows from that; changed camera constants that
    // break this make the scene fail here.
    if (camera == nullptr || !LookRotationToQuaternion(kParkCameraTarget - kParkCameraPosition, Vector3f(0.0f, 1.0f, 0.0f), &rotation))
        return false;
    cameraObject.QueryComponent<Transform>()->SetRotation(rotation);
    camera->SetFieldOfView(60.0f);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(100.0f);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.3f, 0.0f));
    camera->SetClearFlags(Camera::kClearSolidColor);
    GameObject& sunObject = scene.CreateGameObject(kParkSunName, nullptr, Vector3f(0.0f, 5.0f, 0.0f));
    sunObject.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(kParkSunPitch, 0.0f, 0.0f)));
    auto* sun = static_cast<Light*>(AddComponentByClassID(sunObject, Light::kClassID));
    if (sun == nullptr)
        return false;
    // A directional light shines along its rotation alone, so the height given to the object has
    // no effect on the lighting.
    sun->GetWritableLightData().m_Type = kLightDirectional;
    sun->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    sun->SetIntensity(kParkSunIntensity);
    return scene.AddHierarchy(cameraObject) && scene.AddHierarchy(sunObject);
}

bool AddParkSystems(SceneContent& scene)
{
    // Systems 0 and 1 go into atlas 0 with the probe set. WriteGIFixtureData has to write the same
    // systems into the park's folder.
    return MapSystems(scene, 0, 2, 0, true) && AddParkCameraAndSun(scene);
}

bool AddAnnexSystems(SceneContent& scene)
{
    // System 2 alone, with a different atlas hash and no probe set.
    return MapSystems(scene, 2, 1, 1, false);
}

const SceneContentFunction kParkContents[] = {&AddParkSystems};
const SceneContentFunction kAnnexContents[] = {&AddAnnexSystems};
const BuildScene kScenes[] = {
    {kParkScenePath, kParkContents, 1},
    {kAnnexScenePath, kAnnexContents, 1},
};

// Adapts a typed kit writer to the untyped signature SaveGIFile takes. The writer is a template
// argument, so each use is a plain function pointer with no state. The cast is unchecked: T must
// be the type of the object passed beside it.
template<class T, bool (*kWrite)(Geo::IGeoStream&, const T&)>
bool WriteKit(const void* object, Geo::IGeoStream& stream)
{
    return kWrite(stream, *static_cast<const T*>(object));
}

bool WriteTexture(const void* object, Geo::IGeoStream& stream)
{
    return static_cast<const Geo::GeoRGBXTexture*>(object)->Write(stream);
}

// The same adapter for the engine's writers, which take the object first and the stream second.
template<class T, bool (*kWrite)(const T&, Geo::IGeoStream&)>
bool WriteEngine(const void* object, Geo::IGeoStream& stream)
{
    return kWrite(*static_cast<const T*>(object), stream);
}

// Fills a block with a 32-bit record count followed by the raw records. Records are copied byte by
// byte, so T must be trivially copyable. With a count of 0 the block is just the four count bytes
// and the records pointer is not read.
template<class T>
void CopyBlock(Enlighten::DataBlock& block, uint16_t kind, uint32_t count, const T* records)
{
    Enlighten::AllocateBlock(block, kind, int32_t(4 + sizeof(T) * count));
    std::memcpy(block.data, &count, 4);
    if (count != 0)
        std::memcpy(static_cast<uint8_t*>(block.data) + 4, records, sizeof(T) * count);
}

// The points found from the receivers' lightmap coordinates; each texel shows its own point.
bool WriteSystem(const core::string& folder, int32_t system)
{
    const Hash128 guid = SystemGuid(system);
    const Hash128 data = SystemDataHash(system);
    const Geo::GeoGuid kitGuid{guid.u64[0], guid.u64[1]};
    std::vector<Enlighten::InputPoint> points;
    std::vector<uint32_t> indices, receivers;
    // Gives one index per texel of the 8 x 8 system, 64 in all, and one point and one receiver
    // number per texel that a receiver covers.
    FindReceiverPoints(system, kSystemSize, points, indices, receivers);
    const uint32_t kPoints = uint32_t(points.size());
    std::vector<Enlighten::MaterialPoint> materials(kPoints);
    // Walks texels back to their points, skipping uncovered ones. Each point records its receiver
    // and its cell in the half-resolution grid, x in the low 16 bits and y in the high ones. Texel
    // 29 is x = 5, y = 3, so cell (2, 1), stored as 2 | 1 << 16 = 65538.
    for (uint32_t texel = 0; texel < indices.size(); ++texel)
        if (indices[texel] != Enlighten::kNoPoint)
            materials[indices[texel]] =
                Enlighten::MaterialPoint{receivers[indices[texel]], uint32_t(texel % kSystemSize / 2) | uint32_t(texel / kSystemSize / 2) << 16};
    Enlighten::InputWorkspace* workspace = Enlighten::CreateInputWorkspace(kitGuid);
    Enlighten::RadSystemCore* core = Enlighten::CreateRadSystemCore(kitGuid, kSystemSize, kSystemSize, kPoints);
    Enlighten::ClusterAlbedoWorkspaceMaterialData* material = Enlighten::CreateClusterAlbedoWorkspaceMaterialData(kitGuid);
    if (workspace == nullptr || core == nullptr || material == nullptr)
        return false;
    CopyBlock(workspace->blocks[0], 0, kPoints, points.data());
    // Copied without the leading count that CopyBlock would write; the core was created with the
    // width and height that give the number of indices.
    Enlighten::AllocateBlock(core->blocks[0], 0, int32_t(indices.size() * 4));
    std::memcpy(core->blocks[0].data, indices.data(), indices.size() * 4);
    // The receiver number in each material point is an index into this list, so the instances must
    // be in receiver order.
    Geo::GeoGuid instances[kReceiverCount];
    for (int32_t receiver = 0; receiver < kReceiverCount; ++receiver)
    {
        const Hash128 instance = InstanceGuid(system, receiver);
        instances[receiver] = Geo::GeoGuid{instance.u64[0], instance.u64[1]};
    }
    CopyBlock(material->blocks[0], 0, kReceiverCount, instances);
    CopyBlock(material->blocks[1], 1, kPoints, materials.data());
    Geo::GeoRGBXTexture image;
    image.Create(kSystemSize, kSystemSize);
    std::memset(image.GetTexels(), 0x80, size_t(kSystemSize) * size_t(kSystemSize) * 4);
    ChartMap chart;
    // One value for each cell of the 4 x 4 half-resolution grid, 8 * 8 / 4 = 16. They are all 1,
    // which puts both receivers in the same chart.
    uint32_t charts[kSystemSize * kSystemSize / 4];
    for (uint32_t& value : charts)
        value = 1;
    chart.values = charts;
    chart.width = chart.height = kSystemSize / 2;
    uint8_t visibilityBytes[4] = {'V', 'I', 'S', '1'};
    const VisibilityData visibility{visibilityBytes, 4};
    // Saving stops at the first failure, and the result is kept so that the releases below run
    // either way. The chart and visibility objects only point at arrays on this stack, so they
    // must be written before the function returns.
    const bool written =
        SaveGIFile(folder, BuildGIFileName(data, "iws", -1), &WriteKit<Enlighten::InputWorkspace, &Enlighten::WriteInputWorkspace>, workspace) &&
        SaveGIFile(folder, BuildGIFileName(data, "rsc", -1), &WriteKit<Enlighten::RadSystemCore, &Enlighten::WriteRadSystemCore>, core) &&
        SaveGIFile(folder, BuildGIFileName(data, "caw"),
                   &WriteKit<Enlighten::ClusterAlbedoWorkspaceMaterialData, &Enlighten::WriteClusterAlbedoWorkspaceMaterialData>, material) &&
        SaveGIFile(folder, BuildGIFileName(data, "vis"), &WriteEngine<VisibilityData, &WriteVisibilityData>, &visibility) &&
        SaveGIFile(folder, BuildGIFileName(data, "rgb"), &WriteTexture, &image) &&
        SaveGIFile(folder, BuildGIFileName(data, "ecm"), &WriteEngine<ChartMap, &WriteChartMap>, &chart);
    // Takes the stack array back out of the chart, which must not be left holding it when it is
    // destroyed.
    chart.values = nullptr;
    Enlighten::ReleaseInputWorkspace(workspace);
    Enlighten::ReleaseRadSystemCore(core);
    Enlighten::ReleaseClusterAlbedoWorkspaceMaterialData(material);
    return written;
}

bool WriteProbeSet(const core::string& folder)
{
    const Hash128 guid = ProbeSetGuid();
    // The GUID goes into the core, while the file names below use ProbeSetHash.
    Enlighten::RadProbeSetCore* core = Enlighten::CreateRadProbeSetCore(Geo::GeoGuid{guid.u64[0], guid.u64[1]}, kProbeCount);
    if (core == nullptr)
        return false;
    ProbeSetPositions positions(kMemTempAlloc);
    // Probes stand one unit apart along x at height 1: (0, 1, 0) to (3, 1, 0).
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
    // An allocator that is already installed is kept and stays installed. The local one is used
    // only when there is none.
    const bool installed = Geo::GetAllocator() == nullptr;
    if (installed)
        Geo::SetAllocator(&local);
    const core::string park = JoinPath(dataFolder, kParkDataFolder);
    const core::string annex = JoinPath(dataFolder, kAnnexDataFolder);
    // Systems and folders mirror the MapSystems calls of the two scenes. A failure skips the rest,
    // and files already saved are left in place.
    const bool written = WriteSystem(park, 0) && WriteSystem(park, 1) && WriteProbeSet(park) && WriteSystem(annex, 2);
    // Must happen before return, since the global pointer would otherwise outlive the local
    // allocator. The kit objects made by the writers have been released by then.
    if (installed)
        Geo::SetAllocator(nullptr);
    if (!written)
        ErrorString("The GI fixture's precomputed data could not be written.");
    return written;
}
