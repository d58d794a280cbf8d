// The precomputed data files of realtime GI: one file per system or probe set and kind, named
// after the hash ("0a/0a1b...ff.iws.neo": the first byte's folder, the 32 hex digits, the kind and,
// for the processor-specific kinds, the platform), opened through the virtual file system and read
// into one object each. The engine reads two kinds itself: chart maps ("ecm": i32 width, i32
// height, width x height u32 chart IDs) and probe positions ("pos": u32 count, count x four f32).
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/dynamic_array.h"

class FileAccessor;
namespace Geo
{
class IGeoStream;
class GeoRGBXTexture;
}
namespace Enlighten
{
struct InputWorkspace;
struct ClusterAlbedoWorkspaceMaterialData;
struct RadSystemCore;
struct RadProbeSetCore;
}

// Per texel of a system's albedo texture, the chart it belongs to.
struct ChartMap
{
    uint32_t* values = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

using ProbeSetPositions = dynamic_array<Vector4f>;

// The visibility bytes of a system.
struct VisibilityData
{
    void* bytes = nullptr;
    uint32_t length = 0;
};

// 0 "ref", 1 "sse", 2-4 "nil", 5 "neo", -1 (the running platform) "neo", others "nil".
const char* GetGIPlatformName(int32_t platform);
core::string BuildGIFileName(const Hash128& hash, const char* extension);
core::string BuildGIFileName(const Hash128& hash, const char* extension, int32_t platform);
// Open for reading; a folder in an archive is tried again in the "Lightmaps" folder two levels up.
bool OpenGIFile(FileAccessor& accessor, const core::string& folder, const core::string& relativeName, bool quiet);

ChartMap* CreateChartMap();
bool ReadChartMap(ChartMap& map, Geo::IGeoStream& stream);
bool WriteChartMap(const ChartMap& map, Geo::IGeoStream& stream);
void DestroyChartMap(ChartMap* map);
ProbeSetPositions* CreateProbeSetPositions();
bool ReadProbeSetPositions(ProbeSetPositions& positions, Geo::IGeoStream& stream);
bool WriteProbeSetPositions(const ProbeSetPositions& positions, Geo::IGeoStream& stream);
void DestroyProbeSetPositions(ProbeSetPositions* positions);
// Reads u32 N and N bytes; the bytes are kept when the kit accepts them.
VisibilityData* ReadVisibilityData(Geo::IGeoStream& stream);
bool WriteVisibilityData(const VisibilityData& data, Geo::IGeoStream& stream);
void DestroyVisibilityData(VisibilityData* data);

// One file into one object: false when the file cannot be opened or (unless quiet) read; quiet
// answers true with a null object for an unreadable file.
bool LoadInputWorkspace(Enlighten::InputWorkspace*& out, const core::string& folder, const Hash128& hash, bool quiet, int32_t platform);
bool LoadVisibilityData(VisibilityData*& out, const core::string& folder, const Hash128& hash, bool quiet);
bool LoadClusterAlbedoWorkspaceMaterialData(Enlighten::ClusterAlbedoWorkspaceMaterialData*& out, const core::string& folder,
                                            const Hash128& hash, bool quiet);
bool LoadRadSystemCore(Enlighten::RadSystemCore*& out, const core::string& folder, const Hash128& hash, bool quiet, int32_t platform);
bool LoadRGBXTexture(Geo::GeoRGBXTexture*& out, const core::string& folder, const Hash128& hash, bool quiet);
bool LoadChartMap(ChartMap*& out, const core::string& folder, const Hash128& hash, bool quiet);
bool LoadRadProbeSetCore(Enlighten::RadProbeSetCore*& out, const core::string& folder, const Hash128& hash, bool quiet, int32_t platform);
bool LoadProbeSetPositions(ProbeSetPositions*& out, const core::string& folder, const Hash128& hash, bool quiet);

// Writes one object to its file in the folder (its sub-folder made), for tools and fixtures.
bool SaveGIFile(const core::string& folder, const core::string& relativeName, bool (*write)(const void* object, Geo::IGeoStream& stream),
                const void* object);
