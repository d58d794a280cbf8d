/*
 * Copies the runtime record between the material, the snapshots and the textures. TakeFrom fills a
 * snapshot for the substance thread, and after the render ApplyOutputsToTextures carries the
 * results into the textures. Every change of the linked or package data goes through the two
 * setters, which keep the reference counts right.
 */
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstancePackageData.h"

ProceduralMaterialData::~ProceduralMaterialData()
{
    SetLinkedData(nullptr);
    SetPackageData(nullptr);
}

void ProceduralMaterialData::Assign(const ProceduralMaterialData& source)
{
    if (&source == this)
        return;
    materialID = source.materialID;
    SetLinkedData(source.linkedData);
    SetPackageData(source.packageData);
    prototypeName = source.prototypeName;
    flags = source.flags;
    inputs = source.inputs;
    inputImages = source.inputImages;
    outputs = source.outputs;
    hash = source.hash;
    loadingBehavior = source.loadingBehavior;
}

void ProceduralMaterialData::SetPackageData(SubstancePackageData* data)
{
    AssignSubstancePackageData(packageData, data);
}

void ProceduralMaterialData::SetLinkedData(SubstanceLinkedData* data)
{
    AssignSubstanceLinkedData(linkedData, data);
}

void ProceduralMaterialData::TakeFrom(ProceduralMaterial& material)
{
    Assign(material.GetRuntimeData());
    const std::vector<PPtr<ProceduralTexture>>& textures = material.GetTextures();
    for (ProceduralOutputDesc& output : outputs)
    {
        // An output counts as present only if its texture ID is in the material's list and the
        // texture resolves. ApplyOutputs computes an output with a texture ID that is not present,
        // even when no input changed.
        output.present = false;
        for (const PPtr<ProceduralTexture>& texture : textures)
            if (texture.GetInstanceID() == output.textureInstanceID && texture.Get() != nullptr)
                output.present = true;
    }
}

void ProceduralMaterialData::ApplyOutputsToTextures()
{
    for (ProceduralOutputDesc& output : outputs)
    {
        ProceduralTexture* texture = PPtr<ProceduralTexture>(output.textureInstanceID).Get();
        if (texture == nullptr)
            continue;
        texture->AssignOutputDesc(output);
        output.present = texture->HasGeneratedPixels();
    }
}

// Only the pixels go; the texture IDs stay, so ApplyInputs finds no data at the next push and
// requests the image again.
void ProceduralMaterialData::ReleaseInputImages()
{
    for (SubstanceInputImage& image : inputImages)
        image.decoded = Image();
}
