/*
 * Turns shader text into a ParsedShader tree by recursive descent with one token of lookahead.
 * ParseShader sets up the scanner and the error sink, runs a Parser over the text and returns the
 * tree, or null if the parse fails. Render state lives on a stack: Category, SubShader, Pass and
 * Stencil blocks each start as a copy of the state around them, commands change the top copy, and
 * what must survive is copied out before the block is popped. Program blocks travel separately,
 * through the parser's slots, which a Pass takes over when it closes. The error sink is a global,
 * so one parse has to finish before the next begins.
 */
#include "Runtime/Shaders/Lumisyn/ShaderParser.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Lumisyn/ShaderScanner.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/Logging.h"

namespace shaderparse
{
using namespace Lumisyn;

constexpr uint64_t kTempStringBytes = 32768;
// An open Category keeps its keyword, "{", its command list and its item list on the stack.
constexpr int32_t kStackEntriesPerBlock = 4;

// These 16 targets, 12 to 27, are open to every source in IsValidChannelBinding.
bool IsAttributeTarget(int32_t target)
{
    return target >= 12 && target <= 27;
}

// A target of -1 or an attribute target goes with any source. Otherwise source 0 pairs only with
// target 0, while sources 1 and 2 cross over to targets 2 and 1, so (1, 1) is refused. Sources 3
// to 7 may use any target from 3 to 11: (7, 3) passes and (7, 2) does not.
bool IsValidChannelBinding(int32_t source, int32_t target)
{
    return target == -1 || IsAttributeTarget(target) || (source == 0 && target == 0) || (source == 1 && target == 2) ||
           (source == 2 && target == 1) || (source >= 3 && source <= 7 && target >= 3 && target <= 11);
}

// Pairs a renderer number with the word that a SubProgram name must contain for it. A renderer
// that is neither listed here nor handled by the first branch of AcceptsSubProgramName has no word
// to satisfy.
const char* const kRendererWords[][2] = {{"0", "opengl"}, {"1", "d3d9"},     {"2", "d3d11"},   {"3", "ps3"},
                                         {"6", "xbox360"}, {"12", "psp2"}, {"13", "ps4"}, {"14", "xboxone"}};

// Decides from its name whether a SubProgram is kept for this renderer and device. The words are
// searched as substrings, so they may stand anywhere in the name: "opengl hw_tier02" passes for
// renderer 0 only where caps.hardwareTier is 1.
bool AcceptsSubProgramName(const char* name, int32_t renderer)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // These renderers take their words from the device at run time. One match among the platform
    // names is enough, null entries are skipped, and an empty list refuses the name.
    if (renderer == 8 || renderer == 11 || renderer == 17)
    {
        bool any = false;
        for (int32_t i = 0; i < caps.shaderPlatformNameCount && !any; ++i)
            any = caps.shaderPlatformNames[i] != nullptr && std::strstr(name, caps.shaderPlatformNames[i]) != nullptr;
        if (!any)
            return false;
    }
    else
    {
        for (const auto& entry : kRendererWords)
        {
            if (std::atoi(entry[0]) == renderer && std::strstr(name, entry[1]) == nullptr)
                return false;
        }
    }
    // The words count from 01 but hardwareTier counts from 0, hence the minus one below. A name
    // without a tier word passes on every tier, and a name with two different tier words passes on
    // none.
    for (int32_t tier = 1; tier <= 3; ++tier)
    {
        const char word[] = {'h', 'w', '_', 't', 'i', 'e', 'r', '0', char('0' + tier), '\0'};
        if (std::strstr(name, word) != nullptr && caps.hardwareTier != tier - 1)
            return false;
    }
    return true;
}

// Matches without regard to case; "Gamma" and "sRGB" give the same flag. Zero means the attribute
// is not in the table, and ParseProperty then keeps its text instead.
uint32_t PropertyFlagOf(const core::string& attribute)
{
    struct Flag
    {
        const char* name;
        uint32_t flag;
    };
    static const Flag kFlags[] = {{"HideInInspector", kParsedPropFlagHideInInspector},
                                  {"PerRendererData", kParsedPropFlagPerRendererData},
                                  {"NoScaleOffset", kParsedPropFlagNoScaleOffset},
                                  {"Normal", kParsedPropFlagNormal},
                                  {"HDR", kParsedPropFlagHDR},
                                  {"Gamma", kParsedPropFlagGamma},
                                  {"sRGB", kParsedPropFlagGamma}};
    for (const Flag& flag : kFlags)
    {
        if (CompareStringsIgnoreCase(attribute.c_str(), flag.name) == 0)
            return flag.flag;
    }
    return 0;
}

// Adds the tags of one finished block to those already held, including inherited ones. With the
// insert of a standard map, a key that is already present keeps its old value.
void MergeTags(ParsedTagMap& target, const ParsedTagMap& block)
{
    for (const auto& tag : block)
        target.insert(tag);
}

// Parse methods return false on failure and their callers pass that straight up to Run. Nothing
// tries to pick up again after an error, so a failed Parser is only good for destruction. Methods
// called from ParseStateCommand start after the command word, which it has already taken; those
// called from ParseBodyItem take their keyword themselves.
class Parser
{
public:
    // The bottom state holds the defaults that the outermost blocks copy. It has no matching Pop,
    // so Top() is valid from the start. The result is held by reference and must outlive the
    // parser.
    Parser(int32_t renderer, ParsedShader& result) : m_Renderer(renderer), m_Result(result)
    {
        m_States.reserve(16);
        m_States.emplace_back();
    }
    // A slot can still be filled here if the parse failed inside a pass, or if a program stood
    // outside a pass and no later pass discarded it.
    ~Parser()
    {
        FreeToken();
        for (ParsedProgram& program : m_Slots)
            DestroyParsedProgram(program);
    }

