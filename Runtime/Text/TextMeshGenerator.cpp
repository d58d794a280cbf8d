/*
 * Lays a text out once into a mesh and a list of cursor positions, and caches the result for later
 * requests with the same key. Get normalises a request, searches the cache and on a miss
 * constructs a generator, whose constructor does the whole layout; changed settings lead to
 * another generator, not to a rebuild. The cache owns the generators, and Cleanup and Flush delete
 * them, so a caller must not hold a pointer across those calls. Generators and signatures sit in
 * two parallel vectors that must be changed together.
 */
#include "Runtime/Text/TextMeshGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/UTF16String.h"

namespace TextMeshGeneratorPrivate
{
// Equals TextLayout's limit of 16382 characters times four, plus the four spare vertices Build
// adds. It is a multiple of four, so the cut never splits a character's quad, and the indices
// below it fit in 16 bits.
constexpr uint32_t kMaxMeshVertices = 65532;
constexpr uint32_t kGeneratorMeshHideFlags = 0x3D;
// One past the real anchors 0 to 8: such a request accepts a generator of whatever anchor and
// alignment, and a new generator stores it as 0.
constexpr int32_t kAnyAnchor = 9;
// One past the real alignments 0 to 2: Get replaces it with the anchor's column.
constexpr int32_t kAnchorColumnAlignment = 3;
constexpr int32_t kUnusedFrames = 5;

std::vector<TextMeshGenerator*>& Generators()
{
    static std::vector<TextMeshGenerator*> generators;
    return generators;
}

// Beside each generator, in the same order, a hash of its font and text: a generator matches a
// request only when both are equal, so a search compares the full key of those alone instead of
// reaching into every generator and comparing texts of the same length.
std::vector<uint64_t>& Signatures()
{
    static std::vector<uint64_t> signatures;
    return signatures;
}

// Folds in one UTF-16 unit at a time, so order counts. Equal font and text give equal signatures,
// but different ones may collide, which is why Matches still compares everything. Text may be null
// when length is 0.
uint64_t Signature(int32_t fontID, const uint16_t* text, int32_t length)
{
    uint64_t hash = 0xcbf29ce484222325ull ^ uint64_t(uint32_t(fontID));
    for (int32_t i = 0; i < length; ++i)
        hash = (hash ^ text[i]) * 0x100000001b3ull;
    // The shift binds tighter than the xor, so the length is mixed in from bit 40 upwards.
    return hash ^ uint64_t(std::max(length, 0)) << 40;
}

uint32_t PackedColor(const ColorRGBA32& color)
{
    uint32_t packed;
    std::memcpy(&packed, &color, sizeof(packed));
    return packed;
}

// Halves go up for negative values too: 2.5 becomes 3 and -2.5 becomes -2, where std::round would
// give -3.
float SnapHalfUp(float value, bool snap)
{
    return snap ? std::floor(value + 0.5f) : value;
}
}

// Expects the key as Get leaves it, with font, size, style and alignment resolved. The characters
// are copied, so the caller's text may go away afterwards. Build reads these members and therefore
// runs last.
TextMeshGenerator::TextMeshGenerator(const TextGeneratorRequest& key, const uint16_t* text, int32_t length, int32_t frame)
    : m_LastUsedFrame(frame), m_FontID(key.font != nullptr ? key.font->GetInstanceID() : 0),
      m_Anchor(key.anchor == TextMeshGeneratorPrivate::kAnyAnchor ? 0 : key.anchor), m_PixelSnap(key.pixelSnap),
      m_WrapWidth(key.wrapWidth), m_Alignment(key.alignment), m_LineSpacing(key.lineSpacing), m_TabSize(key.tabSize),
      m_RichText(key.richText), m_FontSize(key.fontSize), m_PixelGrid(key.pixelGrid), m_FontStyle(key.fontStyle),
      m_Color(key.color), m_Text(text, text + std::max(length, 0))
{
    Build();
}

TextMeshGenerator::~TextMeshGenerator()
{
    // Looked up by ID, so a mesh the engine has already destroyed is not destroyed a second time.
    if (Mesh* mesh = GetMesh())
        DestroySingleObject(mesh);
}

