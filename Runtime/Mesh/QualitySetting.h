// One named quality level: the parameters that trade image quality for speed. Readers take the
// current level's record and read the field they need.
#pragma once

#include <cstdint>

#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"

struct QualitySetting
{
    static constexpr int32_t kSerializedVersion = 2;

    core::string name = "Fastest";
    int32_t pixelLightCount = 0;
    // 0 = no shadows; readers test for non-zero and for 2.
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 2.0f;
    float shadowCascade2Split = 0.33333334f;
    Vector3f shadowCascade4Split = Vector3f(0.06666667f, 0.2f, 0.46666667f);
    // Bones per skinned vertex.
    int32_t blendWeights = 1;
    // Global mip skip: top mip levels left out of every texture upload.
    int32_t textureQuality = 1;
    // 0 off, 1 per texture, 2 forced on.
    int32_t anisotropicTextures = 0;
    // Multisample count of the back buffer and camera targets.
    int32_t antiAliasing = 0;
    // Only compared between levels to decide whether the screen is set up again.
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
    int32_t asyncUploadTimeSlice = 2;
    int32_t asyncUploadBufferSize = 4;

    static const char* GetTypeString() { return "QualitySetting"; }

    // Forces every field into its range.
    void Clamp();

    // Stream order differs from memory order: the four flags come before vSyncCount.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kSerializedVersion);
        const bool storedSyncToVBL = transfer.IsVersionSmallerOrEqual(1);
        transfer.Transfer(name, "name", kFieldMetaDontAnimate);
        transfer.Transfer(pixelLightCount, "pixelLightCount", kFieldMetaDontAnimate);
        transfer.Transfer(shadows, "shadows", kFieldMetaDontAnimate);
        transfer.Transfer(shadowResolution, "shadowResolution", kFieldMetaDontAnimate);
        transfer.Transfer(shadowProjection, "shadowProjection", kFieldMetaDontAnimate);
        transfer.Transfer(shadowCascades, "shadowCascades", kFieldMetaDontAnimate);
        transfer.Transfer(shadowDistance, "shadowDistance", kFieldMetaDontAnimate);
        transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset", kFieldMetaDontAnimate);
        transfer.Transfer(shadowCascade2Split, "shadowCascade2Split", kFieldMetaDontAnimate);
        transfer.Transfer(shadowCascade4Split, "shadowCascade4Split", kFieldMetaDontAnimate);
        transfer.Transfer(blendWeights, "blendWeights", kFieldMetaDontAnimate);
        transfer.Transfer(textureQuality, "textureQuality", kFieldMetaDontAnimate);
        transfer.Transfer(anisotropicTextures, "anisotropicTextures", kFieldMetaDontAnimate);
        transfer.Transfer(antiAliasing, "antiAliasing", kFieldMetaDontAnimate);
        transfer.Transfer(softParticles, "softParticles", kFieldMetaDontAnimate);
        transfer.Transfer(softVegetation, "softVegetation", kFieldMetaDontAnimate | kSoftVegetationMetaFlag);
        transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes", kFieldMetaDontAnimate);
        transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition", kFieldMetaDontAnimate);
        transfer.Align();
        transfer.Transfer(vSyncCount, "vSyncCount", kFieldMetaDontAnimate);
        transfer.Transfer(lodBias, "lodBias", kFieldMetaDontAnimate);
        transfer.Transfer(maximumLODLevel, "maximumLODLevel", kFieldMetaDontAnimate);
        transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kFieldMetaDontAnimate);
        transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice", kFieldMetaDontAnimate);
        transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize", kFieldMetaDontAnimate);
        transfer.Align();

        // Old levels stored a flag; without it the count read above (or kept) stays.
        if (storedSyncToVBL)
        {
            bool syncToVBL = false;
            transfer.Transfer(syncToVBL, "syncToVBL");
            if (DidReadLastField(transfer))
                vSyncCount = syncToVBL ? 1 : 0;
        }
    }

private:
    // The soft-vegetation field is also hidden from inspectors.
    static constexpr uint32_t kSoftVegetationMetaFlag = 0x1;
};
