// Joins renderers and the animation player, neither of which sees the other: the renderer
// bindings (material slots, "material._Name" properties of the renderer's own sheet, the
// receive-shadows switch) join the animation binding cache for ClassID 25, the legacy binder's
// material curves ("[1]._Color.g") write into the renderer's own material instances, and the
// animator's optimized hierarchies find the root bone of a skinned mesh renderer's mesh, and
// animators ask their renderers whether they are drawn and clear their property blocks.
// Installed once classes and modules are up, removed before they go down.
#pragma once

#include <cstdint>

class Object;

void InstallRendererAnimationWiring();
void RemoveRendererAnimationWiring();

// The legacy binder's material write: false when the target is no renderer, the index is not
// below its material count, or the slot holds no material.
bool WriteRendererMaterialProperty(Object& target, int32_t materialIndex, int32_t packedProperty, float value);
