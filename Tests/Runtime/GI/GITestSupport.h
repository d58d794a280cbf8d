// What the GI cases share: a temporary folder of GI files, one system's precomputed files written
// into it through the kit's writers (one input point per output texel, facing up), and a recording
// device for the atlas textures' uploads.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/GIKit/EnlightenData.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace gitest
{
// Fresh lightmap and render settings in the manager context for a case; the ones before come back
// when it goes.
class SettingsInContext
{
public:
    // Members are initialised in declaration order, so both previous managers are read before the
    // body replaces them. Read after the first SetManagerInContext, they would be the new objects
    // and the destructor could not bring the old ones back.
    SettingsInContext()
        : lightmaps(*static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault))),
          render(*static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault))),
          m_PreviousLightmaps(GetManagerFromContext(kLightmapSettingsSlot)),
          m_PreviousRender(GetManagerFromContext(kRenderSettingsSlot))
    {
        lightmaps.Reset();
        render.Reset();
        SetManagerInContext(kLightmapSettingsSlot, &lightmaps);
        SetManagerInContext(kRenderSettingsSlot, &render);
    }
    ~SettingsInContext()
    {
        // The previous managers go back in before the two objects are destroyed, so the context
        // never holds a pointer to a destroyed one.
        SetManagerInContext(kLightmapSettingsSlot, m_PreviousLightmaps);
        SetManagerInContext(kRenderSettingsSlot, m_PreviousRender);
        DestroySingleObject(&lightmaps);
        DestroySingleObject(&render);
    }
    // A copy would destroy the same two objects a second time.
    SettingsInContext(const SettingsInContext&) = delete;
    SettingsInContext& operator=(const SettingsInContext&) = delete;

    // Both refer to objects made by the constructor and destroyed by the destructor, so a case
    // must not keep their address beyond this object.
    LightmapSettings& lightmaps;
    RenderSettings& render;

private:
    Object* m_PreviousLightmaps;
    Object* m_PreviousRender;
};

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // mkdtemp writes the unique name over the X's in place. That is why this is a writable
        // array, and why the path is taken from it only after the call.
        char pattern[] = "/tmp/vorna-gi-XXXXXX";
        path = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TemporaryFolder()
    {
        // The error_code overload reports file system errors without throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path;
};

// Adapts a typed kit writer to the untyped callback SaveGIFile takes. The writer is a template
// argument, so each instantiation is a plain function that needs no captured state. The cast is
// unchecked: T must be the type of the object passed beside it.
template<class T, bool (*kWrite)(Geo::IGeoStream&, const T&)>
bool WriteKitObject(const void* object, Geo::IGeoStream& stream)
{
    return kWrite(stream, *static_cast<const T*>(object));
}

// Write is a member function here, so it does not fit the writer parameter of the template above.
inline bool WriteRGBX(const void* object, Geo::IGeoStream& stream)
{
    return static_cast<const Geo::GeoRGBXTexture*>(object)->Write(stream);
}

// As WriteKitObject, for writers that take the object first and the stream second.
template<class T, bool (*kWrite)(const T&, Geo::IGeoStream&)>
bool WriteEngineObject(const void* object, Geo::IGeoStream& stream)
{
    return kWrite(*static_cast<const T*>(object), stream);
}

// Lays a block out as a 4-byte count with the records packed right behind it: three 4-byte records
// give 16 bytes. Records are copied as raw bytes, so T must be trivially copyable.
template<class T>
void FillCounted(Enlighten::DataBlock& block, const std::vector<T>& records)
{
    const uint32_t count = uint32_t(records.size());
    Enlighten::AllocateBlock(block, 0, int32_t(4 + sizeof(T) * count));
    std::memcpy(block.data, &count, 4);
    // An empty vector may return a null data pointer, which memcpy must not get even for zero
    // bytes. The block is then the count alone.
    if (count != 0)
        std::memcpy(static_cast<uint8_t*>(block.data) + 4, records.data(), sizeof(T) * count);
}

