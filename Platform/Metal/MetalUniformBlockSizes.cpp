/*
 * Walks a SPIR-V module once, recording types, constants, layout decorations and Uniform variables
 * by id, then works out how many bytes the blocks of the uniform set span. ReadModule fills the
 * Module maps; MeasureMetalUniformBlocks follows each variable's pointer to its struct and lets
 * Span recurse through the members. Reading finishes before measuring because SPIR-V places
 * decorations ahead of the types they describe. A layout that cannot be resolved travels up as
 * kUnknown and ends as kMetalUnsizedUniformBlock.
 */
#include "Platform/Metal/MetalUniformBlockSizes.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// The SPIR-V opcodes, decorations and storage class the sizes are read from.
enum : uint32_t
{
    kOpTypeInt = 21,
    kOpTypeFloat = 22,
    kOpTypeVector = 23,
    kOpTypeMatrix = 24,
    kOpTypeArray = 28,
    kOpTypeStruct = 30,
    kOpTypePointer = 32,
    kOpConstant = 43,
    kOpVariable = 59,
    kOpDecorate = 71,
    kOpMemberDecorate = 72,
    kDecorationRowMajor = 4,
    kDecorationArrayStride = 6,
    kDecorationMatrixStride = 7,
    kDecorationBinding = 33,
    kDecorationDescriptorSet = 34,
    kDecorationOffset = 35,
    kStorageClassUniform = 2,
};

// Larger than a 32-bit offset, stride or length, so Find and Span can return it beside real
// values.
constexpr uint64_t kUnknown = UINT64_MAX;
// Deeper nesting than any block declares: a malformed module, not measured.
constexpr int kMaxDepth = 32;

// A decoration of another kind also creates the entry, so a member can be present while its offset
// is still kUnknown; Span tests for both.
struct MemberLayout
{
    uint64_t offset = kUnknown;
    uint64_t matrixStride = kUnknown;
    bool rowMajor = false;
};

struct Module
{
    // Type id -> its instruction's words after the result id (the opcode first).
    std::unordered_map<uint32_t, std::vector<uint32_t>> types;
    // Filled from kOpConstant alone, so an array length given by a specialisation constant is not
    // found and the array stays unmeasured.
    std::unordered_map<uint32_t, uint32_t> constants;
    std::unordered_map<uint32_t, uint32_t> arrayStrides;
    // Struct id << 32 | member index.
    std::unordered_map<uint64_t, MemberLayout> members;
    std::unordered_map<uint32_t, uint32_t> bindings;
    std::unordered_map<uint32_t, uint32_t> sets;
    // Uniform-storage variables: id -> pointer type id.
    std::unordered_map<uint32_t, uint32_t> uniforms;
};

template<class Map>
uint64_t Find(const Map& map, typename Map::key_type key)
{
    auto found = map.find(key);
    return found == map.end() ? kUnknown : found->second;
}

// The bytes a value of type id spans, laid out as layout says (matrix stride and order come with
// the member holding the matrix); kUnknown when the decorations do not say.
uint64_t Span(const Module& module, uint32_t id, const MemberLayout& layout, int depth)
{
    auto found = module.types.find(id);
    // The depth limit also ends the recursion for a struct that contains itself.
    if (depth > kMaxDepth || found == module.types.end())
        return kUnknown;
    const std::vector<uint32_t>& type = found->second;
    switch (type[0])
    {
        case kOpTypeInt:
        case kOpTypeFloat:
            return type.size() > 1 ? type[1] / 8 : kUnknown;
        case kOpTypeVector:
        {
            const uint64_t component = type.size() > 2 ? Span(module, type[1], layout, depth + 1) : kUnknown;
            // Components are packed: three 32-bit floats give 12 bytes, not 16.
            return component == kUnknown ? kUnknown : component * type[2];
        }
        case kOpTypeMatrix:
        {
            // Column-major matrices store a column per stride, row-major ones a row.
            auto column = type.size() > 2 ? module.types.find(type[1]) : module.types.end();
            if (layout.matrixStride == kUnknown || column == module.types.end() || column->second.size() < 3)
                return kUnknown;
            // type[2] is the column count, column->second[2] the components in a column. With
            // stride 16, four columns of three components span 64 bytes column-major and 48
            // row-major.
            return layout.matrixStride * (layout.rowMajor ? column->second[2] : type[2]);
        }
        case kOpTypeArray:
        {
            const uint64_t length = type.size() > 2 ? Find(module.constants, type[2]) : kUnknown;
            const uint64_t stride = Find(module.arrayStrides, id);
            // The stride already covers the element and its padding, so the element type is not
            // visited: four floats at stride 16 span 64 bytes. Both factors are 32-bit values, so
            // the product stays below kUnknown.
            return length == kUnknown || stride == kUnknown ? kUnknown : length * stride;
        }
        case kOpTypeStruct:
        {
            uint64_t end = 0;
            for (size_t member = 1; member < type.size(); ++member)
            {
                auto memberLayout = module.members.find(uint64_t(id) << 32 | (member - 1));
                if (memberLayout == module.members.end() || memberLayout->second.offset == kUnknown)
                    return kUnknown;
                const uint64_t span = Span(module, type[member], memberLayout->second, depth + 1);
                if (span == kUnknown)
                    return kUnknown;
                // Offsets need not ascend, hence the maximum. A 64-byte matrix at 0 and a 12-byte
                // vector at 64 end at 76; the end is not rounded up to an alignment.
                end = std::max(end, memberLayout->second.offset + span);
            }
            return end;
        }
        default:
            return kUnknown;
    }
}

