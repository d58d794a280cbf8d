// The animation bindings of renderers: material references per slot ("m_Materials.Array.data[n]"),
// material properties through the renderer's own sheet ("material._Name" with an optional
// component letter), and the receive-shadows switch. Made by the renderer class's initialisation;
// the animation module registers them for ClassID 25 under their binding kinds.
#pragma once

#include <cstdint>

class IAnimationBinding;

enum RendererBindingKind : int32_t
{
    kRendererBindingMaterialSlot = 21,
    kRendererBindingMaterialProperty = 22,
    kRendererBindingReceiveShadows = 26,
};

// A material-property attribute: the low 28 bits the property name's hash (or, once described,
// its name ID), bits 28-29 the component, bit 30 a colour component, bit 31 a whole float.
enum : uint32_t
{
    kMaterialBindingNameMask = 0x0FFFFFFFu,
    kMaterialBindingComponentShift = 28,
    kMaterialBindingColorBit = 1u << 30,
    kMaterialBindingFloatBit = 1u << 31,
};

void CreateRendererAnimationBindings();
void DestroyRendererAnimationBindings();
// Null before creation and after destruction.
IAnimationBinding* GetRendererAnimationBinding(RendererBindingKind kind);