    // The first Advance loads the lookahead token that all later tests read. Anything left in the
    // text after the shader's closing brace makes the parse fail.
    bool Run()
    {
        Advance();
        return ParseShaderBlock() && Expect(kTokEnd);
    }

private:
    // --- tokens ---
    void FreeToken()
    {
        FreeTokenText(m_Value.text);
        m_Value.text = nullptr;
    }
    // The current text is freed before the next token is scanned, so whatever is needed from
    // m_Value has to be read or copied before this call.
    void Advance()
    {
        FreeToken();
        m_Token = NextToken(m_Value);
    }
    // Only the first failure is reported, so methods further up can fail as well without adding
    // messages. The constant false lets callers write "return Fail()".
    bool Fail()
    {
        if (!m_Failed)
            ReportParseError("syntax error");
        m_Failed = true;
        return false;
    }
    bool Is(int32_t token) const { return m_Token == token; }
    // The end token is matched but stays current, since there is nothing behind it to scan.
    bool Expect(int32_t token)
    {
        if (m_Token != token)
            return Fail();
        if (token != kTokEnd)
            Advance();
        return true;
    }
    bool Accept(int32_t token)
    {
        if (m_Token != token)
            return false;
        Advance();
        return true;
    }
    // The token's text, then the next token.
    bool TakeText(int32_t token, core::string& out)
    {
        if (m_Token != token)
            return Fail();
        // The text is copied by its length, and before Advance frees it.
        out.assign(m_Value.text, m_Value.textLength);
        Advance();
        return true;
    }
    bool TakeNumber(float& out)
    {
        if (m_Token != kTokNumber)
            return Fail();
        out = m_Value.number;
        Advance();
        return true;
    }
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, while 3e9 gives INT32_MAX.
    // The lower bound is tested with a negated comparison because a NaN fails every comparison: it
    // lands in the first branch and becomes 0 instead of reaching the cast, where the result would
    // be undefined.
    bool TakeInt(int32_t& out)
    {
        float number;
        if (!TakeNumber(number))
            return false;
        // Saturated: a number outside the int range (or not a number) has no int of its own.
        if (!(number > -2147483648.0f))
            out = number < 0.0f ? INT32_MIN : 0;
        else
            out = number < 2147483648.0f ? int32_t(number) : INT32_MAX;
        return true;
    }
    bool TakeEnum(int32_t token, int32_t& out)
    {
        if (m_Token != token)
            return Fail();
        out = m_Value.integer;
        Advance();
        return true;
    }

    // --- values ---
    // A property reference or the literal of the kind (token kTokNumber for floats).
    bool TakeValue(int32_t literalToken, ValueOrProperty& out)
    {
        // For a reference the value is set to 0 and the property identifies what to look up. Init
        // reads the token's text, so it has to run before Advance.
        if (m_Token == kTokPropertyRef)
        {
            out.value = 0.0f;
            ShaderPropertyName::Init(&out.property, m_Value.text);
            Advance();
            return true;
        }
        if (m_Token != literalToken)
            return Fail();
        // Enum words carry their value in m_Value.integer. Converting it to float lets numbers and
        // enum values share one field, and a property of -1 marks the result as a literal.
        out.value = literalToken == kTokNumber ? m_Value.number : float(m_Value.integer);
        out.property = -1;
        Advance();
        return true;
    }
    // On gives 1 and Off gives 0. By the last line kTokOn can no longer match, so TakeValue
    // accepts a property reference there and nothing else.
    bool TakeOnOff(ValueOrProperty& out)
    {
        if (m_Token == kTokOn || m_Token == kTokOff)
        {
            out = ValueOrProperty::Literal(m_Token == kTokOn ? 1.0f : 0.0f);
            Advance();
            return true;
        }
        return TakeValue(kTokOn, out);
    }
    // A colour: a property reference or "(" v "," v "," v ["," v] ")".
    bool TakeColor()
    {
        if (Accept(kTokPropertyRef))
            return true;
        // Each component overwrites the one before: the colour is checked for syntax and not kept.
        // Three components are required and the fourth is optional.
        ValueOrProperty v;
        if (!Expect('(') || !TakeValue(kTokNumber, v) || !Expect(',') || !TakeValue(kTokNumber, v) || !Expect(',') ||
            !TakeValue(kTokNumber, v))
            return false;
        if (Accept(',') && !TakeValue(kTokNumber, v))
            return false;
        return Expect(')');
    }
    // The reference holds only until the next Push or Pop, because Push may move the elements and
    // Pop removes the last one.
    ParseState& Top() { return m_States.back(); }
    // Opens a block with a copy of the state around it, so the block inherits everything and its
    // own commands do not leak out. The entry count also bounds the recursion of nested
    // Categories: n open blocks need 4 * n entries, and the block that goes past kParseStackLimit
    // ends the parse. That failure has its own message, and setting m_Failed keeps a syntax error
    // from being added to it.
    bool Push()
    {
        m_StackEntries += kStackEntriesPerBlock;
        if (m_StackEntries > kParseStackLimit)
        {
            if (!m_Failed)
                ReportParseError("memory exhausted");
            m_Failed = true;
            return false;
        }
        m_States.push_back(m_States.back());
        return true;
    }
    // The state of the innermost block is lost here, so callers copy out what they need first.
    // Failure paths return without calling this, since a failed parse does not go on.
    void Pop()
    {
        m_StackEntries -= kStackEntriesPerBlock;
        m_States.pop_back();
    }

    // --- shader ---
    bool ParseShaderBlock()
    {
        core::string name;
        if (!Expect(kTokShader) || !TakeText(kTokQuotedString, name))
            return false;
        m_Result.name = name;
        GetCurrentShaderName() = name;
        if (!Expect('{'))
            return false;
        // Properties is accepted only as the first block and only once; ParseBodyItem refuses it
        // anywhere else.
        if (Is(kTokProperties) && !ParseProperties())
            return false;
        // Running out of text cannot keep this loop going, because ParseBodyItem fails on any
        // token it does not know, the end token included.
        while (!Is('}'))
        {
            if (!ParseBodyItem())
                return false;
        }
        return Expect('}');
    }

