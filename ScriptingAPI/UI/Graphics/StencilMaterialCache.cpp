/*
 * Hands out material copies keyed by source material and stencil settings, and counts their users.
 * Acquire returns the source when no variant is needed or possible, else searches the shared list
 * and either adds a use or builds a new entry. Release finds the entry by its variant and gives
 * one use back, so each counted Acquire needs one Release. The list and the property names are
 * created on first use and kept for the run.
 */
#include "ScriptingAPI/UI/Graphics/StencilMaterialCache.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
namespace
{
// The property names as managed strings, made once.
struct StencilNames
{
    // This order is shared with the values array in Acquire, which pairs names and numbers by
    // index: reference, operation, comparison, read mask, write mask, colour mask.
    const char* const names[6] = {Texts::kStencilRefProperty,      Texts::kStencilOpProperty,         Texts::kStencilCompProperty,
                                  Texts::kStencilReadMaskProperty, Texts::kStencilWriteMaskProperty, Texts::kColorMaskProperty};
    System::String* strings[6] = {};
    System::String* alphaClip = nullptr;
    System::String* keyword = nullptr;
    StencilNames()
    {
        for (int32_t i = 0; i < 6; ++i)
            strings[i] = &KeptForTheRun(System::String::New(names[i]));
        alphaClip = &KeptForTheRun(System::String::New(Texts::kAlphaClipProperty));
        keyword = &KeptForTheRun(System::String::New(Texts::kAlphaClipKeyword));
    }
};

const StencilNames& Names()
{
    // Built on the first call, so no managed string is created during static initialization.
    static const StencilNames s_Names;
    return s_Names;
}
}

StencilMaterialCache::EntryList& StencilMaterialCache::Variants()
{
    static EntryList& s_Variants = KeptForTheRun(Managed::New<EntryList>());
    return s_Variants;
}

Managed::Ref<Material> StencilMaterialCache::Acquire(Material* source, int32_t stencilRef, int32_t passOperation, int32_t comparison,
                                                     int32_t colorChannels, int32_t readBits, int32_t writeBits)
{
    // A reference of 0 with fewer colour channels still needs a variant. The source returned here
    // is not counted, and releasing it later does nothing unless it is itself a variant.
    if ((stencilRef <= 0 && colorChannels == StencilCodes::kAllColors) || source == nullptr)
        return source;
    const StencilNames& names = Names();
    // All six properties are required; the first one missing is named in the warning and ends the
    // call.
    for (int32_t i = 0; i < 6; ++i)
        if (!source->HasPropertyByName(names.strings[i]))
        {
            const core::string text = Texts::kMissingStencilPropertyPrefix + System::String::ToUTF8(source->GetName().Get()) +
                                      Texts::kMissingStencilPropertySuffix + names.names[i];
            Debug::LogWarningMessageWithContext(System::String::New(text).Get(), source);
            return source;
        }
    EntryList& variants = Variants();
    for (int32_t i = 0; i < variants.GetCount(); ++i)
    {
        StencilVariantEntry& entry = *variants[i];
        // Every argument is part of the key. alphaClip is left out because it follows from
        // passOperation and writeBits.
        if (VornaEngine::Object::OperatorEquals(entry.sourceMaterial.Get(), source) && entry.stencilRef == stencilRef &&
            entry.passOperation == passOperation && entry.comparison == comparison && entry.readBits == readBits &&
            entry.writeBits == writeBits && entry.colorChannels == colorChannels)
        {
            ++entry.useCount;
            return entry.variantMaterial;
        }
    }
    Managed::Ref<StencilVariantEntry> entry = Managed::New<StencilVariantEntry>();
    entry->useCount = 1;
    entry->sourceMaterial = source;
    entry->variantMaterial = Managed::New<Material>();
    entry->variantMaterial->ConstructCopy(source);
    entry->variantMaterial->SetHideFlags(61);
    entry->stencilRef = stencilRef;
    entry->passOperation = passOperation;
    entry->comparison = comparison;
    entry->readBits = readBits;
    entry->writeBits = writeBits;
    entry->colorChannels = colorChannels;
    // On only if the pass can change the stencil buffer: kReplace with write bits 255 turns it on,
    // while kKeep, or write bits of 0, leaves it off.
    entry->alphaClip = passOperation != StencilCodes::kKeep && writeBits > 0;
    Material& variant = *entry->variantMaterial;
    variant.SetName(System::String::New(FormatString(Texts::kStencilVariantName, stencilRef, passOperation, comparison, writeBits, readBits,
                                                     colorChannels, entry->alphaClip ? "on" : "off",
                                                     System::String::ToUTF8(source->GetName().Get()).c_str()))
                        .Get());
    const int32_t values[6] = {stencilRef, passOperation, comparison, readBits, writeBits, colorChannels};
    for (int32_t i = 0; i < 6; ++i)
        variant.SetIntAsFloatByName(names.strings[i], values[i]);
    // Unlike the six stencil properties this one is optional, so a material lacking it still gets
    // its variant.
    if (variant.HasPropertyByName(names.alphaClip))
        variant.SetIntAsFloatByName(names.alphaClip, entry->alphaClip ? 1 : 0);
    // Set explicitly both ways, so the variant does not depend on the keyword's state in the
    // source.
    if (entry->alphaClip)
        variant.EnableKeyword(names.keyword);
    else
        variant.DisableKeyword(names.keyword);
    variants.Add(entry);
    return entry->variantMaterial;
}

