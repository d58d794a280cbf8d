// What the parser of the shader-description language builds: properties, sub-shaders of
// passes with their inherited render state, programs of sub-programs, fallback, dependencies
// and custom editor. The converter turns it into the runtime shader.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Lumisyn
{
// A literal (property -1) or a property reference (value 0).
struct ValueOrProperty
{
    float value = 0.0f;
    int32_t property = -1;

    // The braces fill value and then property, so the order of the two fields matters:
    // Literal(4.0f) gives value 4 and property -1, which marks it as no reference to a property.
    static ValueOrProperty Literal(float value) { return {value, -1}; }
};

enum : int32_t
{
    // Each target has one bit in the 32-bit targetMask, so this count cannot go above 32 without a
    // wider mask.
    kChannelTargetCount = 28,
};

struct ChannelBindings
{
    ChannelBindings();
    // Stores the source for the target (unless -1) and sets both mask bits.
    void Add(int32_t source, int32_t target);

    // The source per target, -1 where there is none. A target's bit in targetMask can be set while
    // its entry is -1, because Add records the target even for source -1.
    int32_t sources[kChannelTargetCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;
};

// The stencil operations of one group: compare, pass, fail, depth-fail.
struct StencilGroup
{
    ValueOrProperty compare = ValueOrProperty::Literal(8.0f);
    ValueOrProperty pass = ValueOrProperty::Literal(0.0f);
    ValueOrProperty fail = ValueOrProperty::Literal(0.0f);
    ValueOrProperty depthFail = ValueOrProperty::Literal(0.0f);
};

using ParsedTagMap = std::map<int32_t, int32_t>;

// The render state Category, SubShader and Pass blocks inherit.
struct ParseState
{
    // Every member of this struct is held by value, so a copy is independent: changing an inner
    // block's state leaves the outer block's state as it was.
    core::string name;
    ValueOrProperty depthTest = ValueOrProperty::Literal(4.0f);
    ValueOrProperty depthWrite = ValueOrProperty::Literal(1.0f);
    ValueOrProperty cull = ValueOrProperty::Literal(2.0f);
    ValueOrProperty offsetFactor = ValueOrProperty::Literal(0.0f);
    ValueOrProperty offsetUnits = ValueOrProperty::Literal(0.0f);
    bool lighting = false;
    ValueOrProperty alphaToMask = ValueOrProperty::Literal(0.0f);
    ValueOrProperty srcBlend = ValueOrProperty::Literal(1.0f);
    ValueOrProperty dstBlend = ValueOrProperty::Literal(0.0f);
    ValueOrProperty srcBlendAlpha = ValueOrProperty::Literal(1.0f);
    ValueOrProperty dstBlendAlpha = ValueOrProperty::Literal(0.0f);
    ValueOrProperty blendOp = ValueOrProperty::Literal(0.0f);
    ValueOrProperty blendOpAlpha = ValueOrProperty::Literal(0.0f);
    ValueOrProperty colorMask = ValueOrProperty::Literal(15.0f);
    StencilGroup stencil;
    StencilGroup stencilFront;
    StencilGroup stencilBack;
    ValueOrProperty stencilReadMask = ValueOrProperty::Literal(255.0f);
    ValueOrProperty stencilWriteMask = ValueOrProperty::Literal(255.0f);
    ValueOrProperty stencilRef = ValueOrProperty::Literal(0.0f);
    ChannelBindings channels;
    int32_t gpuProgramId = -1;
    ParsedTagMap tags;
    int32_t lod = 0;
};

enum ParsedPropertyType : int32_t
{
    kParsedPropColor = 0,
    kParsedPropVector = 1,
    kParsedPropFloat = 2,
    kParsedPropRange = 3,
    kParsedPropTexture = 4,
};

enum : uint32_t
{
    // One bit each, so one flags word can hold several: HideInInspector with HDR is 1 | 16 = 17.
    kParsedPropFlagHideInInspector = 1,
    kParsedPropFlagPerRendererData = 2,
    kParsedPropFlagNoScaleOffset = 4,
    kParsedPropFlagNormal = 8,
    kParsedPropFlagHDR = 16,
    kParsedPropFlagGamma = 32,
};

struct ParsedProperty
{
    core::string name;
    core::string description;
    std::vector<core::string> attributes;
    int32_t type = kParsedPropFloat;
    uint32_t flags = 0;
    float defaultValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    core::string defaultTextureName;
    int32_t textureDimension = 6;
};

// Parameter types: 0 float, 1 int, 2 bool, 3 half, 4 short.
struct ParsedValueParameter
{
    core::string name;
    // The numbers have no defaults, so code that declares a record plainly must fill them before
    // they are read. The same holds for the matrix, texture and named-index records below.
    int32_t index;
    int32_t arraySize;
    int32_t type;
    int32_t columns;
};

struct ParsedMatrixParameter
{
    core::string name;
    int32_t index;
    int32_t arraySize;
    int32_t type;
    int32_t rows;
};

struct ParsedTextureParameter
{
    core::string name;
    int32_t unit;
    int32_t samplerUnit;
    int32_t dimension;
};

struct ParsedNamedIndex
{
    core::string name;
    int32_t index;
};

struct ParsedConstantBuffer
{
    core::string name;
    std::vector<ParsedValueParameter> values;
    std::vector<ParsedMatrixParameter> matrices;
    int32_t size = 0;
};

// One "SubProgram" block, or one entry read from the precompiled data.
struct ParsedSubProgram
{
    ParsedSubProgram();

    int32_t gpuProgramType = 0;
    dynamic_array<uint8_t> code{kMemDynamicArray};
    int32_t gpuProgramIndex = -1;
    ChannelBindings channels;
    std::vector<ParsedValueParameter> values;
    std::vector<ParsedMatrixParameter> matrices;
    std::vector<ParsedTextureParameter> textures;
    std::vector<ParsedNamedIndex> buffers;
    std::vector<ParsedConstantBuffer> constantBuffers;
    std::vector<ParsedNamedIndex> constantBufferBindings;
    ShaderKeywordSet keywords;
};

using ParsedProgram = std::vector<ParsedSubProgram*>;
// Deletes the sub-programs and empties the list, so a pointer taken from the list earlier must not
// be used afterwards.
void DestroyParsedProgram(ParsedProgram& program);

enum ParsedPassKind : int32_t
{
    // The numbers equal those of kPassNormal, kPassUsePass and kPassGrab in Pass.h.
    kParsedPassNormal = 0,
    kParsedPassUse = 1,
    kParsedPassGrab = 2,
};

class ParserBasePass
{
public:
    // Each subclass hands in its own kind, so code holding a ParserBasePass pointer can tell which
    // subclass it may cast to.
    explicit ParserBasePass(int32_t kind) : kind(kind) {}
    // Virtual because ~ParsedSubShader deletes passes through this base type; ~ParserPass has to
    // run there to free the programs.
    virtual ~ParserBasePass() = default;
    // A copied ParserPass would own the same sub-programs a second time, so copying is ruled out
    // here for the subclasses too.
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;
    int32_t kind;
};

class ParserPass : public ParserBasePass
{
public:
    ParserPass() : ParserBasePass(kParsedPassNormal) {}
    ~ParserPass() override;

    core::string name;
    ParseState state;
    ParsedTagMap tags;
    int32_t lod = 0;
    // Slots 1 "vp" … 5 "dp"; slot 0 is not used.
    ParsedProgram programs[6];
};

class ParserUsePass : public ParserBasePass
{
public:
    ParserUsePass() : ParserBasePass(kParsedPassUse) {}
    core::string name;
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kParsedPassGrab) {}
    core::string name;
    core::string textureName;
    ParsedTagMap tags;
};

struct ParsedSubShader
{
    // Deletes the listed passes, so a pass may be listed once only and in one sub-shader only.
    ~ParsedSubShader();
    std::vector<ParserBasePass*> passes;
    ParsedTagMap tags;
    int32_t lod = 0;
};

struct ParsedShader
{
    // Frees the sub-shaders, so a parse result is handed on by pointer and freed once with
    // DestroyParsedShader, not copied.
    ~ParsedShader();
    std::vector<ParsedProperty> properties;
    std::vector<ParsedSubShader*> subShaders;
    core::string name;
    core::string customEditor;
    core::string fallback;
    std::vector<std::pair<core::string, core::string>> dependencies;
    bool fallbackOff = false;
};

// Made and destroyed with label Shader.
void DestroyParsedShader(ParsedShader* shader);
}