    // Serves both the shader body and the inside of a Category, which accept the same items. It
    // therefore recurses through ParseCategory, to the depth that Push allows.
    bool ParseBodyItem()
    {
        switch (m_Token)
        {
            case kTokCategory: return ParseCategory();
            case kTokSubShader: return ParseSubShader();
            case kTokFallback:
            {
                Advance();
                if (Accept(kTokOff))
                {
                    m_Result.fallbackOff = true;
                    return true;
                }
                core::string fallback;
                if (!TakeText(kTokQuotedString, fallback))
                    return false;
                m_Result.fallback = fallback;
                // An optional number after the fallback name is read so that the text parses, and
                // is then dropped.
                float ignored;
                return !Accept(',') || TakeNumber(ignored);
            }
            case kTokDependency:
            {
                Advance();
                core::string name, shader;
                if (!TakeText(kTokQuotedString, name) || !Expect('=') || !TakeText(kTokQuotedString, shader))
                    return false;
                m_Result.dependencies.emplace_back(name, shader);
                return true;
            }
            case kTokCustomEditor:
            {
                Advance();
                return TakeText(kTokQuotedString, m_Result.customEditor);
            }
            default: return Fail();
        }
    }

    // All state commands must come before the items; once the first item has been read, a state
    // command is a syntax error. The Category itself leaves nothing in the result: its state lives
    // on only in the copies taken by the SubShaders inside it.
    bool ParseCategory()
    {
        Advance();
        if (!Expect('{') || !Push())
            return false;
        while (IsStateCommand())
        {
            if (!ParseStateCommand())
                return false;
        }
        while (!Is('}'))
        {
            if (!ParseBodyItem())
                return false;
        }
        Advance();
        Pop();
        return true;
    }

    bool IsPassStart() const { return Is(kTokPass) || Is(kTokGrabPass) || Is(kTokUsePass); }

    // State commands may also stand between passes. They change the SubShader's state from that
    // point on, so a pass inherits the commands before it and is not touched by those after it.
    bool ParseSubShader()
    {
        Advance();
        if (!Expect('{') || !Push())
            return false;
        ParsedSubShader* subShader = VORNA_NEW(ParsedSubShader, kMemShader)();
        bool ok = true;
        // At least one pass is required, and each run of state commands must be followed by a
        // pass. Commands just before the closing brace therefore fail in ParsePass.
        do
        {
            while (ok && IsStateCommand())
                ok = ParseStateCommand();
            ok = ok && ParsePass(*subShader);
        } while (ok && !Is('}'));
        // The SubShader joins m_Result only once it is complete, so on failure it still belongs to
        // this method.
        if (!ok)
        {
            VORNA_DELETE(subShader, kMemShader);
            return false;
        }
        Advance();
        // Taken at the closing brace, so the last value wins. With "LOD 100", a pass, "LOD 200"
        // and a second pass, the passes get 100 and 200 and the SubShader gets 200. An LOD set
        // inside a pass is gone by now, popped with that pass.
        subShader->tags = Top().tags;
        subShader->lod = Top().lod;
        Pop();
        m_Result.subShaders.push_back(subShader);
        return true;
    }

    bool ParsePass(ParsedSubShader& subShader)
    {
        if (Accept(kTokUsePass))
        {
            // The pass is put in the list before its name is read, so it already has an owner if
            // TakeText fails.
            ParserUsePass* pass = VORNA_NEW(ParserUsePass, kMemShader)();
            subShader.passes.push_back(pass);
            return TakeText(kTokQuotedString, pass->name);
        }
        if (Accept(kTokGrabPass))
            return ParseGrabPass(subShader);
        if (!Expect(kTokPass) || !Expect('{') || !Push())
            return false;
        // A program block outside a pass is discarded here.
        for (ParsedProgram& program : m_Slots)
            DestroyParsedProgram(program);
        while (IsStateCommand())
        {
            if (!ParseStateCommand())
                return false;
        }
        // SetTexture is not a state command, so these stages have to come last in the pass. A
        // state command after the first of them fails at the closing brace.
        while (Is(kTokSetTexture))
        {
            if (!ParseLegacyTextureStage())
                return false;
        }
        if (!Expect('}'))
            return false;
        // Created only after the closing brace, so the failure paths above have nothing to
        // release. A name, tag or LOD that the pass did not set itself comes from the enclosing
        // blocks through the copied state.
        ParserPass* pass = VORNA_NEW(ParserPass, kMemShader)();
        const ParseState& top = Top();
        pass->name = top.name;
        pass->state = top;
        pass->tags = top.tags;
        pass->lod = top.lod;
        // Swapping hands the program lists over without copying them and leaves the new pass's own
        // lists in the slots. ParseProgram fills only slots 1 to 5.
        for (int32_t slot = 0; slot < 6; ++slot)
            pass->programs[slot].swap(m_Slots[slot]);
        // The reference top points into the state stack and must not be used after this.
        Pop();
        subShader.passes.push_back(pass);
        return true;
    }

    // Keeps its name and tags in the pass itself rather than in a ParseState, so there is no Push
    // and nothing is inherited. Entries may come in any order. A bare string is the texture name,
    // and a later string or Name replaces an earlier one.
    bool ParseGrabPass(ParsedSubShader& subShader)
    {
        ParserGrabPass* pass = VORNA_NEW(ParserGrabPass, kMemShader)();
        subShader.passes.push_back(pass);
        return Expect('{') && ParseEntriesToBrace([this, pass] {
                   if (Accept(kTokTags))
                   {
                       ParsedTagMap block;
                       if (!ParseTagBlock(block))
                           return false;
                       MergeTags(pass->tags, block);
                       return true;
                   }
                   if (Accept(kTokName))
                   {
                       if (!TakeText(kTokQuotedString, pass->name))
                           return false;
                       UpperCase(pass->name);
                       return true;
                   }
                   return TakeText(kTokQuotedString, pass->textureName);
               });
    }

    // Names set with the Name command are stored this way, so "Base" becomes "BASE".
    static void UpperCase(core::string& text)
    {
        for (char& c : text)
            c = ToUpperAscii(c);
    }

    // A block's entries up to its closing brace, which is consumed; false at the first entry
    // that does not parse.
    template<class Entry>
    bool ParseEntriesToBrace(Entry entry)
    {
        // The caller has already taken the opening brace, and a block may be empty. An entry must
        // either take at least one token or return false, otherwise this loop would not end; at
        // the end of the text the entry has to fail.
        while (!Is('}'))
        {
            if (!entry())
                return false;
        }
        Advance();
        return true;
    }

