// The stored form of a procedural material: the material part, then its own fields, with the
// fix-ups every read applies (the legacy loading bit, the flags every load resets, inputs marked
// for a push) and the converting read's old layouts.
#include <type_traits>

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace proceduralmaterialtransfer
{
IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial, s_ProceduralMaterialTransfer);

// The converting read keeps what the stored data lacks and is read field by field.
template<class TransferFunction>
constexpr bool kIsConvertingRead = std::is_same_v<TransferFunction, ConvertingReadTransfer>;
} // namespace proceduralmaterialtransfer

void ProceduralMaterial::FixUpAfterRead()
{
    m_Data.loadingBehavior = int32_t(m_Data.flags & kProceduralLegacyLoadingBit);
    m_Data.flags &= ~(kProceduralLegacyLoadingBit | kProceduralInputsChangedSinceCache | kProceduralRegenerateAll);
    m_Data.flags |= kProceduralRegenerateAll;
}

template<class TransferFunction>
void ProceduralMaterial::TransferInputs(TransferFunction& transfer)
{
    if constexpr (proceduralmaterialtransfer::kIsConvertingRead<TransferFunction>)
    {
        // Stored inputs are read over the current ones: a field the data lacks keeps its value,
        // and inputs beyond the current count start from the new-input defaults.
        if (transfer.BeginTransfer("m_Inputs", "vector", nullptr, true) == ConvertingReadTransfer::kNotFound)
            return;
        int32_t count = int32_t(m_Data.inputs.size());
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            m_Data.inputs.resize(transfer.CheckedCount(count, MinimumStoredSize<SubstanceInput>()));
            for (SubstanceInput& input : m_Data.inputs)
                transfer.Transfer(input, "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(m_Data.inputs, "m_Inputs");
}

template<class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.IsVersionSmallerOrEqual(2))
    {
        int32_t maximumSize = m_Width;
        transfer.Transfer(maximumSize, "m_MaximumSize");
        if (DidReadLastField(transfer))
            m_Width = m_Height = maximumSize;
    }
    else
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
    }
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    if (transfer.IsReading() && !DidReadLastField(transfer))
        m_GenerateMipmaps = true;
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Data.flags, "m_Flags");
    if (transfer.IsReading())
        FixUpAfterRead();
    else if (transfer.IsWriting() || transfer.IsGeneratingTypeTree())
        m_Data.flags &= ~kProceduralInputsChangedSinceCache;
    transfer.Transfer(m_Data.loadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    TransferInputs(transfer);
    if (transfer.IsReading())
        for (SubstanceInput& input : m_Data.inputs)
            input.flags = (input.flags & ~kSubstanceInputHint) | kSubstanceInputPush;
    transfer.Transfer(m_Data.prototypeName, "m_PrototypeName");
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    SerializedHash128 hash{m_Data.hash};
    transfer.Transfer(hash, "m_Hash");
    if (transfer.IsReading())
        m_Data.hash = hash.hash;
    if (m_Data.prototypeName.empty())
        m_Data.prototypeName = GetName();
}

void ProceduralMaterial::InitializeProceduralMaterialTransfer()
{
    RegisterObjectTransferFunctions(kClassID, &proceduralmaterialtransfer::s_ProceduralMaterialTransfer);
}

void ProceduralMaterial::CleanupProceduralMaterialTransfer()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}