// Size and style come as separate arguments because the request still holds the raw values, while
// the members hold those Get normalised. Cheap tests come first and the text comparison last.
bool TextMeshGenerator::Matches(const TextGeneratorRequest& request, int32_t fontID, int32_t keySize, int32_t keyStyle) const
{
    const int32_t length = request.text != nullptr ? request.text->GetLength() : 0;
    if (m_FontID != fontID || size_t(length) != m_Text.size())
        return false;
    if (request.anchor != TextMeshGeneratorPrivate::kAnyAnchor && (request.anchor != m_Anchor || request.alignment != m_Alignment))
        return false;
    if (request.wrapWidth != m_WrapWidth || request.tabSize != m_TabSize || request.lineSpacing != m_LineSpacing)
        return false;
    if (keySize != m_FontSize || request.pixelGrid != m_PixelGrid || keyStyle != m_FontStyle || request.richText != m_RichText ||
        request.pixelSnap != m_PixelSnap)
        return false;
    if (TextMeshGeneratorPrivate::PackedColor(request.color) != TextMeshGeneratorPrivate::PackedColor(m_Color))
        return false;
    // The test for 0 comes first because request.text may be null then.
    return length == 0 || std::memcmp(request.text->GetText(), m_Text.data(), size_t(length) * sizeof(uint16_t)) == 0;
}

