// The material a render path draws with: made on first use for the path's shader, given the
// shader again when it changed, refused when the shader has too few passes.
#pragma once

#include <cstdint>

class Material;
class Shader;

// The slot's material for the shader, created with the hide flags when missing; null (slot
// unchanged) without a shader or when its active sub-shader has fewer passes than required.
Material* ValidateMaterialPass(Shader* shader, Material*& slot, int32_t requiredPasses, uint32_t hideFlags);
