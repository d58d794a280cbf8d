#include "Runtime/Shaders/Lumisyn/ShaderScanner.h"

#include <climits>
#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Utilities/NumberFormat.h"
#include "Runtime/Utilities/Word.h"

namespace shaderscan
{
using namespace Lumisyn;

// A word of a mode: its token, value and the mode it switches to (-1 keeps the mode).
struct ScanWord
{
    const char* text;
    int32_t token;
    int32_t value;
    int32_t nextMode;
};

constexpr int32_t kKeep = -1;

const ScanWord kGeneralWords[] = {
    {"Shader", kTokShader, 0, kKeep}, {"Properties", kTokProperties, 0, kKeep}, {"Range", kTokRange, 0, kKeep},
    {"Category", kTokCategory, 0, kKeep}, {"SubShader", kTokSubShader, 0, kKeep},
    {"Fallback", kTokFallback, 0, kKeep}, {"Dependency", kTokDependency, 0, kKeep},
    {"CustomEditor", kTokCustomEditor, 0, kKeep}, {"Tags", kTokTags, 0, kKeep}, {"LOD", kTokLOD, 0, kKeep},
    {"Name", kTokName, 0, kKeep}, {"Pass", kTokPass, 0, kScanGeneral}, {"GrabPass", kTokGrabPass, 0, kScanGeneral},
    {"UsePass", kTokUsePass, 0, kScanGeneral}, {"Program", kTokProgram, 0, kScanGeneral},
    {"SubProgram", kTokSubProgram, 0, kScanGeneral}, {"GpuProgramID", kTokGpuProgramID, 0, kKeep},
    {"Bind", kTokBind, 0, kScanBindChannel}, {"BindChannels", kTokBindChannels, 0, kKeep},
    {"Offset", kTokOffset, 0, kKeep}, {"SeparateSpecular", kTokSeparateSpecular, 0, kKeep},
    {"ZWrite", kTokZWrite, 0, kKeep}, {"ZTest", kTokZTest, 0, kScanCompare},
    {"AlphaTest", kTokAlphaTest, 0, kScanCompare}, {"AlphaToMask", kTokAlphaToMask, 0, kKeep},
    {"Fog", kTokFog, 0, kScanFogBlock}, {"Stencil", kTokStencil, 0, kScanStencilBlock},
    {"ColorMask", kTokColorMask, 0, kScanColorMask}, {"Cull", kTokCull, 0, kKeep},
    {"Blend", kTokBlend, 0, kScanGeneral}, {"BlendOp", kTokBlendOp, 0, kScanGeneral},
    {"Lighting", kTokLighting, 0, kKeep}, {"Material", kTokMaterial, 0, kKeep}, {"Ambient", kTokAmbient, 0, kKeep},
    {"Diffuse", kTokDiffuse, 0, kKeep}, {"Specular", kTokSpecular, 0, kKeep}, {"Emission", kTokEmission, 0, kKeep},
    {"Shininess", kTokShininess, 0, kKeep}, {"ColorMaterial", kTokColorMaterial, 0, kScanColorMaterial},
    {"Color", kTokColor, 0, kKeep}, {"On", kTokOn, 0, kKeep}, {"True", kTokOn, 0, kKeep},
    {"Off", kTokOff, 0, kKeep}, {"False", kTokOff, 0, kKeep}, {"Front", kTokCullModeValue, 1, kKeep},
    {"Back", kTokCullModeValue, 2, kKeep}, {"Zero", kTokBlendFactorValue, 0, kKeep},
    {"One", kTokBlendFactorValue, 1, kKeep}, {"DstColor", kTokBlendFactorValue, 2, kKeep},
    {"SrcColor", kTokBlendFactorValue, 3, kKeep}, {"OneMinusDstColor", kTokBlendFactorValue, 4, kKeep},
    {"SrcAlpha", kTokBlendFactorValue, 5, kKeep}, {"OneMinusSrcColor", kTokBlendFactorValue, 6, kKeep},
    {"DstAlpha", kTokBlendFactorValue, 7, kKeep}, {"OneMinusDstAlpha", kTokBlendFactorValue, 8, kKeep},
    {"SrcAlphaSaturate", kTokBlendFactorValue, 9, kKeep}, {"OneMinusSrcAlpha", kTokBlendFactorValue, 10, kKeep},
    // Constant-colour blending is not supported: these blend as One or Zero.
    {"ConstantColor", kTokBlendFactorValue, 1, kKeep}, {"OneMinusConstantColor", kTokBlendFactorValue, 0, kKeep},
    {"ConstantAlpha", kTokBlendFactorValue, 1, kKeep}, {"OneMinusConstantAlpha", kTokBlendFactorValue, 0, kKeep},
    {"Add", kTokBlendOpValue, 0, kKeep}, {"Sub", kTokBlendOpValue, 1, kKeep}, {"RevSub", kTokBlendOpValue, 2, kKeep},
    {"Min", kTokBlendOpValue, 3, kKeep}, {"Max", kTokBlendOpValue, 4, kKeep},
    {"LogicalClear", kTokBlendOpValue, 5, kKeep}, {"LogicalSet", kTokBlendOpValue, 6, kKeep},
    {"LogicalCopy", kTokBlendOpValue, 7, kKeep}, {"LogicalCopyInverted", kTokBlendOpValue, 8, kKeep},
    {"LogicalNoop", kTokBlendOpValue, 9, kKeep}, {"LogicalInvert", kTokBlendOpValue, 10, kKeep},
    {"LogicalAnd", kTokBlendOpValue, 11, kKeep}, {"LogicalNand", kTokBlendOpValue, 12, kKeep},
    {"LogicalOr", kTokBlendOpValue, 13, kKeep}, {"LogicalNor", kTokBlendOpValue, 14, kKeep},
    {"LogicalXor", kTokBlendOpValue, 15, kKeep}, {"LogicalEquiv", kTokBlendOpValue, 16, kKeep},
    {"LogicalAndReverse", kTokBlendOpValue, 17, kKeep}, {"LogicalAndInverted", kTokBlendOpValue, 18, kKeep},
    {"LogicalOrReverse", kTokBlendOpValue, 19, kKeep}, {"LogicalOrInverted", kTokBlendOpValue, 20, kKeep},
    {"Multiply", kTokBlendOpValue, 21, kKeep}, {"Screen", kTokBlendOpValue, 22, kKeep},
    {"Overlay", kTokBlendOpValue, 23, kKeep}, {"Darken", kTokBlendOpValue, 24, kKeep},
    {"Lighten", kTokBlendOpValue, 25, kKeep}, {"ColorDodge", kTokBlendOpValue, 26, kKeep},
    {"ColorBurn", kTokBlendOpValue, 27, kKeep}, {"HardLight", kTokBlendOpValue, 28, kKeep},
    {"SoftLight", kTokBlendOpValue, 29, kKeep}, {"Difference", kTokBlendOpValue, 30, kKeep},
    {"Exclusion", kTokBlendOpValue, 31, kKeep}, {"HSLHue", kTokBlendOpValue, 32, kKeep},
    {"HSLSaturation", kTokBlendOpValue, 33, kKeep}, {"HSLColor", kTokBlendOpValue, 34, kKeep},
    {"HSLLuminosity", kTokBlendOpValue, 35, kKeep},
};

const ScanWord kTextureWords[] = {
    {"SetTexture", kTokSetTexture, 0, kScanTextureBlock}, {"Float", kTokFloat, 0, kKeep}, {"Int", kTokFloat, 0, kKeep},
    {"Vector", kTokVector, 0, kKeep}, {"Matrix", kTokMatrix, 0, kKeep}, {"MatrixHalf", kTokMatrixHalf, 0, kKeep},
    {"Keywords", kTokKeywords, 0, kKeep}, {"ConstBuffer", kTokConstBuffer, 0, kKeep}, {"BindCB", kTokBindCB, 0, kKeep},
    {"SetBuffer", kTokSetBuffer, 0, kKeep}, {"GpuProgramIndex", kTokGpuProgramIndex, 0, kKeep},
    {"VectorInt", kTokVectorInt, 0, kKeep}, {"ScalarInt", kTokScalarInt, 0, kKeep},
    {"VectorBool", kTokVectorBool, 0, kKeep}, {"ScalarBool", kTokScalarBool, 0, kKeep},
    {"VectorHalf", kTokVectorHalf, 0, kKeep}, {"ScalarHalf", kTokScalarHalf, 0, kKeep},
    {"VectorShort", kTokVectorShort, 0, kKeep}, {"ScalarShort", kTokScalarShort, 0, kKeep},
    {"2D", kTokTextureDimValue, 2, kScanTextureBlock}, {"Rect", kTokTextureDimValue, 2, kScanTextureBlock},
    {"3D", kTokTextureDimValue, 3, kScanTextureBlock}, {"Cube", kTokTextureDimValue, 4, kScanTextureBlock},
    {"2DArray", kTokTextureDimValue, 5, kScanTextureBlock}, {"Any", kTokTextureDimValue, 6, kScanTextureBlock},
};

const ScanWord kTextureBlockWords[] = {
    {"Bind", kTokBind, 0, kKeep}, {"ConstantColor", kTokConstantColor, 0, kKeep}, {"Combine", kTokCombine, 0, kKeep},
    {"One", kTokOne, 0, kKeep}, {"Quad", kTokQuad, 0, kKeep}, {"Double", kTokDouble, 0, kKeep},
    {"Lerp", kTokLerp, 0, kKeep}, {"Dot3", kTokDot3, 0, kKeep}, {"Dot3RGBA", kTokDot3RGBA, 0, kKeep},
    {"LightmapMode", kTokLightmapMode, 0, kKeep}, {"TexGen", kTokTexGen, 0, kScanTexGen},
    {"Previous", kTokCombinerSourceValue, 0, kKeep}, {"Texture", kTokCombinerSourceValue, 1, kKeep},
    {"Constant", kTokCombinerSourceValue, 2, kKeep}, {"Primary", kTokCombinerSourceValue, 3, kKeep},
    {"Previous Alpha", kTokCombinerSourceValue, 4, kKeep}, {"Texture Alpha", kTokCombinerSourceValue, 5, kKeep},
    {"Constant Alpha", kTokCombinerSourceValue, 6, kKeep}, {"Primary Alpha", kTokCombinerSourceValue, 7, kKeep},
};

const ScanWord kTexGenWords[] = {
    {"SphereMap", kTokTexGenModeValue, 0, kScanTextureBlock}, {"EyeLinear", kTokTexGenModeValue, 0, kScanTextureBlock},
    {"CubeReflect", kTokTexGenModeValue, 0, kScanTextureBlock},
    {"CubeNormal", kTokTexGenModeValue, 0, kScanTextureBlock},
    {"ObjectLinear", kTokTexGenModeValue, 0, kScanTextureBlock},
};

const ScanWord kFogWords[] = {
    {"Color", kTokColor, 0, kKeep}, {"Mode", kTokMode, 0, kKeep}, {"Density", kTokDensity, 0, kKeep},
    {"Range", kTokRange, 0, kKeep}, {"Off", kTokFogModeValue, 0, kKeep}, {"Linear", kTokFogModeValue, 1, kKeep},
    {"Exp", kTokFogModeValue, 2, kKeep}, {"Exp2", kTokFogModeValue, 3, kKeep}, {"Global", kTokFogModeValue, -1, kKeep},
};

// The compare functions: a mode change only in the compare mode.
const ScanWord kCompareWords[] = {
    {"Never", kTokCompareFuncValue, 1, kScanGeneral}, {"Less", kTokCompareFuncValue, 2, kScanGeneral},
    {"Equal", kTokCompareFuncValue, 3, kScanGeneral}, {"LEqual", kTokCompareFuncValue, 4, kScanGeneral},
    {"Greater", kTokCompareFuncValue, 5, kScanGeneral}, {"NotEqual", kTokCompareFuncValue, 6, kScanGeneral},
    {"GEqual", kTokCompareFuncValue, 7, kScanGeneral}, {"Always", kTokCompareFuncValue, 8, kScanGeneral},
};

const ScanWord kStencilWords[] = {
    {"Ref", kTokRef, 0, kKeep}, {"ReadMask", kTokReadMask, 0, kKeep}, {"WriteMask", kTokWriteMask, 0, kKeep},
    {"Comp", kTokComp, 0, kKeep}, {"CompFront", kTokCompFront, 0, kKeep}, {"CompBack", kTokCompBack, 0, kKeep},
    {"Pass", kTokStencilPass, 0, kKeep}, {"Fail", kTokFail, 0, kKeep}, {"ZFail", kTokZFail, 0, kKeep},
    {"PassFront", kTokPassFront, 0, kKeep}, {"FailFront", kTokFailFront, 0, kKeep},
    {"ZFailFront", kTokZFailFront, 0, kKeep}, {"PassBack", kTokPassBack, 0, kKeep},
    {"FailBack", kTokFailBack, 0, kKeep}, {"ZFailBack", kTokZFailBack, 0, kKeep},
    {"Keep", kTokStencilOpValue, 0, kKeep}, {"Zero", kTokStencilOpValue, 1, kKeep},
    {"Replace", kTokStencilOpValue, 2, kKeep}, {"IncrSat", kTokStencilOpValue, 3, kKeep},
    {"DecrSat", kTokStencilOpValue, 4, kKeep}, {"Invert", kTokStencilOpValue, 5, kKeep},
    {"IncrWrap", kTokStencilOpValue, 6, kKeep}, {"DecrWrap", kTokStencilOpValue, 7, kKeep},
    {"Never", kTokCompareFuncValue, 1, kKeep}, {"Less", kTokCompareFuncValue, 2, kKeep},
    {"Equal", kTokCompareFuncValue, 3, kKeep}, {"LEqual", kTokCompareFuncValue, 4, kKeep},
    {"Greater", kTokCompareFuncValue, 5, kKeep}, {"NotEqual", kTokCompareFuncValue, 6, kKeep},
    {"GEqual", kTokCompareFuncValue, 7, kKeep}, {"Always", kTokCompareFuncValue, 8, kKeep},
};

const ScanWord kChannelWords[] = {
    {"Vertex", kTokChannelValue, 0, kScanGeneral}, {"Color", kTokChannelValue, 1, kScanGeneral},
    {"Color0", kTokChannelValue, 1, kScanGeneral}, {"Normal", kTokChannelValue, 2, kScanGeneral},
    {"TexCoord", kTokChannelValue, 3, kScanGeneral}, {"TexCoord0", kTokChannelValue, 4, kScanGeneral},
    {"TexCoord1", kTokChannelValue, 5, kScanGeneral}, {"TexCoord2", kTokChannelValue, 6, kScanGeneral},
    {"TexCoord3", kTokChannelValue, 7, kScanGeneral}, {"TexCoord4", kTokChannelValue, 8, kScanGeneral},
    {"TexCoord5", kTokChannelValue, 9, kScanGeneral}, {"TexCoord6", kTokChannelValue, 10, kScanGeneral},
    {"TexCoord7", kTokChannelValue, 11, kScanGeneral}, {"Attr0", kTokChannelValue, 12, kScanGeneral},
    {"Attr1", kTokChannelValue, 13, kScanGeneral}, {"Attr2", kTokChannelValue, 14, kScanGeneral},
    {"Attr3", kTokChannelValue, 15, kScanGeneral}, {"Attr4", kTokChannelValue, 16, kScanGeneral},
    {"Attr5", kTokChannelValue, 17, kScanGeneral}, {"Attr6", kTokChannelValue, 18, kScanGeneral},
    {"Attr7", kTokChannelValue, 19, kScanGeneral}, {"Attr8", kTokChannelValue, 20, kScanGeneral},
    {"Attr9", kTokChannelValue, 21, kScanGeneral}, {"Attr10", kTokChannelValue, 22, kScanGeneral},
    {"Attr11", kTokChannelValue, 23, kScanGeneral}, {"Attr12", kTokChannelValue, 24, kScanGeneral},
    {"Attr13", kTokChannelValue, 25, kScanGeneral}, {"Attr14", kTokChannelValue, 26, kScanGeneral},
    {"Attr15", kTokChannelValue, 27, kScanGeneral},
};

const ScanWord kColorMaterialWords[] = {
    {"Emission", kTokColorMaterialValue, 1, kScanGeneral},
    {"AmbientAndDiffuse", kTokColorMaterialValue, 2, kScanGeneral},
};

struct WordTable
{
    const ScanWord* words;
    size_t count;
};

template<size_t N>
constexpr WordTable Table(const ScanWord (&words)[N])
{
    return {words, N};
}

// Per mode, the tables in priority order (the mode's own words first).
struct ModeTables
{
    WordTable tables[3];
    int32_t count;
    bool generalWithoutColor;
};

const ModeTables kModeTables[] = {
    /* general */ {{Table(kGeneralWords), Table(kTextureWords)}, 2, false},
    /* texture block */ {{Table(kTextureBlockWords), Table(kTextureWords)}, 2, false},
    /* fog block */ {{Table(kFogWords)}, 1, false},
    /* colour material */ {{Table(kColorMaterialWords)}, 1, false},
    /* stencil block */ {{Table(kStencilWords)}, 1, false},
    /* texgen */ {{Table(kTexGenWords), Table(kGeneralWords)}, 2, false},
    /* bind channel */ {{Table(kChannelWords), Table(kGeneralWords)}, 2, true},
    /* compare */ {{Table(kCompareWords), Table(kGeneralWords)}, 2, false},
    /* colour mask: the mask word is matched apart */ {{Table(kGeneralWords)}, 1, false},
};

struct ScannerState
{
    char* buffer = nullptr;
    size_t length = 0;
    size_t position = 0;
    int32_t line = 1;
    int32_t mode = kScanGeneral;
    bool ended = false;
    ShaderErrors* errors = nullptr;
    BaseAllocator* textAllocator = nullptr;
};

ScannerState s_Scan;

bool IsIdentifierStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}

