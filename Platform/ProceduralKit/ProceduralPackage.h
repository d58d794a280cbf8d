// The kit's two byte formats and the model they share. A package holds graphs; a linked assembly
// holds the graphs of every package pushed into a linker (identifiers made unique), the inputs made
// constants, the shuffled outputs and the outputs selected for rendering.
//
// All values little-endian; a text is a u32 length (at most 1024) and its bytes.
// Package: u32 magic "VPKG", u32 version 1, u32 graph count (at most 256), then each graph:
//   text prototype name; u32 input count (at most 256), per input: u32 identifier, i32 type,
//   4 f32 default, text name; u32 output count (at most 256), per output: u32 UID, u32 generator,
//   then 4 parameters of u32 source (0 the value, 1 the input named by the identifier), u32
//   identifier and 4 f32 value.
// Linked assembly: u32 magic "VLNK", u32 version 1, the graphs as above with, after each input's
//   name, u32 constant flag and 4 i32 constant values; u32 shuffled-output count (at most 1024), per
//   shuffle: u32 UID, i32 format code, i32 mip count, 4 channels of u32 source UID, i32 channel,
//   f32 level low, f32 level high, then i32 use-levels; u32 selected count (at most 4096) and the
//   selected UIDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"

namespace proceduralkit
{
enum : uint32_t
{
    kPackageMagic = 0x474B5056u,  // "VPKG"
    kAssemblyMagic = 0x4B4E4C56u, // "VLNK"
    kFormatVersion = 1,
    kMaxTextLength = 1024,
    kMaxGraphs = 256,
    kMaxInputs = 256,
    kMaxOutputs = 256,
    kMaxShuffles = 1024,
    kMaxSelected = 4096,
};

// What makes an output's pixels. Parameters: 0 colour A, 1 colour B (the image input for
// kImage), 2 pattern (x scale or cells, y noise octaves, z 1 for a vertical gradient), 3 motion
// (x, y: pattern units moved per second of "$time").
enum Generator : uint32_t
{
    kGeneratorSolid = 0,
    kGeneratorGradient = 1,
    kGeneratorChecker = 2,
    kGeneratorNoise = 3,
    kGeneratorImage = 4,
    kGeneratorCount = 5,
};

enum ParameterSource : uint32_t
{
    kParameterValue = 0,
    kParameterInput = 1,
};

struct Parameter
{
    uint32_t source = kParameterValue;
    uint32_t identifier = 0;
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct InputDef
{
    uint32_t identifier = 0;
    int32_t type = kProceduralInputFloat;
    float defaultValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string name;
    bool constant = false;
    int32_t constantValue[4] = {0, 0, 0, 0};
};

struct OutputDef
{
    uint32_t uid = 0;
    uint32_t generator = kGeneratorSolid;
    Parameter parameters[4];
};

struct GraphDef
{
    std::string prototype;
    std::vector<InputDef> inputs;
    std::vector<OutputDef> outputs;
};

struct ShuffleDef
{
    uint32_t uid = 0;
    int32_t formatCode = 0;
    int32_t mipCount = 0;
    ProceduralShuffleDesc channels;
};

// Selected outputs and the shuffles whose every source is selected are what a render handle
// made from the assembly computes.
struct Assembly
{
    std::vector<GraphDef> graphs;
    std::vector<ShuffleDef> shuffles;
    std::vector<uint32_t> selected;
};

// False (and an unchanged model) for bytes that are not a whole, consistent package.
bool ReadPackage(const void* bytes, size_t size, Assembly& package);
std::vector<uint8_t> WritePackage(const Assembly& package);
// As packages, plus the shuffles' sources and the selection naming outputs that exist.
bool ReadAssembly(const void* bytes, size_t size, Assembly& assembly);
std::vector<uint8_t> WriteAssembly(const Assembly& assembly);

bool IsValidInputType(int32_t type);
} // namespace proceduralkit
