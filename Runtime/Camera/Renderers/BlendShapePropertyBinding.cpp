/*
 * Lets animation curves drive the blend-shape weights of a skinned mesh renderer. GenerateBinding
 * reduces an attribute to the hash of its channel name, BindValue looks that hash up in the
 * target's mesh and stores the channel index, and the float getter and setter then use the index
 * without searching again. PathToAttribute and AttributeToPath deal with the serialized array
 * paths of the same weights. A single instance lives in s_Binding between Register and Unregister.
 */
#include "Runtime/Camera/Renderers/BlendShapePropertyBinding.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Utilities/CRC32.h"

namespace blendshapebinding
{
constexpr const char kAttributePrefix[] = "blendShape.";
constexpr const char kPathPrefix[] = "m_BlendShapeWeights.Array.data[";

BlendShapePropertyBinding* s_Binding = nullptr;

SkinnedMeshRenderer* RendererOf(Object* target)
{
    return target != nullptr && target->IsDerivedFromClassID(SkinnedMeshRenderer::kClassID) ? static_cast<SkinnedMeshRenderer*>(target)
                                                                                             : nullptr;
}

// The pointer field carries the channel number itself and must not be dereferenced. Channel 0 is
// stored as a null pointer, so null here is a valid binding.
int32_t ChannelOf(const BoundCurve& bound)
{
    return int32_t(reinterpret_cast<intptr_t>(bound.targetPtr));
}
} // namespace blendshapebinding

float BlendShapePropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    SkinnedMeshRenderer* renderer = blendshapebinding::RendererOf(bound.targetObject);
    return renderer != nullptr ? renderer->GetBlendShapeWeight(blendshapebinding::ChannelOf(bound)) : 0.0f;
}

void BlendShapePropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    if (SkinnedMeshRenderer* renderer = blendshapebinding::RendererOf(bound.targetObject))
        renderer->SetBlendShapeWeight(blendshapebinding::ChannelOf(bound), value);
}

bool BlendShapePropertyBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    // sizeof counts the terminating zero, hence the -1: the prefix is 11 characters long.
    const size_t prefixLength = sizeof(blendshapebinding::kAttributePrefix) - 1;
    if (isPPtrCurve || std::strncmp(attribute.c_str(), blendshapebinding::kAttributePrefix, prefixLength) != 0)
        return false;
    const char* name = attribute.c_str() + prefixLength;
    // Only the part after the prefix is hashed, "smile" for "blendShape.smile", because BindValue
    // compares the result with the hash of the bare channel name.
    outBinding.attribute = ComputeCRC32(name, std::strlen(name));
    return true;
}

int32_t BlendShapePropertyBinding::BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const
{
    SkinnedMeshRenderer* renderer = blendshapebinding::RendererOf(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (binding.isPPtrCurve != 0 || mesh == nullptr)
        return kUnboundValue;
    const dynamic_array<MeshBlendShapeChannel>& channels = mesh->GetBlendShapeData().channels;
    // The first channel with the hash wins if several share it.
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == binding.attribute)
        {
            outBound.targetObject = &target;
            outBound.targetPtr = reinterpret_cast<void*>(intptr_t(i));
            return kBoundValueFloat;
        }
    return kUnboundValue;
}

core::string BlendShapePropertyBinding::PathToAttribute(Object& target, const core::string& path)
{
    const size_t prefixLength = sizeof(blendshapebinding::kPathPrefix) - 1;
    if (std::strncmp(path.c_str(), blendshapebinding::kPathPrefix, prefixLength) != 0)
        return core::string();
    const char* digits = path.c_str() + prefixLength;
    // strtoul would also accept leading spaces or a sign, so the first character has to be a
    // digit.
    if (*digits < '0' || *digits > '9')
        return core::string();
    char* end = nullptr;
    const unsigned long index = std::strtoul(digits, &end, 10);
    SkinnedMeshRenderer* renderer = blendshapebinding::RendererOf(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    // A path ending in "data[3]" needs a mesh with at least four channels. A number too large for
    // strtoul comes back as the largest unsigned long and fails the same count test.
    if (end == nullptr || *end != ']' || mesh == nullptr || index >= mesh->GetBlendShapeChannelCount())
        return core::string();
    return core::string(blendshapebinding::kAttributePrefix) + mesh->GetBlendShapeData().channels[index].name;
}

// The index is not checked against a mesh; 3 gives "m_BlendShapeWeights.Array.data[3]".
core::string BlendShapePropertyBinding::AttributeToPath(int32_t channelIndex)
{
    return core::string(blendshapebinding::kPathPrefix) + std::to_string(channelIndex).c_str() + "]";
}

void BlendShapePropertyBinding::Register()
{
    IAnimation* module = GetKinetraAnimationModule();
    // A second call changes nothing, and without the module no instance is made, so Get keeps
    // returning null.
    if (module == nullptr || blendshapebinding::s_Binding != nullptr)
        return;
    blendshapebinding::s_Binding = VORNA_NEW(BlendShapePropertyBinding, kMemAnimation)();
    module->RegisterBindingHandler(SkinnedMeshRenderer::kClassID, kBindingType, blendshapebinding::s_Binding);
}

void BlendShapePropertyBinding::Unregister()
{
    BlendShapePropertyBinding* binding = blendshapebinding::s_Binding;
    if (binding == nullptr)
        return;
    // The module has to let go of the binding before it is deleted, or it would keep a dangling
    // pointer. If the module is already gone, the instance is still freed.
    if (IAnimation* module = GetKinetraAnimationModule())
        module->UnregisterBindingHandler(kBindingType, binding);
    blendshapebinding::s_Binding = nullptr;
    VORNA_DELETE(binding, kMemAnimation);
}

BlendShapePropertyBinding* BlendShapePropertyBinding::Get()
{
    return blendshapebinding::s_Binding;
}