bool ReadModule(const std::vector<uint32_t>& spirv, Module& module)
{
    // Words 0-4 are the header.
    for (size_t at = 5; at < spirv.size();)
    {
        const uint32_t wordCount = spirv[at] >> 16, opcode = spirv[at] & 0xffff;
        // A zero count would never advance the loop, and a count past the end would read outside
        // the vector.
        if (wordCount == 0 || at + wordCount > spirv.size())
            return false;
        const uint32_t* words = &spirv[at + 1];
        const uint32_t operands = wordCount - 1;
        switch (opcode)
        {
            case kOpTypeInt:
            case kOpTypeFloat:
            case kOpTypeVector:
            case kOpTypeMatrix:
            case kOpTypeArray:
            case kOpTypeStruct:
            case kOpTypePointer:
                if (operands >= 1)
                {
                    std::vector<uint32_t>& type = module.types[words[0]];
                    type.assign(1, opcode);
                    // For a pointer this leaves opcode, storage class and pointee id, so the
                    // pointee sits at index 2.
                    type.insert(type.end(), words + 1, words + operands);
                }
                break;
            case kOpConstant:
                // Constants and variables name their result type first and their own id second,
                // unlike the type instructions.
                if (operands >= 3)
                    module.constants[words[1]] = words[2];
                break;
            case kOpVariable:
                if (operands >= 3 && words[2] == kStorageClassUniform)
                    module.uniforms[words[1]] = words[0];
                break;
            case kOpDecorate:
                if (operands >= 3 && words[1] == kDecorationBinding)
                    module.bindings[words[0]] = words[2];
                else if (operands >= 3 && words[1] == kDecorationDescriptorSet)
                    module.sets[words[0]] = words[2];
                else if (operands >= 3 && words[1] == kDecorationArrayStride)
                    module.arrayStrides[words[0]] = words[2];
                break;
            case kOpMemberDecorate:
                if (operands >= 3)
                {
                    MemberLayout& member = module.members[uint64_t(words[0]) << 32 | words[1]];
                    // Row-major carries no literal, so three operands are enough; offset and
                    // matrix stride have theirs in the fourth.
                    if (words[2] == kDecorationRowMajor)
                        member.rowMajor = true;
                    else if (operands >= 4 && words[2] == kDecorationOffset)
                        member.offset = words[3];
                    else if (operands >= 4 && words[2] == kDecorationMatrixStride)
                        member.matrixStride = words[3];
                }
                break;
            default:
                break;
        }
        at += wordCount;
    }
    return true;
}
} // namespace

void MeasureMetalUniformBlocks(const std::vector<uint32_t>& spirv, uint32_t (&sizes)[kMetalUniformBlockCount])
{
    std::fill(sizes, sizes + kMetalUniformBlockCount, 0u);
    Module module;
    if (!ReadModule(spirv, module))
    {
        // A module that was only partly read may lack decorations, so none of its sizes are used.
        std::fill(sizes, sizes + kMetalUniformBlockCount, kMetalUnsizedUniformBlock);
        return;
    }
    for (const auto& [variable, pointer] : module.uniforms)
    {
        const uint64_t set = Find(module.sets, variable), binding = Find(module.bindings, variable);
        // A variable without a set or binding decoration has kUnknown there and is skipped by the
        // same tests.
        if (set != kMetalUniformSet || binding >= kMetalUniformBlockCount)
            continue;
        auto pointerType = module.types.find(pointer);
        uint64_t span = kUnknown;
        // Only a single block fits a binding of the set; anything else is not measured.
        if (pointerType != module.types.end() && pointerType->second[0] == kOpTypePointer && pointerType->second.size() > 2)
        {
            auto block = module.types.find(pointerType->second[2]);
            if (block != module.types.end() && block->second[0] == kOpTypeStruct)
                span = Span(module, pointerType->second[2], MemberLayout(), 0);
        }
        // kUnknown and spans too large for 32 bits both become the unsized mark. Being the largest
        // value, it also wins the maximum when several variables share a binding, whatever order
        // the map yields them in.
        const uint32_t size = span >= kMetalUnsizedUniformBlock ? kMetalUnsizedUniformBlock : uint32_t(span);
        sizes[binding] = std::max(sizes[binding], size);
    }
}
