// The scanner of the shader-description language: longest match over nine lexical modes (the
// mode decides which words are keywords), literals, nested comments, line counting and the
// "#line", "#warning" and "#error" directives. One scan at a time, process-wide.
#pragma once

#include <cstddef>
#include <cstdint>

class BaseAllocator;

namespace Lumisyn
{
class ShaderErrors;

// Token kinds: 0 is the end, 1-255 single characters, the rest below.
enum ShaderToken : int32_t
{
    kTokEnd = 0,
    kTokShader = 256,
    kTokProperties,
    kTokRange,
    kTokCategory,
    kTokSubShader,
    kTokFallback,
    kTokDependency,
    kTokCustomEditor,
    kTokTags,
    kTokLOD,
    kTokName,
    kTokPass,
    kTokGrabPass,
    kTokUsePass,
    kTokProgram,
    kTokSubProgram,
    kTokGpuProgramID,
    kTokBind,
    kTokBindChannels,
    kTokOffset,
    kTokSeparateSpecular,
    kTokZWrite,
    kTokZTest,
    kTokAlphaTest,
    kTokAlphaToMask,
    kTokFog,
    kTokStencil,
    kTokColorMask,
    kTokCull,
    kTokBlend,
    kTokBlendOp,
    kTokLighting,
    kTokMaterial,
    kTokAmbient,
    kTokDiffuse,
    kTokSpecular,
    kTokEmission,
    kTokShininess,
    kTokColorMaterial,
    kTokColor,
    kTokOn,
    kTokOff,
    kTokCullModeValue,
    kTokBlendFactorValue,
    kTokBlendOpValue,
    kTokSetTexture,
    kTokFloat,
    kTokVector,
    kTokMatrix,
    kTokMatrixHalf,
    kTokKeywords,
    kTokConstBuffer,
    kTokBindCB,
    kTokSetBuffer,
    kTokGpuProgramIndex,
    kTokVectorInt,
    kTokScalarInt,
    kTokVectorBool,
    kTokScalarBool,
    kTokVectorHalf,
    kTokScalarHalf,
    kTokVectorShort,
    kTokScalarShort,
    kTokTextureDimValue,
    kTokConstantColor,
    kTokCombine,
    kTokOne,
    kTokQuad,
    kTokDouble,
    kTokLerp,
    kTokDot3,
    kTokDot3RGBA,
    kTokLightmapMode,
    kTokTexGen,
    kTokCombinerSourceValue,
    kTokTexGenModeValue,
    kTokMode,
    kTokDensity,
    kTokFogModeValue,
    kTokRef,
    kTokReadMask,
    kTokWriteMask,
    kTokComp,
    kTokCompFront,
    kTokCompBack,
    kTokStencilPass,
    kTokFail,
    kTokZFail,
    kTokPassFront,
    kTokFailFront,
    kTokZFailFront,
    kTokPassBack,
    kTokFailBack,
    kTokZFailBack,
    kTokStencilOpValue,
    kTokCompareFuncValue,
    kTokColorMaskValue,
    kTokChannelValue,
    kTokColorMaterialValue,
    kTokPropertyRef,
    kTokNumber,
    kTokIdentifier,
    kTokQuotedString,
};

enum ScannerMode : int32_t
{
    kScanGeneral,
    kScanTextureBlock,
    kScanFogBlock,
    kScanColorMaterial,
    kScanStencilBlock,
    kScanTexGen,
    kScanBindChannel,
    kScanCompare,
    kScanColorMask,
};

// What travels with a token: enumerated values in integer, numbers in number, texts (property
// references, identifiers, quoted strings) zero-terminated in text, owned by the receiver.
struct TokenValue
{
    int32_t integer = 0;
    float number = 0.0f;
    char* text = nullptr;
    size_t textLength = 0;
};

// Copies the text (two zero bytes after it), line 1, general mode. Messages go to errors (may
// be null); token texts come from textAllocator (null: label Shader).
void BeginScan(const char* text, size_t length, ShaderErrors* errors, BaseAllocator* textAllocator);
int32_t NextToken(TokenValue& value);
void EndScan();
int32_t GetScanLine();
ScannerMode GetScanMode();
// Frees a token text from the allocator it came from.
void FreeTokenText(char* text);
// "Parse error: %s" with the message at the current line, as an error.
void ReportParseError(const char* message);
// Adds a message of the parse at the current line.
void ReportParseMessage(const char* message, bool warning);
}
