#include "ScriptingAPI/Text/TextGenerator.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Text/Font.h"

namespace VornaEngine
{
namespace textgenerator
{
bool SameText(const System::String* a, const System::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->Equals(b);
}

void WarnAboutFont(Font* font, const char* format)
{
    Managed::Ref<System::Array> arguments = System::Array::New(System::Object::StaticClass(), 1);
    arguments->SetRef(0, font->GetName().Get());
    Debug::LogWarningFormatWithContext(font, System::String::New(format).Get(), arguments.Get());
}
}

void TextGenerator::ConstructWithCapacity(int32_t capacity)
{
    m_Verts = Managed::New<ListOf<UIVertex>>();
    m_Verts->Reserve((capacity + 1) * 4);
    m_Characters = Managed::New<ListOf<UICharInfo>>();
    m_Characters->Reserve(capacity + 1);
    m_Lines = Managed::New<ListOf<UILineInfo>>();
    m_Lines->Reserve(20);
    Init();
}

void TextGenerator::Init()
{
    static Managed::InternalCall<void(TextGenerator*)> s_Call("VornaEngine.TextGenerator::Init()");
    s_Call(this);
}

void TextGenerator::Dispose_cpp()
{
    static Managed::InternalCall<void(TextGenerator*)> s_Call("VornaEngine.TextGenerator::Dispose_cpp()");
    s_Call(this);
}

void TextGenerator::Finalize()
{
    Managed::FinalizeAfter(*this, [&] { Dispose(); });
}

bool TextGenerator::PopulateIfChanged(System::String* text, const TextGenerationSettings& settings)
{
    if (m_HasGenerated && textgenerator::SameText(text, m_LastString.Get()) && settings.EqualsSettings(m_LastSettings))
        return m_LastValid;
    return PopulateAlways(text, settings);
}

bool TextGenerator::PopulateAlways(System::String* text, const TextGenerationSettings& settings)
{
    m_LastString = text;
    m_HasGenerated = true;
    m_CachedVerts = m_CachedCharacters = m_CachedLines = false;
    m_LastSettings = settings;
    const TextGenerationSettings clean = GetValidatedSettings(settings);
    m_LastValid = Populate_Internal(text, clean.font.Get(), clean.color, clean.fontSize, clean.scaleFactor, clean.lineSpacing,
                                    clean.fontStyle, clean.richText, clean.bestFit, clean.bestFitMinSize, clean.bestFitMaxSize,
                                    clean.verticalOverflowMode, clean.horizontalOverflowMode, clean.computeBounds, clean.anchor,
                                    clean.extents, clean.pivot, clean.generateOutsideExtents, clean.alignToGeometry);
    return m_LastValid;
}

TextGenerationSettings TextGenerator::GetValidatedSettings(const TextGenerationSettings& settings)
{
    TextGenerationSettings copy = settings;
    Font* font = copy.font.Get();
    const bool alive = VornaEngine::Object::OperatorBool(font);
    if (alive && font->GetDynamic())
        return copy;
    if (copy.fontSize != 0 || copy.fontStyle != 0)
    {
        if (alive)
            textgenerator::WarnAboutFont(font, "Font size and style overrides are only supported for dynamic fonts; font '{0}' is not dynamic.");
        copy.fontSize = 0;
        copy.fontStyle = 0;
    }
    if (copy.bestFit)
    {
        if (alive)
            textgenerator::WarnAboutFont(font, "Best fit is only supported for dynamic fonts; font '{0}' is not dynamic.");
        copy.bestFit = false;
    }
    return copy;
}

bool TextGenerator::Populate_Internal(System::String* text, Font* font, const Color& color, int32_t fontSize, float scaleFactor,
                                      float lineSpacing, int32_t fontStyle, bool richText, bool bestFit, int32_t bestFitMinSize,
                                      int32_t bestFitMaxSize, int32_t verticalOverflowMode, int32_t horizontalOverflowMode,
                                      bool computeBounds, int32_t anchor, const Vector2& extents, const Vector2& pivot,
                                      bool generateOutsideExtents, bool alignToGeometry)
{
    static Managed::InternalCall<bool(TextGenerator*, System::String*, Font*, Color*, int32_t, float, float, int32_t, bool, bool,
                                      int32_t, int32_t, int32_t, int32_t, bool, int32_t, float, float, float, float, bool, bool)>
        s_Call("VornaEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(VornaEngine.TextGenerator,System.String,"
               "VornaEngine.Font,VornaEngine.Color&,System.Int32,System.Single,System.Single,VornaEngine.FontStyle,"
               "System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,"
               "VornaEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean,System.Boolean)");
    Color copy = color;
    return s_Call(this, text, font, &copy, fontSize, scaleFactor, lineSpacing, fontStyle, richText, bestFit, bestFitMinSize,
                  bestFitMaxSize, verticalOverflowMode, horizontalOverflowMode, computeBounds, anchor, extents.x, extents.y,
                  pivot.x, pivot.y, generateOutsideExtents, alignToGeometry);
}

Rect TextGenerator::GetRectExtents()
{
    static Managed::InternalCall<void(TextGenerator*, Rect*)> s_Call("VornaEngine.TextGenerator::INTERNAL_get_rectExtents(VornaEngine.Rect&)");
    Rect result{};
    s_Call(this, &result);
    return result;
}

int32_t TextGenerator::GetVertexCount()
{
    static Managed::InternalCall<int32_t(TextGenerator*)> s_Call("VornaEngine.TextGenerator::get_vertexCount()");
    return s_Call(this);
}

int32_t TextGenerator::GetCharacterCount()
{
    static Managed::InternalCall<int32_t(TextGenerator*)> s_Call("VornaEngine.TextGenerator::get_characterCount()");
    return s_Call(this);
}

int32_t TextGenerator::GetLineCount()
{
    static Managed::InternalCall<int32_t(TextGenerator*)> s_Call("VornaEngine.TextGenerator::get_lineCount()");
    return s_Call(this);
}

int32_t TextGenerator::GetVisibleCharacterCount()
{
    const int32_t length = m_LastString != nullptr ? m_LastString->GetLength() : 0;
    if (length == 0)
        return 0;
    const int32_t quads = (GetVertexCount() - 4) / 4;
    return quads < 0 ? 0 : (length < quads ? length : quads);
}

float TextGenerator::GetPreferredWidth(System::String* text, const TextGenerationSettings& settings)
{
    TextGenerationSettings copy = settings;
    copy.horizontalOverflowMode = 1;
    copy.verticalOverflowMode = 1;
    copy.computeBounds = true;
    PopulateIfChanged(text, copy);
    return GetRectExtents().width;
}

float TextGenerator::GetPreferredHeight(System::String* text, const TextGenerationSettings& settings)
{
    TextGenerationSettings copy = settings;
    copy.verticalOverflowMode = 1;
    copy.computeBounds = true;
    PopulateIfChanged(text, copy);
    return GetRectExtents().height;
}

void TextGenerator::GetVertices(ListOf<UIVertex>* vertices)
{
    static Managed::InternalCall<void(TextGenerator*, System::Object*)> s_Call(
        "VornaEngine.TextGenerator::GetVerticesInternal(System.Object)");
    s_Call(this, vertices);
}

void TextGenerator::GetCharacters(ListOf<UICharInfo>* characters)
{
    static Managed::InternalCall<void(TextGenerator*, System::Object*)> s_Call(
        "VornaEngine.TextGenerator::GetCharactersInternal(System.Object)");
    s_Call(this, characters);
}

void TextGenerator::GetLines(ListOf<UILineInfo>* lines)
{
    static Managed::InternalCall<void(TextGenerator*, System::Object*)> s_Call(
        "VornaEngine.TextGenerator::GetLinesInternal(System.Object)");
    s_Call(this, lines);
}

Managed::Ref<TextGenerator::ListOf<UIVertex>> TextGenerator::GetVertexList()
{
    if (!m_CachedVerts)
    {
        GetVertices(m_Verts.Get());
        m_CachedVerts = true;
    }
    return m_Verts;
}

Managed::Ref<TextGenerator::ListOf<UICharInfo>> TextGenerator::GetCharacterList()
{
    if (!m_CachedCharacters)
    {
        GetCharacters(m_Characters.Get());
        m_CachedCharacters = true;
    }
    return m_Characters;
}

Managed::Ref<TextGenerator::ListOf<UILineInfo>> TextGenerator::GetLineList()
{
    if (!m_CachedLines)
    {
        GetLines(m_Lines.Get());
        m_CachedLines = true;
    }
    return m_Lines;
}
}

