// The runtime record of a procedural material: what the substance thread needs to link and
// render it. The material embeds one; the substance system works on heap snapshots of it and
// hands them back to the main thread, so a copy shares the linked and package data by count.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/ProceduralTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Hash128.h"

class ProceduralMaterial;
class SubstanceLinkedData;
class SubstancePackageData;

class ProceduralMaterialData
{
public:
    ProceduralMaterialData() = default;
    ProceduralMaterialData(const ProceduralMaterialData& source) { Assign(source); }
    ProceduralMaterialData& operator=(const ProceduralMaterialData& source)
    {
        Assign(source);
        return *this;
    }
    ~ProceduralMaterialData();

    // Copies every field, retaining the source's linked and package data and releasing the
    // ones held before.
    void Assign(const ProceduralMaterialData& source);
    void SetPackageData(SubstancePackageData* data);
    void SetLinkedData(SubstanceLinkedData* data);

    // Fills a snapshot from the material; each output's present flag tells whether its texture
    // can be found (main thread).
    void TakeFrom(ProceduralMaterial& material);
    // Copies each output's description into its texture and reads back whether the texture
    // holds generated pixels (main thread).
    void ApplyOutputsToTextures();
    // Frees the decoded pixels of every image input.
    void ReleaseInputImages();

    // --- On the substance thread ---
    // Reads the cache files, pushes the inputs and outputs, computes and writes the cache files;
    // the outputs land in the map by texture ID. False when nothing was computed.
    bool Render(std::map<int32_t, SubstanceGeneratedOutput>& generated);
    void ApplyInputs(int32_t pass, bool& changed, std::set<uint32_t>& compute);
    void ApplyOutputs(int32_t pass, bool& changed, std::set<uint32_t>& compute, const std::set<uint32_t>& read);
    // The cache files (loading behaviours 4 and 5): the folder named by the hash (made when
    // missing), one file per output.
    core::string GetCacheFolder() const;
    bool ReadCacheFile(const core::string& folder, const ProceduralOutputDesc& output, std::map<int32_t, SubstanceGeneratedOutput>& generated,
                       bool validateOnly) const;
    bool ReadCaches(std::set<uint32_t>& read);
    bool WriteCacheFile(const core::string& folder, const ProceduralOutputDesc& output, const SubstanceGeneratedOutput& generated) const;
    void WriteCaches(const std::map<int32_t, SubstanceGeneratedOutput>& generated, const std::set<uint32_t>& read);

    int32_t materialID = 0;
    SubstanceLinkedData* linkedData = nullptr;
    SubstancePackageData* packageData = nullptr;
    core::string prototypeName;
    uint32_t flags = 0;
    std::vector<SubstanceInput> inputs;
    std::vector<SubstanceInputImage> inputImages;
    std::vector<ProceduralOutputDesc> outputs;
    Hash128 hash;
    int32_t loadingBehavior = kProceduralLoadingGenerate;
};