void TextMeshGenerator::Build()
{
    Font* font = PPtr<Font>(m_FontID).Get();
    dynamic_array<UIVertex> vertices(kMemTempAlloc);
    // Four vertices per character and four spare. This must come before the layout is constructed,
    // as the buffer's size bounds how many characters it takes.
    vertices.resize(m_Text.size() * 4 + 4);
    if (font == nullptr)
    {
        // Without any font the generator stays empty and draws nothing.
        m_CursorPositions.assign(1, Vector2f(0.0f, 0.0f));
        return;
    }
    TextLayoutSettings settings;
    settings.color = m_Color;
    settings.size = m_FontSize;
    // The height is unlimited; only the width can wrap lines.
    settings.extents = Vector2f(m_WrapWidth, FLT_MAX);
    settings.richText = m_RichText;
    settings.fontStyle = m_FontStyle;
    settings.lineSpacing = m_LineSpacing;
    settings.pixelGrid = m_PixelGrid;
    settings.alignment = m_Alignment;
    settings.tabSize = int32_t(m_TabSize);
    settings.pixelSnap = m_PixelSnap;
    TextLayout layout(m_Text.data(), int32_t(m_Text.size()), *font, settings, vertices);
    layout.Prepare();
    layout.Run();
    m_Rect = layout.GetRect();
    m_CursorPositions = layout.GetCursorPositions();
    // GetCursorPosition and the search need at least one entry, since they clamp to size minus
    // one.
    if (m_CursorPositions.empty())
        m_CursorPositions.assign(1, Vector2f(0.0f, 0.0f));

    Mesh* mesh = NewHiddenTextMesh();
    if (mesh == nullptr)
    {
        ErrorString("The text generator could not make its mesh.");
        return;
    }
    m_MeshID = mesh->GetInstanceID();

    const uint32_t count = std::min(uint32_t(vertices.size()), TextMeshGeneratorPrivate::kMaxMeshVertices);
    std::vector<Vector3f> positions(count);
    std::vector<ColorRGBA32> colors(count);
    std::vector<float> uvs(size_t(count) * 2);
    for (uint32_t i = 0; i < count; ++i)
    {
        positions[i] = vertices[i].position;
        colors[i] = vertices[i].color;
        uvs[size_t(i) * 2] = vertices[i].uv0.x;
        uvs[size_t(i) * 2 + 1] = vertices[i].uv0.y;
    }
    mesh->SetVertices(positions.data(), count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetUVs(0, uvs.data(), 2, count);
    mesh->SetSubMeshCount(uint32_t(layout.GetMaterialCount()));
    for (int32_t material = 0; material < layout.GetMaterialCount(); ++material)
    {
        const std::vector<uint16_t>& list = layout.GetIndices(material);
        // Skipping leaves an empty submesh in place, so submesh numbers still equal material
        // numbers.
        if (list.empty())
            continue;
        std::vector<int32_t> indices(list.begin(), list.end());
        mesh->SetTrianglesChecked(indices.data(), uint32_t(indices.size()), uint32_t(material), 0, false);
    }
    // The box takes a centre and half extents: x 0 and width 10 give centre 5 and half extent 5.
    const AABB bounds(Vector3f(m_Rect.x + m_Rect.width / 2.0f, m_Rect.y + m_Rect.height / 2.0f, 0.0f),
                      Vector3f(m_Rect.width / 2.0f, m_Rect.height / 2.0f, 0.0f));
    mesh->SetLocalAABB(bounds);
}

Mesh* TextMeshGenerator::GetMesh() const
{
    Object* mesh = m_MeshID != 0 ? Object::IDToPointer(m_MeshID) : nullptr;
    return mesh != nullptr ? static_cast<Mesh*>(mesh) : nullptr;
}

// Anchors run row by row: 5 is column 2, row 1. With a rectangle at y 10 of height 40 and a text
// height of 20, the middle row gives (10 + 50 - 20) / 2 = 20. The text's width is not subtracted
// in x, so x is the rectangle's left edge, centre or right edge. Other anchors give no offset.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rect) const
{
    if (m_Anchor < 0 || m_Anchor > 8)
        return Vector2f(0.0f, 0.0f);
    const int32_t column = m_Anchor % 3;
    const int32_t row = m_Anchor / 3;
    const float x = column == 0 ? rect.x : column == 1 ? rect.x + rect.width / 2.0f : rect.x + rect.width;
    const float y = row == 0 ? rect.y : row == 1 ? (rect.y + (rect.y + rect.height) - m_Rect.height) / 2.0f : rect.y + rect.height - m_Rect.height;
    return Vector2f(TextMeshGeneratorPrivate::SnapHalfUp(x, m_PixelSnap), TextMeshGeneratorPrivate::SnapHalfUp(y, m_PixelSnap));
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int32_t index) const
{
    int32_t clamped = std::max(index, 0);
    clamped = std::min(clamped, int32_t(m_CursorPositions.size()) - 1);
    const Vector2f offset = GetTextOffset(rect);
    const Vector2f& cursor = m_CursorPositions[size_t(clamped)];
    return Vector2f(cursor.x + offset.x, cursor.y + offset.y);
}

// A binary search over the cursors, which relies on their being ordered by line and then by x. A
// cursor is hit when its line's band contains the point and the point lies between the midpoints
// to its neighbours. For cursors at x 0, 10 and 20 on one line, x 12 lies between 5 and 15 and
// gives index 1.
int32_t TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const
{
    const Vector2f offset = GetTextOffset(rect);
    const Vector2f p(point.x - offset.x, point.y - offset.y);
    const Font* font = PPtr<Font>(m_FontID).Get();
    float lineHeight = 0.0f;
    if (font != nullptr)
    {
        // Size 0 means the font's own size, hence scale 1; size 32 on a font of size 16 doubles
        // the line spacing.
        const float scale = (m_FontSize != 0 && font->m_FontSize != 0) ? float(std::min(m_FontSize, Font::kMaxFontSize)) / float(font->m_FontSize) : 1.0f;
        lineHeight = TextMeshGeneratorPrivate::SnapHalfUp(font->m_LineSpacing * scale, m_PixelSnap);
    }
    const std::vector<Vector2f>& c = m_CursorPositions;
    const int32_t n = int32_t(c.size());
    int32_t lo = 0;
    int32_t hi = n - 1;
    while (lo <= hi)
    {
        const int32_t mid = (lo + hi) / 2;
        const float y = c[size_t(mid)].y;
        if (y <= p.y - lineHeight)
        {
            lo = mid + 1;
            continue;
        }
        if (y > p.y)
        {
            hi = mid - 1;
            continue;
        }
        const int32_t next = mid + 1 < n ? mid + 1 : mid;
        // A neighbour on another line counts as very far away, so the last cursor of a line also
        // takes points well to its right; the first does the same to its left below.
        const float nx = c[size_t(next)].y == y ? c[size_t(next)].x : 10000.0f;
        if ((c[size_t(mid)].x + nx) / 2.0f < p.x)
        {
            lo = mid + 1;
            continue;
        }
        const int32_t previous = mid > 0 ? mid - 1 : 0;
        const float px = c[size_t(previous)].y == y ? c[size_t(previous)].x : -10000.0f;
        if ((c[size_t(mid)].x + px) / 2.0f > p.x)
        {
            hi = mid - 1;
            continue;
        }
        return mid;
    }
    // Without a hit, hi is the last cursor before the point; above the first line it is -1 and
    // becomes 0.
    return std::max(hi, 0);
}

Mesh* NewHiddenTextMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(4);
    mesh->SetHideFlags(TextMeshGeneratorPrivate::kGeneratorMeshHideFlags);
    return mesh;
}

