// The bytes the uniform blocks of a SPIR-V module span, read from its layout decorations, so
// that a uniform descriptor covers what the shader reads rather than the largest window allowed.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Metal/MetalDevice.h"

// A block whose size cannot be read (an array sized by a specialisation constant, a member
// without an offset): it gets all of the window its buffer allows.
constexpr uint32_t kMetalUnsizedUniformBlock = UINT32_MAX;

// sizes[b]: how far into its buffer binding b of the uniform set reads (the end of the block's
// last member); 0 where the module declares no block there.
void MeasureMetalUniformBlocks(const std::vector<uint32_t>& spirv, uint32_t (&sizes)[kMetalUniformBlockCount]);
