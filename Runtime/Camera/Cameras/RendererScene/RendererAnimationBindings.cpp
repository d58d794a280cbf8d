/*
 * Lets the animation system drive a renderer's material slots, its material properties and its
 * receive-shadows switch. Each binding works in two stages: GenerateBinding turns a property path
 * into a 32-bit attribute, then BindValue resolves that attribute against one object and packs the
 * result into the BoundCurve, which the get and set calls unpack on every use. The binding classes
 * hold no state of their own, so one shared instance serves any number of curves. The instances
 * exist from CreateRendererAnimationBindings to DestroyRendererAnimationBindings.
 */
#include "Runtime/Camera/Cameras/RendererScene/RendererAnimationBindings.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/GenericPropertyBinding.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace rendererbindings
{
constexpr const char kSlotPrefix[] = "m_Materials.Array.data[";
constexpr const char kPropertyPrefix[] = "material.";

// Null for a missing object or one of another class. The getters and setters go through this check
// each time, so a curve whose target is gone reads as zero and writes nothing.
Renderer* AsRenderer(Object* object)
{
    return object != nullptr && object->IsDerivedFromClassID(Renderer::kClassID) ? static_cast<Renderer*>(object) : nullptr;
}

int32_t s_EmissionColor = -1;

// The pointer field carries a plain slot number put there by MaterialSlotBinding::BindValue. It
// must never be dereferenced.
int32_t BoundSlot(const BoundCurve& bound)
{
    return int32_t(reinterpret_cast<intptr_t>(bound.targetPtr));
}

class MaterialSlotBinding : public IAnimationBinding
{
public:
    // Material slots hold object references, so the float half of the interface reads zero and
    // ignores writes.
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const override
    {
        Renderer* renderer = AsRenderer(bound.targetObject);
        const int32_t slot = BoundSlot(bound);
        // The range is tested on each write rather than at bind time, because the material count
        // can change while the curve stays bound.
        if (renderer != nullptr && slot >= 0 && slot < renderer->GetMaterialCount())
            renderer->SetMaterial(slot, instanceID);
    }
    int32_t GetPPtrValue(const BoundCurve& bound) const override
    {
        Renderer* renderer = AsRenderer(bound.targetObject);
        const int32_t slot = BoundSlot(bound);
        // An instance ID of 0 stands for no material and also covers a slot that is now past the
        // end of the list.
        return renderer != nullptr && slot >= 0 && slot < renderer->GetMaterialCount() ? renderer->GetMaterialID(slot) : 0;
    }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override
    {
        const int32_t slot = ParseSlot(attribute.c_str());
        // Only reference curves can drive a slot; outBinding is left untouched on failure.
        if (!isPPtrCurve || slot < 0)
            return false;
        outBinding.attribute = uint32_t(slot);
        return true;
    }
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override
    {
        if (binding.isPPtrCurve == 0 || AsRenderer(&target) == nullptr)
            return kUnboundValue;
        outBound.targetObject = &target;
        outBound.targetPtr = reinterpret_cast<void*>(intptr_t(binding.attribute));
        // The returned class ID tells the caller which type of object the curve refers to.
        return Material::kClassID;
    }

    // The slot index of "m_Materials.Array.data[n]", or -1.
    static int32_t ParseSlot(const char* path)
    {
        const size_t prefixLength = sizeof(kSlotPrefix) - 1;
        if (std::strncmp(path, kSlotPrefix, prefixLength) != 0 || std::strchr(path, ']') == nullptr)
            return -1;
        // strtol would accept leading spaces and a sign, so the first character has to be a digit.
        // For "m_Materials.Array.data[3]" the parse starts at "3", stops at the closing bracket
        // and gives 3, while "data[-1]" and "data[]" end here with -1.
        const char* digits = path + prefixLength;
        if (*digits < '0' || *digits > '9')
            return -1;
        char* end = nullptr;
        const long slot = std::strtol(digits, &end, 10);
        return end != nullptr && *end == ']' && slot <= 0x7FFFFFFF ? int32_t(slot) : -1;
    }
};

// The component index of a suffix letter and whether it names a colour component; -1 otherwise.
int32_t ComponentOfLetter(char letter, bool& isColor)
{
    // The two sets share no letter, so a match also settles the kind: 'b' gives 2 with isColor
    // true, 'z' gives 2 with isColor false. On -1, isColor keeps the caller's value.
    const char* const kColor = "rgba";
    const char* const kVector = "xyzw";
    for (int32_t i = 0; i < 4; ++i)
    {
        if (letter == kColor[i] || letter == kVector[i])
        {
            isColor = letter == kColor[i];
            return i;
        }
    }
    return -1;
}

// Reads and writes one float or one vector component of a named material property. Writes go to
// the renderer's own property sheet and never to the materials, so other renderers that use the
// same material keep their look.
class MaterialPropertyBinding : public FloatAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override
    {
        Renderer* renderer = AsRenderer(bound.targetObject);
        if (renderer == nullptr)
            return 0.0f;
        const uint32_t attribute = BoundAttribute(bound);
        const int32_t id = BoundNameID(bound);
        // The sheet is asked first, as that is where SetFloatValue writes: a value that was just
        // animated reads back as written. Without an entry there, the first material in slot order
        // that has the property supplies the value.
        if (const ShaderPropertySheet* sheet = renderer->GetPropertySheet())
        {
            float value = 0.0f;
            if (ReadSheet(*sheet, attribute, id, value))
                return value;
        }
        for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        {
            Material* material = PPtr<Material>(renderer->GetMaterialID(slot)).Get();
            if (material == nullptr || !material->HasProperty(id))
                continue;
            if ((attribute & kMaterialBindingFloatBit) != 0)
                return material->GetFloat(id);
            const Vector4f color = material->GetColor(id);
            // Indexes the four consecutive floats of the vector, so component 1 is y, or green for
            // a colour.
            return (&color.x)[Component(attribute)];
        }
        return 0.0f;
    }
    void SetFloatValue(const BoundCurve& bound, float value) const override
    {
        Renderer* renderer = AsRenderer(bound.targetObject);
        if (renderer == nullptr)
            return;
        const uint32_t attribute = BoundAttribute(bound);
        const int32_t id = BoundNameID(bound);
        // Creates the sheet, or copies a shared one, before the write; a sheet held by others must
        // not change under them.
        ShaderPropertySheet& sheet = renderer->GetUniquePropertySheet();
        if ((attribute & kMaterialBindingFloatBit) != 0)
            sheet.SetFloat(id, value);
        else
            sheet.SetFloatElement(id, int32_t(Component(attribute)), Vector4f(0, 0, 0, 0), 0, value);
        // The sheet's hash has to follow its contents, since SetPropertyBlock compares hashes to
        // decide whether it needs to copy.
        sheet.UpdateHash();
        // The last colour channel of the emission of a renderer in realtime GI: the GI manager
        // takes the new colour.
        ShaderPropertyName::Init(&s_EmissionColor, "_EmissionColor");
        // Lightmap index values 0xFFFE and 0xFFFF are excluded, so a renderer carrying either of
        // them sends nothing to the GI manager.
        if (id == s_EmissionColor && (attribute & kMaterialBindingFloatBit) == 0 && Component(attribute) == 2 &&
            renderer->m_RenderData.realtimeLightmapIndex < 0xFFFE)
            if (IEnlighten* gi = GetEnlightenRuntimeManager())
            {
                // Reads the whole vector back from the sheet, because this call wrote only one of
                // its channels and the manager takes the full colour.
                const int32_t index = sheet.FindIndex(kShaderPropVector, id);
                const Vector4f color = index >= 0 ? sheet.GetVector(index) : Vector4f(0, 0, 0, 0);
                gi->SetRendererEmissiveColor(renderer, ColorRGBAf(color.x, color.y, color.z, color.w));
            }
    }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override
    {
        uint32_t packed = 0;
        if (isPPtrCurve || !ParseAttribute(attribute, packed))
            return false;
        outBinding.attribute = packed;
        return true;
    }
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const override
    {
        if (binding.isPPtrCurve != 0 || AsRenderer(&target) == nullptr)
            return kUnboundValue;
        int32_t id = -1;
        // Animation data stores a hash of the name; here it becomes the name ID by which sheets
        // and materials are searched. A negative ID means the hash did not resolve and the curve
        // stays unbound.
        ShaderPropertyName::InitBuiltin(&id, binding.attribute & kMaterialBindingNameMask);
        if (id < 0)
            return kUnboundValue;
        outBound.targetObject = &target;
        // The upper 32 bits take the attribute's flag and component bits, the lower 32 the name
        // ID. With attribute 0x5ABCDEF0 and ID 42 the packed value is 0x500000000000002A, which
        // BoundAttribute and BoundNameID split again. This needs 64-bit pointers.
        outBound.targetPtr = reinterpret_cast<void*>(uintptr_t(binding.attribute & ~kMaterialBindingNameMask) << 32 | uint32_t(id));
        return kBoundValueFloat;
    }

    // "material." + name, optionally "." + one component letter.
    static bool ParseAttribute(const core::string& path, uint32_t& outAttribute)
    {
        const size_t prefixLength = sizeof(kPropertyPrefix) - 1;
        // A bare "material." without a property name is refused too.
        if (path.size() <= prefixLength || path.compare(0, prefixLength, kPropertyPrefix) != 0)
            return false;
        core::string name = path.substr(prefixLength);
        // A path without a suffix means a whole float. A valid suffix replaces this flag below, so
        // the float bit and the component bits never occur together.
        uint32_t flags = kMaterialBindingFloatBit;
        const size_t dot = name.find('.');
        if (dot != core::string::npos)
        {
            bool isColor = false;
            // Exactly one letter may follow the first dot. "_Color.g" has its dot at 6 and size 8,
            // so 'g' is looked up and gives component 1; "_Color.rg" and "_Color." fail the length
            // test.
            const int32_t component = dot + 2 == name.size() ? ComponentOfLetter(name[dot + 1], isColor) : -1;
            if (component < 0 || dot == 0)
                return false;
            // For "_Color.g" this is 1 << 28 plus the colour bit, 0x50000000.
            flags = uint32_t(component) << kMaterialBindingComponentShift | (isColor ? uint32_t(kMaterialBindingColorBit) : 0u);
            // The suffix is cut off before hashing, so the four components of one property share a
            // name hash.
            name.resize(dot);
        }
        outAttribute = (ShaderPropertyName::Hash(name.c_str()) & kMaterialBindingNameMask) | flags;
        return true;
    }

private:
    static uint32_t BoundAttribute(const BoundCurve& bound) { return uint32_t(uintptr_t(bound.targetPtr) >> 32); }
    static int32_t BoundNameID(const BoundCurve& bound) { return int32_t(uint32_t(uintptr_t(bound.targetPtr))); }
    static uint32_t Component(uint32_t attribute) { return (attribute >> kMaterialBindingComponentShift) & 3u; }

    // The result says whether the sheet has the property at all, so that a stored 0 is not
    // mistaken for a missing entry and replaced by the material's value.
    static bool ReadSheet(const ShaderPropertySheet& sheet, uint32_t attribute, int32_t id, float& outValue)
    {
        if ((attribute & kMaterialBindingFloatBit) != 0)
        {
            const int32_t index = sheet.FindIndex(kShaderPropFloat, id);
            if (index < 0)
                return false;
            outValue = sheet.GetFloat(index);
            return true;
        }
        const int32_t index = sheet.FindIndex(kShaderPropVector, id);
        if (index < 0)
            return false;
        const Vector4f vector = sheet.GetVector(index);
        outValue = (&vector.x)[Component(attribute)];
        return true;
    }
};