namespace TextMeshGeneratorCache
{
// The key must be normalised before the search, or requests that draw the same text would each get
// a generator. Without any font it still returns a generator, an empty one with font ID 0.
TextMeshGenerator* Get(const TextGeneratorRequest& request, int32_t frame)
{
    Font* font = request.font != nullptr ? request.font : GetBuiltinDefaultFont();
    TextGeneratorRequest key = request;
    key.font = font;
    if (font == nullptr)
        LogMessageOnce("The built-in font is missing; text without a font draws nothing.", kLogModeError, 0);
    const bool dynamic = font != nullptr && font->IsDynamic();
    // Fonts that are not dynamic ignore size and style, so both become 0 and such requests share
    // one generator.
    const int32_t keySize = std::min(dynamic ? request.fontSize : 0, Font::kMaxFontSize);
    const int32_t keyStyle = dynamic ? request.fontStyle : 0;
    // Anchor 5, for example, gives 5 % 3 = 2, right alignment.
    if (key.alignment == TextMeshGeneratorPrivate::kAnchorColumnAlignment && key.anchor >= 0 && key.anchor <= 8)
        key.alignment = key.anchor % 3;
    const int32_t fontID = font != nullptr ? font->GetInstanceID() : 0;
    const uint16_t* text = request.text != nullptr ? request.text->GetText() : nullptr;
    const int32_t length = request.text != nullptr ? request.text->GetLength() : 0;
    const uint64_t signature = TextMeshGeneratorPrivate::Signature(fontID, text, length);
    std::vector<TextMeshGenerator*>& generators = TextMeshGeneratorPrivate::Generators();
    const std::vector<uint64_t>& signatures = TextMeshGeneratorPrivate::Signatures();
    for (size_t i = 0; i < signatures.size(); ++i)
    {
        if (signatures[i] == signature && generators[i]->Matches(key, fontID, keySize, keyStyle))
        {
            // Marks the generator as used, which keeps Cleanup from dropping it.
            generators[i]->m_LastUsedFrame = frame;
            return generators[i];
        }
    }
    // Reached only on a miss, so a text drawn from the cache does not repeat the warning.
    if (font != nullptr && !dynamic && (request.fontSize != 0 || request.fontStyle != 0))
        WarningStringObject("Font size and style overrides are only supported for dynamic fonts.", fontID);
    key.fontSize = keySize;
    key.fontStyle = keyStyle;
    TextMeshGenerator* generator = VORNA_NEW(TextMeshGenerator, kMemFont)(key, text, length, frame);
    generators.push_back(generator);
    TextMeshGeneratorPrivate::Signatures().push_back(signature);
    return generator;
}

void Cleanup(int32_t frame)
{
    std::vector<TextMeshGenerator*>& generators = TextMeshGeneratorPrivate::Generators();
    // Runs backwards, because erasing shifts only entries already visited. A generator last used
    // in frame 10 survives frame 15 and goes in frame 16.
    for (size_t i = generators.size(); i-- > 0;)
    {
        if (frame - generators[i]->m_LastUsedFrame > TextMeshGeneratorPrivate::kUnusedFrames)
        {
            VORNA_DELETE(generators[i], kMemFont);
            generators.erase(generators.begin() + std::ptrdiff_t(i));
            TextMeshGeneratorPrivate::Signatures().erase(TextMeshGeneratorPrivate::Signatures().begin() + std::ptrdiff_t(i));
        }
    }
}

void Flush()
{
    for (TextMeshGenerator* generator : TextMeshGeneratorPrivate::Generators())
        VORNA_DELETE(generator, kMemFont);
    TextMeshGeneratorPrivate::Generators().clear();
    TextMeshGeneratorPrivate::Signatures().clear();
}

size_t Count()
{
    return TextMeshGeneratorPrivate::Generators().size();
}

void InstallSeam()
{
    // Starts from the current seam so that slots set elsewhere, such as applyAllTextMeshes, are
    // kept.
    TextGeneratorSeam seam = GetTextGeneratorSeam();
    seam.getGenerator = [](const TextGeneratorRequest& request) { return Get(request, GetFontFrameCount()); };
    seam.getCursorPosition = [](TextMeshGenerator& generator, const Rectf& rect, int32_t index) {
        return generator.GetCursorPosition(rect, index);
    };
    seam.getCursorIndexAtPosition = [](TextMeshGenerator& generator, const Rectf& rect, const Vector2f& position) {
        return generator.GetCursorIndexAtPosition(rect, position);
    };
    seam.flushGeneratorCache = &Flush;
    seam.cleanupUnusedGenerators = [] { Cleanup(GetFontFrameCount()); };
    SetTextGeneratorSeam(seam);
}
}