    // --- properties ---
    bool ParseProperties()
    {
        Advance();
        return Expect('{') && ParseEntriesToBrace([this] { return ParseProperty(); });
    }

    // The fourth component is optional and defaults to 1, so "(0.5, 0, 0)" gives 0.5, 0, 0, 1.
    bool ParseDefaultVector(ParsedProperty& property)
    {
        float* v = property.defaultValue;
        v[3] = 1.0f;
        if (!Expect('(') || !TakeNumber(v[0]) || !Expect(',') || !TakeNumber(v[1]) || !Expect(',') || !TakeNumber(v[2]))
            return false;
        if (Accept(',') && !TakeNumber(v[3]))
            return false;
        return Expect(')');
    }

    // Reads the attributes first, then the name, the description and type in brackets, and the
    // default after "=". The type comes before the default, so it is remembered in kind and
    // decides in the second switch how the default is read. The property is added only when all of
    // it has parsed.
    bool ParseProperty()
    {
        ParsedProperty property;
        while (Is(kTokPropertyRef))
        {
            core::string attribute;
            TakeText(kTokPropertyRef, attribute);
            const uint32_t flag = PropertyFlagOf(attribute);
            // Attributes with a flag are folded into the bit mask; the others are kept as text in
            // the order they were written.
            if (flag != 0)
                property.flags |= flag;
            else
                property.attributes.push_back(attribute);
        }
        if (!TakeText(kTokIdentifier, property.name) || !Expect('(') ||
            !TakeText(kTokQuotedString, property.description) || !Expect(','))
            return false;
        // Saved here because Advance replaces the token. The dimension has a meaning only when
        // kind is kTokTextureDimValue.
        int32_t kind = m_Token;
        int32_t dimension = m_Value.integer;
        float range[2] = {0.0f, 0.0f};
        switch (kind)
        {
            case kTokColor:
            case kTokVector:
            case kTokFloat:
            case kTokTextureDimValue: Advance(); break;
            case kTokRange:
                Advance();
                if (!Expect('(') || !TakeNumber(range[0]) || !Expect(',') || !TakeNumber(range[1]) || !Expect(')'))
                    return false;
                break;
            default: return Fail();
        }
        if (!Expect(')') || !Expect('='))
            return false;
        switch (kind)
        {
            case kTokColor:
            case kTokVector:
                property.type = kind == kTokColor ? kParsedPropColor : kParsedPropVector;
                if (!ParseDefaultVector(property))
                    return false;
                break;
            // The form of the default settles the type: a bracket after "=" turns the property
            // into a vector, a plain number leaves it a float.
            case kTokFloat:
                if (Is('('))
                {
                    property.type = kParsedPropVector;
                    if (!ParseDefaultVector(property))
                        return false;
                }
                else
                {
                    property.type = kParsedPropFloat;
                    if (!TakeNumber(property.defaultValue[0]))
                        return false;
                }
                break;
            case kTokRange:
                property.type = kParsedPropRange;
                if (!TakeNumber(property.defaultValue[0]))
                    return false;
                // The default shares the array with its limits: a range of 0 to 10 with default 5
                // is stored as 5, 0, 10.
                property.defaultValue[1] = range[0];
                property.defaultValue[2] = range[1];
                break;
            // Only kTokTextureDimValue reaches this case, as the first switch has already turned
            // other tokens away.
            default:
                property.type = kParsedPropTexture;
                property.textureDimension = dimension;
                if (!TakeText(kTokQuotedString, property.defaultTextureName))
                    return false;
                if (Accept('{') && !ParseTextureOptions())
                    return false;
                break;
        }
        m_Result.properties.push_back(std::move(property));
        return true;
    }

    // The caller has taken the opening brace. The options are checked for syntax and leave the
    // property unchanged; texture generation modes and matrices also produce a message, but the
    // parse goes on.
    bool ParseTextureOptions()
    {
        return ParseEntriesToBrace([this] {
            if (Accept(kTokTextureDimValue) || Accept(kTokLightmapMode))
                return true;
            if (Accept(kTokTexGen))
            {
                int32_t mode;
                if (!TakeEnum(kTokTexGenModeValue, mode))
                    return false;
                ReportParseMessage("Fixed function TexGen used; it doesn't do anything now", true);
                return true;
            }
            core::string name;
            if (!Expect(kTokMatrix) || !TakeText(kTokPropertyRef, name))
                return false;
            ReportParseMessage(FormatString("Fixed function texture matrix '%s' used; they don't do anything now",
                                            name.c_str()).c_str(), true);
            return true;
        });
    }

    // --- state commands ---
    bool IsStateCommand() const
    {
        // This list has to match the cases of ParseStateCommand. The loops that read commands ask
        // here first, so a case missing from this list would not be reached, and a token listed
        // here without a case would fail there.
        switch (m_Token)
        {
            case kTokLOD: case kTokName: case kTokTags: case kTokBindChannels: case kTokZTest: case kTokZWrite:
            case kTokCull: case kTokOffset: case kTokLighting: case kTokAlphaToMask: case kTokColorMask:
            case kTokBlend: case kTokBlendOp: case kTokStencil: case kTokGpuProgramID: case kTokProgram:
            case kTokAlphaTest: case kTokColor: case kTokSeparateSpecular: case kTokColorMaterial:
            case kTokMaterial: case kTokFog:
                return true;
            default: return false;
        }
    }

    // Key and value must be of the same kind, both quoted or both plain identifiers, because kind
    // is settled once by the key. If a key is repeated within the block, the last value wins. Only
    // tag ids are stored.
    bool ParseTagBlock(ParsedTagMap& block)
    {
        return Expect('{') && ParseEntriesToBrace([this, &block] {
                   const int32_t kind = Is(kTokQuotedString) ? kTokQuotedString : kTokIdentifier;
                   core::string key, value;
                   if (!TakeText(kind, key) || !Expect('=') || !TakeText(kind, value))
                       return false;
                   block[ShaderTagMap::GetTagId(key.c_str())] = ShaderTagMap::GetTagId(value.c_str());
                   return true;
               });
    }