float GetReceiveShadows(Object* target, const BoundCurve&)
{
    Renderer* renderer = AsRenderer(target);
    return renderer != nullptr && renderer->GetReceiveShadows() ? 1.0f : 0.0f;
}

void SetReceiveShadows(Object* target, const BoundCurve&, float value)
{
    // The switch travels as a float curve, so values within 0.001 of zero count as off: 0.5 turns
    // shadows on, 0.0005 turns them off.
    if (Renderer* renderer = AsRenderer(target))
        renderer->SetReceiveShadows(value > 0.001f || value < -0.001f);
}

MaterialSlotBinding* s_SlotBinding = nullptr;
MaterialPropertyBinding* s_PropertyBinding = nullptr;
GenericPropertyBinding* s_ReceiveShadowsBinding = nullptr;
} // namespace rendererbindings

void CreateRendererAnimationBindings()
{
    using namespace rendererbindings;
    // One pointer is enough to test, since the three are created and cleared together; a second
    // call does nothing.
    if (s_SlotBinding != nullptr)
        return;
    s_SlotBinding = VORNA_NEW(MaterialSlotBinding, kMemAnimation)();
    s_PropertyBinding = VORNA_NEW(MaterialPropertyBinding, kMemAnimation)();
    s_ReceiveShadowsBinding = VORNA_NEW(GenericPropertyBinding, kMemAnimation)();
    s_ReceiveShadowsBinding->AddProperty("m_ReceiveShadows", kBoundValueBool, &GetReceiveShadows, &SetReceiveShadows);
}

void DestroyRendererAnimationBindings()
{
    using namespace rendererbindings;
    VORNA_DELETE(s_SlotBinding, kMemAnimation);
    VORNA_DELETE(s_PropertyBinding, kMemAnimation);
    VORNA_DELETE(s_ReceiveShadowsBinding, kMemAnimation);
    // Clearing the pointers makes the lookup return null again and lets the bindings be created
    // anew.
    s_SlotBinding = nullptr;
    s_PropertyBinding = nullptr;
    s_ReceiveShadowsBinding = nullptr;
}

IAnimationBinding* GetRendererAnimationBinding(RendererBindingKind kind)
{
    using namespace rendererbindings;
    switch (kind)
    {
        case kRendererBindingMaterialSlot: return s_SlotBinding;
        case kRendererBindingMaterialProperty: return s_PropertyBinding;
        case kRendererBindingReceiveShadows: return s_ReceiveShadowsBinding;
    }
    // Reached for a kind that has no binding here.
    return nullptr;
}
