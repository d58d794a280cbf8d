// Linking procedural materials with the kit: the snapshots queued for linking packed into one
// linked assembly and render handle, their outputs shuffled into the channel order and format the
// textures take, and the kit's identifier changes followed. Runs on the substance thread only,
// one pack at a time (the kit's rename callback reaches the snapshot being packed through one
// process-wide pointer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Procedural/ProceduralTypes.h"

class ProceduralMaterialData;
class SubstanceLinkedData;
struct ProceduralLinkerHandle;

void PackSubstances(std::vector<ProceduralMaterialData*>& snapshots);
void OnLinkerUIDCollision(uint32_t kind, uint32_t previousUID, uint32_t newUID);
// 0, or the kit's code of the first output it could not make.
uint32_t ShuffleOutputs(ProceduralLinkerHandle* handle, std::vector<ProceduralOutputDesc>& outputs, std::vector<SubstanceInput>& inputs);
// The channel description of one output (memory order of its texture format).
ProceduralShuffleDesc DescribeShuffle(const ProceduralOutputDesc& output);
bool CopyLinkedData(SubstanceLinkedData& linkedData, const uint8_t* bytes, size_t size, std::vector<ProceduralMaterialData*>& packed);

// 0 64 MiB, 1 128 MiB, 2 256 MiB, 3 0, others 1 byte.
uint64_t GetMemoryBudgetBytes(int32_t level);
// The kit's pixel-format code of an engine texture format.
int32_t GetKitFormatCode(TextureFormat format);