    // Takes the command word and then writes its arguments into the top state, from which later
    // blocks inherit them. A command that fails may leave the state half changed, which does no
    // harm as the parse ends there.
    bool ParseStateCommand()
    {
        // ParseStencil pushes a state and may leave this reference dangling, so no case may use it
        // after that call.
        ParseState& state = Top();
        const int32_t command = m_Token;
        Advance();
        switch (command)
        {
            case kTokLOD: return TakeInt(state.lod);
            case kTokName:
                if (!TakeText(kTokQuotedString, state.name))
                    return false;
                UpperCase(state.name);
                return true;
            case kTokTags:
            {
                ParsedTagMap block;
                if (!ParseTagBlock(block))
                    return false;
                // Merged only after the whole block has parsed.
                MergeTags(Top().tags, block);
                return true;
            }
            case kTokBindChannels: return ParseBindChannels();
            case kTokZTest:
                if (Accept(kTokOn))
                    state.depthTest = ValueOrProperty::Literal(4.0f);
                else if (Accept(kTokOff))
                    state.depthTest = ValueOrProperty::Literal(0.0f);
                else
                    return TakeValue(kTokCompareFuncValue, state.depthTest);
                return true;
            case kTokZWrite: return TakeOnOff(state.depthWrite);
            case kTokCull:
                if (Accept(kTokOff))
                {
                    state.cull = ValueOrProperty::Literal(0.0f);
                    return true;
                }
                return TakeValue(kTokCullModeValue, state.cull);
            case kTokOffset:
                return TakeValue(kTokNumber, state.offsetFactor) && Expect(',') && TakeValue(kTokNumber, state.offsetUnits);
            case kTokLighting:
                if (Accept(kTokOn))
                    state.lighting = true;
                else if (Accept(kTokOff))
                    state.lighting = false;
                else
                    return Fail();
                return true;
            case kTokAlphaToMask: return TakeOnOff(state.alphaToMask);
            case kTokColorMask:
                if (Accept(kTokOff))
                {
                    state.colorMask = ValueOrProperty::Literal(0.0f);
                    return true;
                }
                return TakeValue(kTokColorMaskValue, state.colorMask);
            case kTokBlend: return ParseBlend(state);
            case kTokBlendOp:
                if (!TakeValue(kTokBlendOpValue, state.blendOp))
                    return false;
                // A single operator serves colour and alpha alike; one after a comma replaces the
                // alpha copy.
                state.blendOpAlpha = state.blendOp;
                return !Accept(',') || TakeValue(kTokBlendOpValue, state.blendOpAlpha);
            case kTokStencil: return ParseStencil();
            case kTokGpuProgramID: return TakeInt(state.gpuProgramId);
            case kTokProgram: return ParseProgram();
            // The fixed-function commands from here to the end of the switch are read for syntax
            // and their values dropped. AlphaTest has three forms: Off alone, On with a number, or
            // a compare function with a number.
            case kTokAlphaTest:
            {
                ValueOrProperty ignored;
                if (Accept(kTokOff))
                    return true;
                if (Accept(kTokOn))
                    return TakeValue(kTokNumber, ignored);
                return TakeValue(kTokCompareFuncValue, ignored) && TakeValue(kTokNumber, ignored);
            }
            case kTokColor: return TakeColor();
            case kTokSeparateSpecular:
                if (Accept(kTokOn) || Accept(kTokOff))
                    return true;
                return Fail();
            case kTokColorMaterial: return Accept(kTokColorMaterialValue) || Fail();
            case kTokMaterial: return ParseMaterialBlock();
            case kTokFog: return ParseFogBlock();
            default: return Fail();
        }
    }

    // One pair of factors applies to colour and alpha; a second pair after a comma replaces the
    // alpha factors only. The copies must therefore be made before the comma is tested. Off sets
    // source 1 and destination 0 for both.
    bool ParseBlend(ParseState& state)
    {
        if (Accept(kTokOff))
        {
            state.srcBlend = state.srcBlendAlpha = ValueOrProperty::Literal(1.0f);
            state.dstBlend = state.dstBlendAlpha = ValueOrProperty::Literal(0.0f);
            return true;
        }
        if (!TakeValue(kTokBlendFactorValue, state.srcBlend) || !TakeValue(kTokBlendFactorValue, state.dstBlend))
            return false;
        state.srcBlendAlpha = state.srcBlend;
        state.dstBlendAlpha = state.dstBlend;
        if (!Accept(','))
            return true;
        return TakeValue(kTokBlendFactorValue, state.srcBlendAlpha) && TakeValue(kTokBlendFactorValue, state.dstBlendAlpha);
    }

    // The entries are written to a pushed copy, so whatever the block leaves out keeps the value
    // from outside: if the SubShader set Ref 2 and the pass's block sets only Comp, the pass still
    // has Ref 2. The block also counts as a level against the stack limit while it is open.
    bool ParseStencil()
    {
        if (!Expect('{') || !Push())
            return false;
        while (!Is('}'))
        {
            ParseState& top = Top();
            const int32_t command = m_Token;
            Advance();
            bool ok = false;
            switch (command)
            {
                case kTokRef: ok = TakeValue(kTokNumber, top.stencilRef); break;
                case kTokReadMask: ok = TakeValue(kTokNumber, top.stencilReadMask); break;
                case kTokWriteMask: ok = TakeValue(kTokNumber, top.stencilWriteMask); break;
                case kTokComp: ok = TakeValue(kTokCompareFuncValue, top.stencil.compare); break;
                case kTokCompFront: ok = TakeValue(kTokCompareFuncValue, top.stencilFront.compare); break;
                case kTokCompBack: ok = TakeValue(kTokCompareFuncValue, top.stencilBack.compare); break;
                case kTokStencilPass: ok = TakeValue(kTokStencilOpValue, top.stencil.pass); break;
                case kTokFail: ok = TakeValue(kTokStencilOpValue, top.stencil.fail); break;
                case kTokZFail: ok = TakeValue(kTokStencilOpValue, top.stencil.depthFail); break;
                case kTokPassFront: ok = TakeValue(kTokStencilOpValue, top.stencilFront.pass); break;
                case kTokFailFront: ok = TakeValue(kTokStencilOpValue, top.stencilFront.fail); break;
                case kTokZFailFront: ok = TakeValue(kTokStencilOpValue, top.stencilFront.depthFail); break;
                case kTokPassBack: ok = TakeValue(kTokStencilOpValue, top.stencilBack.pass); break;
                case kTokFailBack: ok = TakeValue(kTokStencilOpValue, top.stencilBack.fail); break;
                case kTokZFailBack: ok = TakeValue(kTokStencilOpValue, top.stencilBack.depthFail); break;
                default: ok = Fail(); break;
            }
            if (!ok)
                return false;
        }
        Advance();
        // This has to be a copy and not a reference, since Pop destroys the state it comes from.
        // Only the stencil fields go back to the enclosing state, so a new stencil entry needs a
        // line in the list below.
        const ParseState inner = Top();
        Pop();
        ParseState& outer = Top();
        outer.stencil = inner.stencil;
        outer.stencilFront = inner.stencilFront;
        outer.stencilBack = inner.stencilBack;
        outer.stencilReadMask = inner.stencilReadMask;
        outer.stencilWriteMask = inner.stencilWriteMask;
        outer.stencilRef = inner.stencilRef;
        return true;
    }