// A plain lookup: the use count stays as it is, and the caller must not keep the pointer past the
// entry's last release.
StencilVariantEntry* StencilMaterialCache::EntryOf(Material* variant)
{
    EntryList& variants = Variants();
    for (int32_t i = 0; i < variants.GetCount(); ++i)
        if (VornaEngine::Object::OperatorEquals(variants[i]->variantMaterial.Get(), variant))
            return variants[i].Get();
    return nullptr;
}

void StencilMaterialCache::Release(Material* variant)
{
    if (variant == nullptr)
        return;
    EntryList& variants = Variants();
    for (int32_t i = 0; i < variants.GetCount(); ++i)
    {
        StencilVariantEntry& entry = *variants[i];
        if (!VornaEngine::Object::OperatorEquals(entry.variantMaterial.Get(), variant))
            continue;
        // With two uses the first release only lowers the count to 1; the second reaches 0 and
        // destroys the material.
        if (--entry.useCount == 0)
        {
            VornaEngine::Object::Destroy(entry.variantMaterial.Get(), 0.0f);
            entry.sourceMaterial = nullptr;
            // Must come last, since entry refers to an object that the list keeps alive. The
            // return below also means the loop never continues over the shifted indices.
            variants.RemoveAt(i);
        }
        return;
    }
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(StencilVariantEntry, "VornaEngine.UI", "StencilVariantEntry", GetUIAssembly, Managed::kClassPublic)
    VORNA_FIELD(sourceMaterial).Public();
    VORNA_FIELD(variantMaterial).Public();
    VORNA_FIELD(useCount).Public();
    VORNA_FIELD(stencilRef).Public();
    VORNA_FIELD(passOperation).Public();
    VORNA_FIELD(comparison).Public();
    VORNA_FIELD(readBits).Public();
    VORNA_FIELD(writeBits).Public();
    VORNA_FIELD(alphaClip).Public();
    VORNA_FIELD(colorChannels).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(StencilMaterialCache, "VornaEngine.UI", "StencilMaterialCache", GetUIAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_METHOD(Acquire);
    // Registered as a second Acquire, an overload without the two masks, which are then both 255.
    VORNA_NAMED_METHOD("Acquire", AcquireFullMasks);
    VORNA_METHOD(Release);
VORNA_CLASS_END
