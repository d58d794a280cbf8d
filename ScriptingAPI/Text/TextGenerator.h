// VornaEngine.TextGenerator: lays a text out through the engine's native generator (held in
// its first field, ptr) and keeps the last result: a generation runs again only when the text
// or the settings changed, and the vertex, character and line lists are fetched on first read.
// Settings a non-dynamic font cannot honour are cleaned (with a warning naming the font).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "ScriptingAPI/Text/UICharInfo.h"

namespace VornaEngine
{
class TextGenerator : public System::Object
{
    VORNA_CLASS(TextGenerator, System::Object)
public:
    template<class T>
    using ListOf = System::Collections::Generic::List<T>;

    // The lists for a text of that many characters, then the native generator.
    explicit TextGenerator(int32_t capacity) { ConstructWithCapacity(capacity); }
    void ConstructDefault() { ConstructWithCapacity(50); }
    void ConstructWithCapacity(int32_t capacity);

    void Init();
    void Dispose_cpp();
    void Dispose() { Dispose_cpp(); }
    void Finalize() override;

    void Invalidate() { m_HasGenerated = false; }
    bool PopulateIfChanged(System::String* text, const TextGenerationSettings& settings);
    bool PopulateAlways(System::String* text, const TextGenerationSettings& settings);
    // The settings with size, style and best fit cleared for a font that is not dynamic.
    static TextGenerationSettings GetValidatedSettings(const TextGenerationSettings& settings);
    bool Populate_Internal(System::String* text, Font* font, const Color& color, int32_t fontSize, float scaleFactor,
                           float lineSpacing, int32_t fontStyle, bool richText, bool bestFit, int32_t bestFitMinSize,
                           int32_t bestFitMaxSize, int32_t verticalOverflowMode, int32_t horizontalOverflowMode,
                           bool computeBounds, int32_t anchor, const Vector2& extents, const Vector2& pivot,
                           bool generateOutsideExtents, bool alignToGeometry);

    Rect GetRectExtents();
    int32_t GetVertexCount();
    int32_t GetCharacterCount();
    int32_t GetLineCount();
    // Visible characters of the last text: its length capped by the quads drawn (one group of
    // four ends every text).
    int32_t GetVisibleCharacterCount();
    float GetPreferredWidth(System::String* text, const TextGenerationSettings& settings);
    float GetPreferredHeight(System::String* text, const TextGenerationSettings& settings);

    // Copies of the last results into the caller's lists; a null list raises ArgumentException.
    void GetVertices(ListOf<UIVertex>* vertices);
    void GetCharacters(ListOf<UICharInfo>* characters);
    void GetLines(ListOf<UILineInfo>* lines);
    // The generator's own lists, fetched once per generation.
    Managed::Ref<ListOf<UIVertex>> GetVertexList();
    Managed::Ref<ListOf<UICharInfo>> GetCharacterList();
    Managed::Ref<ListOf<UILineInfo>> GetLineList();

    void* m_Ptr = nullptr;
    Managed::Ref<System::String> m_LastString;
    TextGenerationSettings m_LastSettings{};
    bool m_HasGenerated = false;
    bool m_LastValid = false;
    Managed::Ref<ListOf<UIVertex>> m_Verts;
    Managed::Ref<ListOf<UICharInfo>> m_Characters;
    Managed::Ref<ListOf<UILineInfo>> m_Lines;
    bool m_CachedVerts = false;
    bool m_CachedCharacters = false;
    bool m_CachedLines = false;
};
}