    // The block must hold at least one Bind. A pair that IsValidChannelBinding refuses is reported
    // and skipped, and the rest of the block still counts.
    bool ParseBindChannels()
    {
        if (!Expect('{'))
            return false;
        ChannelBindings block;
        do
        {
            core::string source;
            int32_t target;
            if (!Expect(kTokBind) || !TakeText(kTokQuotedString, source) || !Expect(',') ||
                !TakeEnum(kTokChannelValue, target))
                return false;
            const int32_t channel = VertexChannelFromName(source.c_str());
            if (IsValidChannelBinding(channel, target))
                block.Add(channel, target);
            else
                ReportParseMessageAtLine0(FormatString("Invalid channel binding (%d to %d)", channel, target).c_str());
        } while (!Is('}'));
        Advance();
        // Merges the block over the inherited bindings. Only targets whose bit is set are
        // replaced: a targetMask of binary 101 copies sources 0 and 2 and leaves the others as
        // they were.
        ChannelBindings& channels = Top().channels;
        for (int32_t target = 0; target < kChannelTargetCount; ++target)
        {
            if ((block.targetMask >> target) & 1u)
                channels.sources[target] = block.sources[target];
        }
        channels.targetMask |= block.targetMask;
        channels.sourceMask |= block.sourceMask;
        return true;
    }

    // Defined after the class because it uses s_Errors, which is declared there.
    static void ReportParseMessageAtLine0(const char* message);

    bool ParseMaterialBlock()
    {
        // The first four entries take a colour and Shininess takes a number or a property; none of
        // them is kept.
        return Expect('{') && ParseEntriesToBrace([this] {
                   ValueOrProperty ignored;
                   if (Accept(kTokAmbient) || Accept(kTokDiffuse) || Accept(kTokSpecular) || Accept(kTokEmission))
                       return TakeColor();
                   return Expect(kTokShininess) && TakeValue(kTokNumber, ignored);
               });
    }

    bool ParseFogBlock()
    {
        if (!Expect('{'))
            return false;
        // Entries may come in any order and may repeat, since their values are not stored.
        return ParseEntriesToBrace([this] {
            ValueOrProperty ignored;
            int32_t mode;
            if (Accept(kTokColor))
                return TakeColor();
            if (Accept(kTokMode))
                return TakeEnum(kTokFogModeValue, mode);
            if (Accept(kTokDensity))
                return TakeValue(kTokNumber, ignored);
            if (Accept(kTokRange))
                return TakeValue(kTokNumber, ignored) && Expect(',') && TakeValue(kTokNumber, ignored);
            return Fail();
        });
    }

    // --- programs ---
    bool ParseProgram()
    {
        core::string type;
        if (!TakeText(kTokQuotedString, type) || !Expect('{'))
            return false;
        ParsedProgram program;
        bool ok = true;
        // The list stays local until the closing brace, so on failure it is destroyed here and the
        // slots are untouched.
        while (ok && !Is('}'))
            ok = ParseSubProgram(program);
        if (!ok)
        {
            DestroyParsedProgram(program);
            return false;
        }
        Advance();
        static const char* const kSlotNames[] = {"vp", "fp", "gp", "hp", "dp"};
        int32_t slot = 0;
        // Maps "vp" to 1, "fp" to 2 and so on up to "dp" at 5. Zero means no match yet, which is
        // why the slots filled here start at 1, and the loop stops at the first match.
        for (int32_t i = 0; i < 5 && slot == 0; ++i)
            slot = type == kSlotNames[i] ? i + 1 : 0;
        // An unknown type costs only this program. The message is reported, but true is returned
        // so that the rest of the shader is still parsed.
        if (slot == 0)
        {
            ReportParseMessage("Shader program had errors", false);
            DestroyParsedProgram(program);
            return true;
        }
        // A second program of the same type within a pass replaces the first. The old list goes
        // back into the local variable through the swap, so this relies on DestroyParsedProgram
        // leaving the list empty, as does the reuse of the slots in ParsePass.
        if (!m_Slots[slot].empty())
        {
            ReportParseMessage(FormatString("Shader program of type '%s' already exists", type.c_str()).c_str(), false);
            DestroyParsedProgram(m_Slots[slot]);
        }
        m_Slots[slot].swap(program);
        return true;
    }

    // The body is parsed even when the name was refused, because the tokens have to be passed and
    // a syntax error in it must still fail the shader. A SubProgram without a name is accepted for
    // every renderer.
    bool ParseSubProgram(ParsedProgram& program)
    {
        if (!Expect(kTokSubProgram))
            return false;
        bool accepted = true;
        if (Is(kTokQuotedString))
        {
            // The name is tested while the token still holds its text; Advance would free it.
            accepted = AcceptsSubProgramName(m_Value.text, m_Renderer);
            Advance();
        }
        if (!Expect('{'))
            return false;
        ParsedSubProgram* subProgram = VORNA_NEW(ParsedSubProgram, kMemShader)();
        bool ok = true;
        while (ok && !Is('}'))
            ok = ParseSubProgramItem(*subProgram);
        if (ok)
            Advance();
        // The list takes ownership only of a complete and accepted SubProgram. One that was
        // refused is deleted without making the parse fail.
        if (ok && accepted)
            program.push_back(subProgram);
        else
            VORNA_DELETE(subProgram, kMemShader);
        return ok;
    }

