#include "Runtime/GameScripts/TextAsset.h"

#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(TextAsset, s_TextAssetTransfer);

void InitializeTextAssetClass()
{
    RegisterObjectTransferFunctions(TextAsset::kClassID, &s_TextAssetTransfer);
}

void CleanupTextAssetClass()
{
    RegisterObjectTransferFunctions(TextAsset::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(TextAsset, &InitializeTextAssetClass, nullptr, &CleanupTextAssetClass)

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

TextAsset::~TextAsset() = default;

bool TextAsset::SetScriptText(const core::string& text)
{
    m_Script = text;
    return true;
}

const core::string& TextAsset::GetScriptClassName() const
{
    static const core::string s_Empty;
    return s_Empty;
}
