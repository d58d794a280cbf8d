// What a compute program offers and what a dispatch binds: the kernel's resources as the device
// reflects them, the values outside and inside constant buffers, and the plain-byte records of
// constant uploads and resource bindings (plain bytes so that a recording client copies them).
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// A value of a compute program: type 0 float, 1 integer, other unsigned; a vector has one column
// and a row per component, a matrix its columns and rows.
struct ComputeValueInfo
{
    int32_t nameId = -1;
    int32_t type = 0;
    int32_t location = -1;
    int32_t arraySize = 1;
    int32_t rows = 1;
    int32_t columns = 1;
};

struct ComputeConstantBufferInfo
{
    int32_t nameId = -1;
    int32_t size = 0;
    dynamic_array<ComputeValueInfo> fields{kMemShader};
};

// A named binding: a texture's unit and sampler (-1 none), an image unit, a buffer binding with
// the atomic-counter binding and byte offset of its hidden counter (-1 none).
struct ComputeResourceInfo
{
    int32_t nameId = -1;
    int32_t binding = -1;
    int32_t sampler = -1;
    int32_t counterBinding = -1;
    int32_t counterOffset = -1;
};

struct ComputeKernelInfo
{
    dynamic_array<ComputeResourceInfo> textures{kMemShader};
    dynamic_array<ComputeResourceInfo> randomWriteTextures{kMemShader};
    dynamic_array<ComputeResourceInfo> buffers{kMemShader};
    dynamic_array<ComputeResourceInfo> samplers{kMemShader};
    // Constant buffers by name with their bindings.
    dynamic_array<ComputeResourceInfo> constantBufferBindings{kMemShader};
    int32_t threadGroupSize[3] = {0, 0, 0};
};

enum : int32_t
{
    kMaxComputeConstantBuffers = 8,
    kMaxComputeTextures = 16,
    kMaxComputeBuffers = 16,
    kMaxComputeRandomWriteTargets = 8,
    // The binding a buffer is given when it has none of its own (bound for its counter only).
    kComputeNoBinding = 2147483647,
    // A random-write slot with this bit names a texture; without it a buffer.
    kComputeRandomWriteTextureBit = int32_t(0x80000000u),
};

// One upload of constant buffers: buffer i takes sizes[i] bytes from data + offsets[i] when bit i of
// the dirty mask is set and is bound at bindings[i] (negative: left alone).
struct ComputeConstantUpload
{
    int32_t count = 0;
    uint32_t dirtyMask = 0;
    uint32_t ids[kMaxComputeConstantBuffers] = {};
    uint32_t sizes[kMaxComputeConstantBuffers] = {};
    uint32_t offsets[kMaxComputeConstantBuffers] = {};
    int32_t bindings[kMaxComputeConstantBuffers] = {};
};

// What a dispatch reads and writes. Textures: id, dimension, unit, shared sampler kind (0..3, 4
// none). Buffers: compute buffer id, binding, counter binding and its byte offset. Random-write
// targets: a texture (slot with kComputeRandomWriteTextureBit, the image unit below it) or a buffer.
struct ComputeResourceBindings
{
    struct Texture
    {
        uint32_t id;
        int32_t dimension;
        int32_t unit;
        int32_t samplerKind;
    };
    struct Buffer
    {
        uint32_t id;
        int32_t binding;
        int32_t counterBinding;
        int32_t counterOffset;
    };
    struct Target
    {
        uint32_t textureId;
        uint32_t bufferId;
        int32_t slot;
        int32_t counterBinding;
        int32_t counterOffset;
    };
    int32_t textureCount = 0;
    int32_t bufferCount = 0;
    int32_t targetCount = 0;
    Texture textures[kMaxComputeTextures] = {};
    Buffer buffers[kMaxComputeBuffers] = {};
    Target targets[kMaxComputeRandomWriteTargets] = {};
};
