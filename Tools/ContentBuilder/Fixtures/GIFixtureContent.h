// The realtime-GI fixture ("-fixture gi"): a park scene whose lightmap settings map two systems
// into one 32 x 32 atlas (8 x 8 each, at (0, 0) and (16, 0)) and one probe set, and an annex scene
// with one system in an atlas of its own; each scene's precomputed data in its GI folder
// ("Levels/GI/<scene>"), written through the kit's writers. Each system's receivers are a floor
// and a wall (GIFixtureReceivers.h) whose GI points come from their lightmap coordinates, drawn
// with the content's lit shader; the park has a camera on system 0 and a sun straight above.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Hash128.h"

struct BuildScene;

namespace gifixture
{
inline constexpr int32_t kAtlasSize = 32;
inline constexpr int32_t kSystemSize = 8;
inline constexpr int32_t kSystemOffsetsX[2] = {0, 16};
inline constexpr const char kParkScenePath[] = "Levels/GIPark.scene";
inline constexpr const char kAnnexScenePath[] = "Levels/GIAnnex.scene";
inline constexpr const char kParkDataFolder[] = "Levels/GI/GIPark";
inline constexpr const char kAnnexDataFolder[] = "Levels/GI/GIAnnex";
inline constexpr int32_t kProbeCount = 4;
inline constexpr const char kReceiverShader[] = "Vorna/Lit Texture";
inline constexpr float kReceiverAlbedo = 0.8f;
inline constexpr const char kParkCameraName[] = "GI Camera";
inline constexpr Vector3f kParkCameraPosition{2.0f, 2.5f, -2.0f};
inline constexpr Vector3f kParkCameraTarget{2.0f, 0.5f, 1.5f};
inline constexpr const char kParkSunName[] = "GI Sun";
// Radians about x: pointing straight down.
inline constexpr float kParkSunPitch = 1.5707964f;
// Half strength: the floor stays well below white with the glow added.
inline constexpr float kParkSunIntensity = 0.5f;

// System i of the park (0, 1) and the annex's (2): the kit's GUID (its input hash) and the hash its
// data is stored under.
inline Hash128 SystemGuid(int32_t system)
{
    return Hash128(0x5153000000000000ull + uint64_t(system), 0xA1);
}
inline Hash128 SystemDataHash(int32_t system)
{
    return Hash128(0x0a1b000000000000ull + uint64_t(system), 0xD1);
}
Hash128 AtlasHash(int32_t atlas);
// The GI instance of a system's receiver (kFloorReceiver, kWallReceiver).
Hash128 InstanceGuid(int32_t system, int32_t receiver);
// The park's probe set: stored under this hash, known to the kit by the GUID.
Hash128 ProbeSetHash();
Hash128 ProbeSetGuid();
} // namespace gifixture

const BuildScene* GetGIFixtureScenes(size_t& outCount);
// The scenes' GI folders below the data folder.
bool WriteGIFixtureData(const core::string& dataFolder);