    // Value and matrix parameters go into the last constant buffer declared so far.
    static std::vector<ParsedValueParameter>& ValueList(ParsedSubProgram& sub)
    {
        // The order of items matters: parameters read before the first ConstBuffer go into the
        // SubProgram's own list, later ones into the newest buffer. The reference must be used at
        // once, because adding a buffer can move the others.
        return sub.constantBuffers.empty() ? sub.values : sub.constantBuffers.back().values;
    }
    static std::vector<ParsedMatrixParameter>& MatrixList(ParsedSubProgram& sub)
    {
        return sub.constantBuffers.empty() ? sub.matrices : sub.constantBuffers.back().matrices;
    }

    bool TakeOptionalInt(int32_t& out)
    {
        // Without a number, out keeps the default that the caller put there.
        return !Is(kTokNumber) || TakeInt(out);
    }

    bool ParseSubProgramItem(ParsedSubProgram& sub)
    {
        const int32_t item = m_Token;
        switch (item)
        {
            case kTokQuotedString:
                // The code is copied as bytes by length and replaces any string read earlier in
                // the same SubProgram. The copy has to be made before Advance.
                sub.code.assign(reinterpret_cast<const uint8_t*>(m_Value.text),
                                reinterpret_cast<const uint8_t*>(m_Value.text) + m_Value.textLength);
                Advance();
                return true;
            case kTokGpuProgramIndex: Advance(); return TakeInt(sub.gpuProgramIndex);
            case kTokBind:
            {
                Advance();
                core::string source;
                int32_t target;
                if (!TakeText(kTokQuotedString, source) || !TakeEnum(kTokChannelValue, target))
                    return false;
                sub.channels.Add(VertexChannelFromName(source.c_str()), target);
                return true;
            }
            case kTokFloat: case kTokScalarInt: case kTokScalarBool: case kTokScalarHalf: case kTokScalarShort:
            {
                Advance();
                // The codes 0 to 4 stand for float, int, bool, half and short. The vector case
                // below uses the same numbering, and matrices use its 0 and 3.
                const int32_t type = item == kTokFloat ? 0 : item == kTokScalarInt ? 1 : item == kTokScalarBool ? 2
                                     : item == kTokScalarHalf ? 3 : 4;
                ParsedValueParameter parameter{{}, 0, 0, type, 1};
                if (!TakeInt(parameter.index) || !TakeText(kTokPropertyRef, parameter.name))
                    return false;
                ValueList(sub).push_back(std::move(parameter));
                return true;
            }
            case kTokVector: case kTokVectorInt: case kTokVectorBool: case kTokVectorHalf: case kTokVectorShort:
            {
                Advance();
                const int32_t type = item == kTokVector ? 0 : item == kTokVectorInt ? 1 : item == kTokVectorBool ? 2
                                     : item == kTokVectorHalf ? 3 : 4;
                ParsedValueParameter parameter{{}, 0, 0, type, 4};
                if (!TakeInt(parameter.index) || !TakeText(kTokPropertyRef, parameter.name))
                    return false;
                // The numbers after the name are positional: the first is the column count, the
                // second the array size. An array size can therefore be given only together with
                // the columns; "3 8" means 3 columns and 8 elements.
                if (Is(kTokNumber) && (!TakeInt(parameter.columns) || !TakeOptionalInt(parameter.arraySize)))
                    return false;
                ValueList(sub).push_back(std::move(parameter));
                return true;
            }
            case kTokMatrix: case kTokMatrixHalf:
            {
                Advance();
                ParsedMatrixParameter parameter{{}, 0, 0, item == kTokMatrixHalf ? 3 : 0, 4};
                if (!TakeInt(parameter.index) || !TakeText(kTokPropertyRef, parameter.name))
                    return false;
                // Works as for vectors, with the row count first and the array size second.
                if (Is(kTokNumber) && (!TakeInt(parameter.rows) || !TakeOptionalInt(parameter.arraySize)))
                    return false;
                MatrixList(sub).push_back(std::move(parameter));
                return true;
            }
            case kTokSetTexture:
            {
                Advance();
                // Without a leading number, the texture takes the next position as its unit and
                // sampler unit: with two textures already listed, both are 2.
                ParsedTextureParameter parameter{{}, int32_t(sub.textures.size()), int32_t(sub.textures.size()), 0};
                if (Is(kTokNumber))
                {
                    if (!TakeInt(parameter.unit))
                        return false;
                    // The sampler follows the unit unless a further number comes after the
                    // dimension. Unit 3 alone gives sampler 3, and a trailing 5 changes only the
                    // sampler. That trailing number is read only in the form with a leading unit.
                    parameter.samplerUnit = parameter.unit;
                    if (!TakeText(kTokPropertyRef, parameter.name) || !TakeEnum(kTokTextureDimValue, parameter.dimension) ||
                        !TakeOptionalInt(parameter.samplerUnit))
                        return false;
                }
                else if (!TakeText(kTokPropertyRef, parameter.name) ||
                         !TakeEnum(kTokTextureDimValue, parameter.dimension))
                    return false;
                sub.textures.push_back(std::move(parameter));
                return true;
            }
            case kTokSetBuffer:
            {
                Advance();
                ParsedNamedIndex parameter{{}, 0};
                if (!TakeInt(parameter.index) || !TakeText(kTokPropertyRef, parameter.name))
                    return false;
                sub.buffers.push_back(std::move(parameter));
                return true;
            }
            case kTokKeywords:
            {
                Advance();
                if (!Expect('{'))
                    return false;
                // The reset makes a later Keywords block replace an earlier one instead of adding
                // to it.
                sub.keywords.Reset();
                while (Is(kTokQuotedString))
                {
                    sub.keywords.Enable(ShaderKeywordMap::Create(m_Value.text));
                    Advance();
                }
                return Expect('}');
            }
            case kTokConstBuffer:
            {
                Advance();
                ParsedConstantBuffer buffer;
                if (!TakeText(kTokQuotedString, buffer.name) || !TakeInt(buffer.size))
                    return false;
                // From here on, ValueList and MatrixList put parameters into this buffer, so it
                // must be added before they are read.
                sub.constantBuffers.push_back(std::move(buffer));
                return true;
            }
            case kTokBindCB:
            {
                Advance();
                ParsedNamedIndex binding{{}, 0};
                if (!TakeText(kTokQuotedString, binding.name) || !TakeInt(binding.index))
                    return false;
                sub.constantBufferBindings.push_back(std::move(binding));
                return true;
            }
            default: return Fail();
        }
    }