// The six files of a size x size system stored under the data hash, its kit GUID the given one;
// one input point per output texel unless a point count is given (output texel i then shows
// point i modulo the count; point i lies in cluster i).
inline bool WriteSystemFiles(const std::string& folder, const Hash128& dataHash, const Hash128& guid, int32_t size, int32_t pointCount = -1)
{
    const Geo::GeoGuid kitGuid{guid.u64[0], guid.u64[1]};
    const uint32_t texels = uint32_t(size * size);
    // Only a negative count means one point per texel; zero is a real request for a system without
    // points.
    const uint32_t n = pointCount < 0 ? texels : uint32_t(pointCount);
    std::vector<Enlighten::InputPoint> points(n);
    std::vector<Enlighten::MaterialPoint> materials(n);
    std::vector<uint32_t> indices(texels);
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t cluster = pointCount < 0 ? 0u : i;
        points[i] = Enlighten::InputPoint{{float(i % uint32_t(size)), 0.0f, float(i / uint32_t(size))}, {0.0f, 1.0f, 0.0f}, cluster};
        // Packs the point's half-resolution texel, x in the low 16 bits and y in the high ones.
        // With size 64, point 200 lies at (8, 0, 3) and gives 4 | 1 << 16, so 2 x 2 neighbouring
        // points share a texel.
        materials[i] = Enlighten::MaterialPoint{0, (i % uint32_t(size)) / 2 | ((i / uint32_t(size)) / 2) << 16};
    }
    // With size 4 and three points, texel 5 shows point 2. The test on n avoids a modulo by zero.
    for (uint32_t i = 0; i < texels; ++i)
        indices[i] = n != 0 ? i % n : 0;
    Enlighten::InputWorkspace* workspace = Enlighten::CreateInputWorkspace(kitGuid);
    Enlighten::RadSystemCore* core = Enlighten::CreateRadSystemCore(kitGuid, size, size, n);
    Enlighten::ClusterAlbedoWorkspaceMaterialData* material = Enlighten::CreateClusterAlbedoWorkspaceMaterialData(kitGuid);
    FillCounted(workspace->blocks[0], points);
    // Unlike the FillCounted blocks, this one has no count in front: it is one 4-byte index per
    // texel.
    Enlighten::AllocateBlock(core->blocks[0], 0, int32_t(texels * 4));
    std::memcpy(core->blocks[0].data, indices.data(), texels * 4);
    FillCounted(material->blocks[0], std::vector<Geo::GeoGuid>{kitGuid});
    FillCounted(material->blocks[1], materials);
    Geo::GeoRGBXTexture image;
    image.Create(size, size);
    // One entry per half-resolution texel, 1024 for size 64, and at least one for size 1. The
    // chart map points into this vector, which must outlive the save.
    std::vector<uint32_t> charts(size_t(texels / 4 > 0 ? texels / 4 : 1), 1u);
    const ChartMap chart{charts.data(), size / 2, size / 2};
    uint8_t visibilityBytes[2] = {1, 2};
    const VisibilityData visibility{visibilityBytes, 2};
    const core::string where(folder.c_str());
    // The chain stops at the first failed save, leaving later files unwritten. The result is held,
    // not returned, so the three kit objects are released either way.
    const bool written =
        SaveGIFile(where, BuildGIFileName(dataHash, "iws", -1), &WriteKitObject<Enlighten::InputWorkspace, &Enlighten::WriteInputWorkspace>,
                   workspace) &&
        SaveGIFile(where, BuildGIFileName(dataHash, "rsc", -1), &WriteKitObject<Enlighten::RadSystemCore, &Enlighten::WriteRadSystemCore>,
                   core) &&
        SaveGIFile(where, BuildGIFileName(dataHash, "caw"),
                   &WriteKitObject<Enlighten::ClusterAlbedoWorkspaceMaterialData, &Enlighten::WriteClusterAlbedoWorkspaceMaterialData>,
                   material) &&
        SaveGIFile(where, BuildGIFileName(dataHash, "vis"), &WriteEngineObject<VisibilityData, &WriteVisibilityData>, &visibility) &&
        SaveGIFile(where, BuildGIFileName(dataHash, "rgb"), &WriteRGBX, &image) &&
        SaveGIFile(where, BuildGIFileName(dataHash, "ecm"), &WriteEngineObject<ChartMap, &WriteChartMap>, &chart);
    Enlighten::ReleaseInputWorkspace(workspace);
    Enlighten::ReleaseRadSystemCore(core);
    Enlighten::ReleaseClusterAlbedoWorkspaceMaterialData(material);
    return written;
}

// Raw bytes into a file of the folder.
inline bool WriteBytes(const std::string& folder, const core::string& relativeName, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path = std::filesystem::path(folder) / relativeName.c_str();
    std::error_code error;
    // The name may contain subfolders. An error here is not checked, since fopen then fails and
    // reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its result also
    // catches buffered bytes that could not be flushed.
    return std::fclose(file) == 0 && written;
}

// Installs a recording device for the case (the atlas textures upload to it).
class DeviceForCase
{
public:
    DeviceForCase() : m_Previous(CurrentGfxDeviceUnchecked()) { InstallGfxDevice(&m_Device); }
    // Runs before m_Device is destroyed, so the installed device is never a dead one.
    ~DeviceForCase() { InstallGfxDevice(m_Previous); }
    DeviceForCase(const DeviceForCase&) = delete;
    DeviceForCase& operator=(const DeviceForCase&) = delete;

private:
    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous;
};
} // namespace gitest