VORNA_CLASS_BEGIN(VornaEngine::TextGenerator, "VornaEngine", "TextGenerator", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
    VORNA_FIELD(m_LastString);
    VORNA_FIELD(m_LastSettings);
    VORNA_FIELD(m_HasGenerated);
    VORNA_FIELD(m_LastValid);
    VORNA_FIELD(m_Verts);
    VORNA_FIELD(m_Characters);
    VORNA_FIELD(m_Lines);
    VORNA_FIELD(m_CachedVerts);
    VORNA_FIELD(m_CachedCharacters);
    VORNA_FIELD(m_CachedLines);
    VORNA_CONSTRUCTOR(ConstructDefault);
    VORNA_METHOD(ConstructWithCapacity);
    VORNA_FINALIZER();
    VORNA_METHOD(Init);
    VORNA_METHOD(Dispose_cpp);
    VORNA_METHOD(Dispose);
    VORNA_METHOD(Invalidate);
    VORNA_METHOD(PopulateIfChanged);
    VORNA_NAMED_METHOD("Populate", PopulateAlways);
    VORNA_METHOD(GetValidatedSettings);
    VORNA_METHOD(Populate_Internal);
    VORNA_NAMED_METHOD("get_rectExtents", GetRectExtents);
    VORNA_NAMED_METHOD("get_vertexCount", GetVertexCount);
    VORNA_NAMED_METHOD("get_characterCount", GetCharacterCount);
    VORNA_NAMED_METHOD("get_lineCount", GetLineCount);
    VORNA_NAMED_METHOD("get_characterCountVisible", GetVisibleCharacterCount);
    VORNA_METHOD(GetPreferredWidth);
    VORNA_METHOD(GetPreferredHeight);
    VORNA_METHOD(GetVertices);
    VORNA_METHOD(GetCharacters);
    VORNA_METHOD(GetLines);
    VORNA_NAMED_METHOD("get_verts", GetVertexList);
    VORNA_NAMED_METHOD("get_characters", GetCharacterList);
    VORNA_NAMED_METHOD("get_lines", GetLineList);
VORNA_CLASS_END