    // --- legacy texture stages (parsed and dropped) ---
    bool ParseLegacyTextureStage()
    {
        Advance();
        if (!Expect(kTokPropertyRef))
            return false;
        // The block is optional; a stage may be just the property reference.
        if (!Accept('{'))
            return true;
        return ParseEntriesToBrace([this] {
            if (Accept(kTokConstantColor))
                return TakeColor();
            if (Accept(kTokMatrix))
            {
                core::string name;
                const bool ok = TakeText(kTokPropertyRef, name);
                // This one matrix name is accepted without a message; any other is reported and
                // the parse goes on.
                if (ok && name != "vorna_LightmapMatrix")
                    ReportParseMessage(FormatString("Fixed function texture matrix '%s' used; they don't do anything now",
                                                    name.c_str()).c_str(), true);
                return ok;
            }
            // The expression after the optional comma has the same grammar as the first.
            if (Accept(kTokCombine))
                return ParseCombineExpression() && (!Accept(',') || ParseCombineExpression());
            return Fail();
        });
    }

    // Either a plain source or "one - source"; after the word one, the minus is required.
    bool ParseCombinerSource()
    {
        if (Accept(kTokOne) && !Expect('-'))
            return false;
        return Expect(kTokCombinerSourceValue);
    }

    // Accepts a, a*b, a*b+c, a+b, a-b, the dot3 forms and "a lerp(b) c", with an optional double
    // or quad at the end. Forms whose support was removed still parse but give a message, so they
    // do not make the shader fail. The operators do not chain further: after a+b only double or
    // quad can follow.
    bool ParseCombineExpression()
    {
        if (!ParseCombinerSource())
            return false;
        bool ok = true;
        if (Accept('*'))
        {
            ok = ParseCombinerSource();
            if (ok && Accept('+'))
            {
                if (Accept('-'))
                    ReportParseMessage("Support for SetTexture combiner *+- has been removed", true);
                ok = ParseCombinerSource();
            }
            else if (ok && Accept('-'))
            {
                ReportParseMessage("Support for SetTexture combiner *- has been removed", true);
                ok = ParseCombinerSource();
            }
        }
        else if (Accept('+'))
        {
            if (Accept('-'))
                ReportParseMessage("Support for SetTexture combiner +- has been removed", true);
            ok = ParseCombinerSource();
        }
        else if (Accept('-'))
            ok = ParseCombinerSource();
        else if (Accept(kTokDot3))
        {
            ReportParseMessage("Support for SetTexture combiner dot3 has been removed", true);
            ok = ParseCombinerSource();
        }
        else if (Accept(kTokDot3RGBA))
        {
            ReportParseMessage("Support for SetTexture combiner dot3rgba has been removed", true);
            ok = ParseCombinerSource();
        }
        else if (Accept(kTokLerp))
            ok = Expect('(') && Expect(kTokCombinerSourceValue) && Expect(')') && ParseCombinerSource();
        // At most one of the two words is taken, and having neither is fine, so the result of the
        // second Accept is not needed.
        if (ok && !Accept(kTokDouble))
            Accept(kTokQuad);
        return ok;
    }

    int32_t m_Token = kTokEnd;
    TokenValue m_Value;
    bool m_Failed = false;
    // Counts four for each open block; the bottom state is not included.
    int32_t m_StackEntries = 0;
    int32_t m_Renderer;
    ParsedShader& m_Result;
    std::vector<ParseState> m_States;
    // Filled by ParseProgram and handed over by ParsePass. The slots are not part of ParseState,
    // so nested blocks do not inherit programs.
    ParsedProgram m_Slots[6];
};

// Set by ParseShader for the length of one parse and null otherwise. It is shared by all parsers,
// so two parses must not overlap.
ShaderErrors* s_Errors = nullptr;

void Parser::ReportParseMessageAtLine0(const char* message)
{
    if (s_Errors != nullptr)
        s_Errors->Add(message, 0, false, false);
}
}

// Returns a tree that the caller owns and releases with DestroyParsedShader, or null if the parse
// failed. A result that is not null may still come with messages in errors, because refused
// channel bindings and unknown program types do not stop the parse.
Lumisyn::ParsedShader* Lumisyn::ParseShader(const char* text, size_t length, int32_t renderer, ShaderErrors& errors)
{
    // Skips a UTF-8 byte order mark. The casts matter where char is signed, as a byte of 0xEF
    // would otherwise compare as -17. The length test keeps shorter texts from being read past
    // their end, and a text of only the mark becomes empty.
    if (length > 2 && uint8_t(text[0]) == 0xEF && uint8_t(text[1]) == 0xBB && uint8_t(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    GetCurrentShaderName().clear();
    ParsedShader* result = VORNA_NEW(ParsedShader, kMemShader)();
    bool ok;
    {
        // Declared first in this scope so that it outlives both the scan and the parser.
        StackAllocator strings(shaderparse::kTempStringBytes, kMemShader, "ALLOC_TEMP_STRINGS");
        shaderparse::s_Errors = &errors;
        BeginScan(text, length, &errors, &strings);
        {
            // The inner scope destroys the parser, and with it the last token's text, before
            // EndScan runs and the string allocator goes away.
            shaderparse::Parser parser(renderer, *result);
            ok = parser.Run();
        }
        EndScan();
        shaderparse::s_Errors = nullptr;
    }
    if (!ok)
    {
        // Whatever was added before the failure, such as properties and finished SubShaders, goes
        // with the result.
        DestroyParsedShader(result);
        return nullptr;
    }
    return result;
}