bool IsMaskChar(char c)
{
    const char upper = ToUpperAscii(c);
    return upper == 'R' || upper == 'G' || upper == 'B' || upper == 'A' || c == '0';
}

// The word matches the input at p without regard to case (the input is zero-terminated).
bool MatchesAt(const char* p, const char* word, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        if (ToUpperAscii(p[i]) != ToUpperAscii(word[i]))
            return false;
    }
    return true;
}

// The longest word of the mode at p: its entry and length (0 when none). Among words of equal
// length the earlier table wins.
const ScanWord* FindWord(const char* p, size_t* matched)
{
    const ModeTables& mode = kModeTables[s_Scan.mode];
    const ScanWord* best = nullptr;
    size_t bestLength = 0;
    for (int32_t t = 0; t < mode.count; ++t)
    {
        const WordTable& table = mode.tables[t];
        for (size_t i = 0; i < table.count; ++i)
        {
            const ScanWord& word = table.words[i];
            if (mode.generalWithoutColor && word.token == kTokColor)
                continue;
            const size_t length = std::strlen(word.text);
            if (length > bestLength && MatchesAt(p, word.text, length))
            {
                best = &word;
                bestLength = length;
            }
        }
    }
    *matched = bestLength;
    return best;
}

char* CopyText(const char* text, size_t length)
{
    char* copy = s_Scan.textAllocator != nullptr
                     ? static_cast<char*>(s_Scan.textAllocator->Allocate(length + 1, 1))
                     : static_cast<char*>(VORNA_MALLOC(kMemShader, length + 1));
    if (length != 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

size_t IdentifierLength(const char* p)
{
    if (!IsIdentifierStart(*p))
        return 0;
    size_t length = 1;
    while (IsIdentifierChar(p[length]))
        ++length;
    return length;
}

size_t NumberLength(const char* p)
{
    size_t i = *p == '-' ? 1 : 0;
    const size_t digitsStart = i;
    while (IsDigit(p[i]))
        ++i;
    if (i > digitsStart)
    {
        if (p[i] == '.')
        {
            ++i;
            while (IsDigit(p[i]))
                ++i;
        }
        return i;
    }
    if (p[i] == '.' && IsDigit(p[i + 1]))
    {
        i += 2;
        while (IsDigit(p[i]))
            ++i;
        return i;
    }
    return 0;
}

bool IsPropertyRefChar(char c)
{
    return IsIdentifierChar(c) || c == ' ' || c == '(' || c == ')' || c == ',' || c == '.';
}

size_t PropertyRefLength(const char* p)
{
    if (p[0] != '[' || !IsIdentifierStart(p[1]))
        return 0;
    size_t i = 2;
    while (IsPropertyRefChar(p[i]))
        ++i;
    return p[i] == ']' ? i + 1 : 0;
}

bool AtEnd()
{
    return s_Scan.position >= s_Scan.length;
}

void EndStream(const char* message)
{
    ReportParseError(message);
    s_Scan.ended = true;
}

// "/*" already consumed; false when the input ended inside.
bool SkipBlockComment()
{
    const char* text = s_Scan.buffer;
    int32_t depth = 1;
    size_t& i = s_Scan.position;
    while (i < s_Scan.length)
    {
        const char c = text[i];
        if (c == '/' && text[i + 1] == '*')
        {
            ++depth;
            i += 2;
        }
        else if (c == '*')
        {
            while (text[i] == '*')
                ++i;
            if (text[i] == '/')
            {
                ++i;
                if (--depth == 0)
                    return true;
            }
        }
        else if (c == '\n')
        {
            ++s_Scan.line;
            ++i;
        }
        else if (c == '\r')
        {
            ++s_Scan.line;
            i += text[i + 1] == '\n' ? 2 : 1;
        }
        else
            ++i;
    }
    return false;
}

// After "#line": blanks, up to 255 digits, the character that ends them is consumed.
void ScanLineDirective()
{
    const char* text = s_Scan.buffer;
    size_t& i = s_Scan.position;
    int64_t value = 0;
    int32_t digits = 0;
    while (true)
    {
        if (i >= s_Scan.length)
        {
            EndStream("EOF in #LINE directive");
            return;
        }
        const char c = text[i++];
        if ((c == ' ' || c == '\t') && digits == 0)
            continue;
        if (IsDigit(c) && digits < 255)
        {
            // More digits than an int holds saturate instead of overflowing.
            value = value * 10 + (c - '0');
            if (value > INT_MAX)
                value = INT_MAX;
            ++digits;
            continue;
        }
        // A CR LF pair ends the directive as one line break.
        if (c == '\r' && text[i] == '\n')
            ++i;
        break;
    }
    s_Scan.line = int32_t(value);
}

// After "#warning" or "#error": the rest of the line becomes a message of the shader.
void ScanMessageDirective(bool warning)
{
    const char* text = s_Scan.buffer;
    size_t& i = s_Scan.position;
    const char* notTerminated = warning ? "#warning not terminated" : "#error not terminated";
    while (i < s_Scan.length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= s_Scan.length || text[i] == '\r' || text[i] == '\n')
    {
        EndStream(notTerminated);
        return;
    }
    const size_t start = i;
    while (i < s_Scan.length && text[i] != '\r' && text[i] != '\n')
        ++i;
    if (i >= s_Scan.length)
    {
        EndStream(notTerminated);
        return;
    }
    ReportParseMessage(core::string(text + start, i - start).c_str(), warning);
}

int32_t ScanColorMaterial(Lumisyn::TokenValue& value)
{
    const char* text = s_Scan.buffer;
    while (s_Scan.position < s_Scan.length)
    {
        size_t matched = 0;
        const ScanWord* word = FindWord(text + s_Scan.position, &matched);
        if (word != nullptr)
        {
            s_Scan.position += matched;
            s_Scan.mode = word->nextMode;
            value.integer = word->value;
            return word->token;
        }
        ++s_Scan.position;
    }
    return kTokEnd;
}

int32_t TextToken(int32_t token, const char* begin, size_t length, Lumisyn::TokenValue& value)
{
    value.text = CopyText(begin, length);
    value.textLength = length;
    return token;
}
}

void Lumisyn::BeginScan(const char* text, size_t length, ShaderErrors* errors, BaseAllocator* textAllocator)
{
    using namespace shaderscan;
    EndScan();
    s_Scan.buffer = static_cast<char*>(VORNA_MALLOC(kMemShader, length + 2));
    if (length != 0)
        std::memcpy(s_Scan.buffer, text, length);
    s_Scan.buffer[length] = '\0';
    s_Scan.buffer[length + 1] = '\0';
    s_Scan.length = length;
    s_Scan.errors = errors;
    s_Scan.textAllocator = textAllocator;
}

void Lumisyn::EndScan()
{
    using namespace shaderscan;
    if (s_Scan.buffer != nullptr)
        VORNA_FREE(kMemShader, s_Scan.buffer);
    s_Scan = ScannerState();
}

int32_t Lumisyn::GetScanLine()
{
    return shaderscan::s_Scan.line;
}

Lumisyn::ScannerMode Lumisyn::GetScanMode()
{
    return ScannerMode(shaderscan::s_Scan.mode);
}

void Lumisyn::FreeTokenText(char* text)
{
    using namespace shaderscan;
    if (text == nullptr)
        return;
    if (s_Scan.textAllocator != nullptr)
        s_Scan.textAllocator->Deallocate(text);
    else
        VORNA_FREE(kMemShader, text);
}

void Lumisyn::ReportParseMessage(const char* message, bool warning)
{
    if (shaderscan::s_Scan.errors != nullptr)
        shaderscan::s_Scan.errors->Add(message, shaderscan::s_Scan.line, warning, false);
}

void Lumisyn::ReportParseError(const char* message)
{
    ReportParseMessage((core::string("Parse error: ") + message).c_str(), false);
}

int32_t Lumisyn::NextToken(TokenValue& value)
{
    using namespace shaderscan;
    value = TokenValue();
    const char* text = s_Scan.buffer;
    if (text == nullptr)
        return kTokEnd;
    while (!s_Scan.ended && !AtEnd())
    {
        if (s_Scan.mode == kScanColorMaterial)
            return ScanColorMaterial(value);
        size_t& i = s_Scan.position;
        const char* p = text + i;
        const char c = *p;
        if (c == ' ' || c == '\t')
        {
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r')
        {
            const char other = c == '\n' ? '\r' : '\n';
            i += p[1] == other ? 2 : 1;
            ++s_Scan.line;
            continue;
        }
        if (c == '/' && p[1] == '/')
        {
            while (i < s_Scan.length && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && p[1] == '*')
        {
            i += 2;
            if (!SkipBlockComment())
                EndStream("Block comment not closed (EOF in comment)");
            continue;
        }
        if (c == '"')
        {
            const char* close = static_cast<const char*>(std::memchr(p + 1, '"', s_Scan.length - i - 1));
            if (close != nullptr)
            {
                for (const char* q = p + 1; q < close; ++q)
                    s_Scan.line += *q == '\n' ? 1 : 0;
                i = size_t(close - text) + 1;
                return TextToken(kTokQuotedString, p + 1, size_t(close - p - 1), value);
            }
            ++i;
            return '"';
        }

        const size_t identifierLength = IdentifierLength(p);
        const size_t numberLength = NumberLength(p);
        const size_t referenceLength = PropertyRefLength(p);
        size_t wordLength = 0;
        const ScanWord* word = FindWord(p, &wordLength);
        size_t maskLength = 0;
        if (s_Scan.mode == kScanColorMask)
        {
            while (IsMaskChar(p[maskLength]))
                ++maskLength;
        }
        // Directives win over an identifier of the same length.
        if (identifierLength == 5 && MatchesAt(p, "#line", 5))
        {
            i += 5;
            ScanLineDirective();
            continue;
        }
        if ((identifierLength == 8 && MatchesAt(p, "#warning", 8)) || (identifierLength == 6 && MatchesAt(p, "#error", 6)))
        {
            i += identifierLength;
            ScanMessageDirective(identifierLength == 8);
            continue;
        }
        const size_t literalLength = identifierLength > numberLength ? identifierLength : numberLength;
        if (maskLength != 0 && maskLength >= literalLength && maskLength >= wordLength)
        {
            int32_t mask = 0;
            for (size_t k = 0; k < maskLength; ++k)
            {
                switch (ToUpperAscii(p[k]))
                {
                    case 'R': mask |= 8; break;
                    case 'G': mask |= 4; break;
                    case 'B': mask |= 2; break;
                    case 'A': mask |= 1; break;
                    default: break;
                }
            }
            i += maskLength;
            s_Scan.mode = kScanGeneral;
            value.integer = mask;
            return kTokColorMaskValue;
        }
        if (word != nullptr && wordLength >= literalLength)
        {
            i += wordLength;
            if (word->nextMode != kKeep)
                s_Scan.mode = word->nextMode;
            value.integer = word->value;
            return word->token;
        }
        if (referenceLength != 0)
        {
            i += referenceLength;
            return TextToken(kTokPropertyRef, p + 1, referenceLength - 2, value);
        }
        if (numberLength != 0 && numberLength >= identifierLength)
        {
            value.number = ParseFloat(p);
            i += numberLength;
            return kTokNumber;
        }
        if (identifierLength != 0)
        {
            i += identifierLength;
            return TextToken(kTokIdentifier, p, identifierLength, value);
        }
        ++i;
        if (c == '}' && (s_Scan.mode == kScanTextureBlock || s_Scan.mode == kScanFogBlock ||
                         s_Scan.mode == kScanStencilBlock))
            s_Scan.mode = kScanGeneral;
        // A zero byte on its own is kind 0: the end.
        return uint8_t(c);
    }
    return kTokEnd;
}
