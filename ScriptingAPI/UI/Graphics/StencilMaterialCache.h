// VornaEngine.UI.StencilMaterialCache: shared, counted copies of a material with stencil settings
// applied, so that every element under the same masks at the same depth renders with one
// material object. A holder keeps one use per variant it stores and releases the old variant
// after acquiring the new one, so a variant whose key did not change never reaches zero uses in
// between. The last release destroys the variant.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace VornaEngine::UI
{
// The engine's stencil codes the framework uses.
namespace StencilCodes
{
inline constexpr int32_t kKeep = 0;
inline constexpr int32_t kZero = 1;
inline constexpr int32_t kReplace = 2;
inline constexpr int32_t kEqual = 3;
inline constexpr int32_t kAlways = 8;
inline constexpr int32_t kAllColors = 15;
inline constexpr int32_t kNoColors = 0;
}

class StencilVariantEntry : public System::Object
{
    VORNA_CLASS(StencilVariantEntry, System::Object)
public:
    Managed::Ref<Material> sourceMaterial;
    Managed::Ref<Material> variantMaterial;
    int32_t useCount = 0;
    int32_t stencilRef = 0;
    int32_t passOperation = StencilCodes::kKeep;
    int32_t comparison = StencilCodes::kAlways;
    int32_t readBits = 0;
    int32_t writeBits = 0;
    bool alphaClip = false;
    int32_t colorChannels = StencilCodes::kAllColors;
};

class StencilMaterialCache : public System::Object
{
    VORNA_CLASS(StencilMaterialCache, System::Object)
public:
    using EntryList = System::Collections::Generic::List<Managed::Ref<StencilVariantEntry>>;

    // The source itself when no variant is needed (no reference, all colours), for null and for a
    // material without the stencil properties (with a warning); else the shared variant, counted.
    static Managed::Ref<Material> Acquire(Material* source, int32_t stencilRef, int32_t passOperation, int32_t comparison, int32_t colorChannels,
                                          int32_t readBits, int32_t writeBits);
    static Managed::Ref<Material> AcquireFullMasks(Material* source, int32_t stencilRef, int32_t passOperation, int32_t comparison,
                                                   int32_t colorChannels)
    {
        return Acquire(source, stencilRef, passOperation, comparison, colorChannels, 255, 255);
    }
    // Null and materials the cache did not hand out are ignored.
    static void Release(Material* variant);
    static EntryList& Variants();
    // The entry handing out that variant, or null.
    static StencilVariantEntry* EntryOf(Material* variant);
};
}
