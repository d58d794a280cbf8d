// What the input field shows: the value with composition text spliced in (masked when hidden),
// cut to the window of characters that fits its text element and follows the caret; points
// mapped to lines and characters; the blinking caret; and the caret quad or the selection
// highlight, drawn in a caret object that shares the text element's placement.
#include <cmath>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
namespace inputfielddrawing
{
// Returns a copy of the line record. The index is not checked here, so callers clamp it or test
// the line count first.
UILineInfo LineAt(TextGenerator* generator, int32_t line)
{
    return (*generator->GetLineList())[line];
}

UICharInfo CharAt(TextGenerator* generator, int32_t index)
{
    return (*generator->GetCharacterList())[index];
}

// Line tops and bottoms are in generator pixels with y growing upward, so the bottom is the
// smaller number: a top of -20 and a height of 20 give -40.
float LineBottom(const UILineInfo& line)
{
    return line.topY - float(line.height);
}
}
using namespace inputfielddrawing;

// Rebuilds the shown text in a fixed order: splice, mask, lay out the whole string, move the
// window, then cut. While one refresh is running, a nested call returns at once because of
// m_RefreshingLabel, so an exit added after the flag is set must clear it too.
void InputField::RefreshLabel()
{
    if (!VornaEngine::Object::OperatorBool(m_TargetText.Get()) || !VornaEngine::Object::OperatorBool(m_TargetText->GetFontAsset()) ||
        m_RefreshingLabel)
        return;
    m_RefreshingLabel = true;
    std::u16string full = Value();
    // Composition text goes only into this local copy, never into m_TextValue. The clamp keeps the
    // insert position valid when the anchor lies past the end of the value.
    if (Managed::Ref<System::String> composition = Input::GetCompositionString(); composition != nullptr && composition->GetLength() > 0)
        full.insert(size_t(std::clamp(m_AnchorIndex, 0, int32_t(full.size()))),
                    std::u16string(composition->GetChars(), size_t(composition->GetLength())));
    // Masking comes after the splice, so composition text is hidden as well. One mask character
    // per UTF-16 unit keeps every index the same in the masked and the plain string.
    std::u16string shown = m_EntryKind == InputEntryKind::MaskedEntry ? std::u16string(full.size(), m_MaskChar) : full;
    const bool empty = full.empty();
    if (VornaEngine::Object::OperatorBool(m_PlaceholderGraphic.Get()))
        m_PlaceholderGraphic->SetEnabled(empty);
    // Outside an edit the window goes back to the start of the value. The end set here is only
    // provisional, since ScrollViewToIndex below cuts it to what fits.
    if (!m_Editing)
    {
        m_VisibleStart = 0;
        m_VisibleEnd = m_TextValue->GetLength();
    }
    if (!empty)
    {
        const Vector2 size = m_TargetText->GetOwnRectTransform()->GetRect().GetSize();
        TextGenerationSettings settings = m_TargetText->BuildGenerationSettings(size);
        // Characters beyond the rect must be laid out too, because ScrollViewToIndex measures text
        // that is outside the current window.
        settings.generateOutsideExtents = true;
        // Two generators are in play. This one holds the whole value, so its indices are value
        // indices (ScrollViewToIndex, IndexOnLineAbove, IndexOnLineBelow). The text element's
        // display generator holds only the cut text, so its indices count from m_VisibleStart
        // (CharIndexAtPoint, EmitCaret, EmitHighlight). Mixing the two shifts positions as soon as
        // the view has scrolled.
        if (m_EditGenerator == nullptr)
        {
            m_EditGenerator = Managed::New<TextGenerator>(50);
        }
        m_EditGenerator->PopulateIfChanged(System::String::New(shown.data(), int32_t(shown.size())).Get(), settings);
        ScrollViewToIndex(InternalFocus());
        // The window can outlive a longer text, so both ends are clamped before the cut: a window
        // of 3 to 8 over 5 characters becomes 3 to 5. The end is exclusive.
        const int32_t from = std::clamp(m_VisibleStart, 0, int32_t(shown.size()));
        const int32_t to = std::clamp(std::min(m_VisibleEnd, int32_t(shown.size())), from, int32_t(shown.size()));
        shown = shown.substr(size_t(from), size_t(to - from));
        ShowCaret();
    }
    m_TargetText->SetShownText(System::String::New(shown.data(), int32_t(shown.size())).Get());
    MarkCaretDirty();
    m_RefreshingLabel = false;
}

// Moves m_VisibleStart and m_VisibleEnd as little as needed to bring the index into view, then
// fills the space that is left. Multi-line fields scroll by whole lines, one-line fields by
// characters. Without a generated layout the window stays as it is.
void InputField::ScrollViewToIndex(int32_t index)
{
    TextGenerator* g = m_EditGenerator.Get();
    if (g == nullptr || g->GetLineCount() == 0)
        return;
    const Vector2 extents = g->GetRectExtents().GetSize();
    if (GetIsMultiLine())
    {
        const int32_t lineCount = g->GetLineCount();
        const int32_t c = LineOfCharacter(index, g);
        if (index > m_VisibleEnd)
        {
            m_VisibleEnd = LineEndIndex(g, c);
            int32_t s = c;
            const float bottom = LineBottom(LineAt(g, c));
            while (s > 0 && LineAt(g, s - 1).topY - bottom <= extents.y)
                --s;
            m_VisibleStart = LineStartIndex(g, s);
            return;
        }
        if (index < m_VisibleStart)
            m_VisibleStart = LineStartIndex(g, c);
        // The index is not past the window here, so the top line is kept and lines are added
        // downward until the height is used up.
        int32_t s = LineOfCharacter(m_VisibleStart, g);
        int32_t e = s;
        const float top = LineAt(g, s).topY;
        float bottom = LineBottom(LineAt(g, s));
        while (e < lineCount - 1)
        {
            bottom = LineBottom(LineAt(g, e + 1));
            if (top - bottom > extents.y)
                break;
            ++e;
        }
        m_VisibleEnd = LineEndIndex(g, e);
        // Adds lines above when the text ends before the window is full, for example after lines
        // at the end were deleted. If the loop above stopped on a line that did not fit, bottom
        // already belongs to that line, so this loop stops at once.
        while (s > 0)
        {
            if (LineAt(g, s - 1).topY - bottom > extents.y)
                break;
            --s;
        }
        m_VisibleStart = LineStartIndex(g, s);
        return;
    }
    const int32_t n = g->GetVisibleCharacterCount();
    const int32_t records = g->GetCharacterCount();
    // An index without a character record counts as zero width, so the loops below can run past
    // the records.
    auto width = [&](int32_t i) { return i >= 0 && i < records ? CharAt(g, i).charWidth : 0.0f; };
    if (m_VisibleEnd > n)
        m_VisibleEnd = n;
    float w = 0.0f;
    // The window is filled backward from the index. With characters 30 wide, a width of 100 and
    // index 5, characters 4, 3 and 2 use 90 and the next would make 120, so the window starts at
    // 2. The test for equality covers deleting at the end of a scrolled view: earlier characters
    // move back in instead of leaving a gap.
    if (index > m_VisibleEnd || (index == m_VisibleEnd && m_VisibleStart > 0))
    {
        m_VisibleEnd = index;
        int32_t i = index - 1;
        for (; i >= 0; --i)
        {
            if (w + width(i) > extents.x)
                break;
            w += width(i);
        }
        m_VisibleStart = i + 1;
    }
    else
    {
        if (index < m_VisibleStart)
            m_VisibleStart = index;
        // Emptying the window makes the loop below measure it again from its start, as the
        // characters in it may have changed.
        m_VisibleEnd = m_VisibleStart;
    }
    // Goes on from the width already used, so after a backward fill it only adds characters that
    // still fit to the right of the index.
    while (m_VisibleEnd < n)
    {
        w += width(m_VisibleEnd);
        if (w > extents.x)
            break;
        ++m_VisibleEnd;
    }
}

int32_t InputField::LineOfCharacter(int32_t index, TextGenerator* generator)
{
    const int32_t count = generator->GetLineCount();
    for (int32_t i = 0; i < count - 1; ++i)
        if (LineAt(generator, i + 1).startCharIdx > index)
            return i;
    return std::max(count - 1, 0);
}

// Needs at least one line, since with none the clamp would get an upper bound below its lower one.
int32_t InputField::LineStartIndex(TextGenerator* generator, int32_t line)
{
    const int32_t count = generator->GetLineCount();
    return LineAt(generator, std::clamp(line, 0, count - 1)).startCharIdx;
}

int32_t InputField::LineEndIndex(TextGenerator* generator, int32_t line)
{
    line = std::max(line, 0);
    if (line + 1 < generator->GetLineCount())
        return LineAt(generator, line + 1).startCharIdx - 1;
    return generator->GetVisibleCharacterCount();
}

// Returns -1 for a point above the first line and the line count for one below the last, so the
// caller must handle both before reading a line.
int32_t InputField::LineAtPointUnclamped(Vector2 point, TextGenerator* generator)
{
    if (!GetIsMultiLine())
        return 0;
    const float y = point.y * m_TargetText->GetGlyphPixelsPerUnit();
    float previousBottom = 0.0f;
    const int32_t count = generator->GetLineCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const UILineInfo line = LineAt(generator, i);
        // The point is in the space above line i, and the nearer line wins. With the previous
        // bottom at -20 and this top at -30 the border is -25: a y of -22 belongs to the line
        // before, -28 to this one.
        if (y > line.topY)
            return y > line.topY - 0.5f * (line.topY - previousBottom) ? i - 1 : i;
        if (y > LineBottom(line))
            return i;
        previousBottom = LineBottom(line);
    }
    return count;
}

// Takes a point in the text element's local space and returns an index into the shown text, which
// is m_VisibleStart less than the index into the value.
int32_t InputField::CharIndexAtPoint(Vector2 point)
{
    TextGenerator* g = m_TargetText->GetDisplayGenerator();
    if (g->GetLineCount() == 0)
        return 0;
    const int32_t line = LineAtPointUnclamped(point, g);
    if (line < 0)
        return 0;
    const int32_t visible = g->GetVisibleCharacterCount();
    if (line >= g->GetLineCount())
        return visible;
    const float perUnit = m_TargetText->GetGlyphPixelsPerUnit();
    const int32_t end = LineEndIndex(g, line);
    for (int32_t i = LineAt(g, line).startCharIdx; i < end && i < visible; ++i)
    {
        const UICharInfo info = CharAt(g, i);
        const float x = info.cursorPos.x / perUnit;
        const float advance = info.charWidth / perUnit;
        // The nearer edge of the character decides. For a character at 10 that is 8 wide, a point
        // at 13 puts the caret before it, while 15 moves on to the next one.
        if (point.x - x < x + advance - point.x)
            return i;
    }
    return end;
}

// Keeps the caret's horizontal position by taking the first character on the line above whose
// cursor is at or right of x. If that line is too short, the result is its last position, just
// before the current line starts. On the first line toStart chooses between 0 and staying put.
int32_t InputField::IndexOnLineAbove(int32_t index, bool toStart)
{
    TextGenerator* g = m_EditGenerator.Get();
    if (g == nullptr || index >= g->GetCharacterCount())
        return 0;
    const float x = CharAt(g, index).cursorPos.x;
    const int32_t c = LineOfCharacter(index, g);
    if (c <= 0)
        return toStart ? 0 : index;
    const int32_t lineStart = LineAt(g, c).startCharIdx;
    for (int32_t i = LineAt(g, c - 1).startCharIdx; i < lineStart - 1; ++i)
        if (CharAt(g, i).cursorPos.x >= x)
            return i;
    return lineStart - 1;
}

int32_t InputField::IndexOnLineBelow(int32_t index, bool toEnd)
{
    TextGenerator* g = m_EditGenerator.Get();
    // An index at or past the end has no line below it, so the caret goes to the end of the value.
    if (g == nullptr || index >= g->GetVisibleCharacterCount())
        return m_TextValue->GetLength();
    const float x = CharAt(g, index).cursorPos.x;
    const int32_t c = LineOfCharacter(index, g);
    if (c + 1 >= g->GetLineCount())
        return toEnd ? m_TextValue->GetLength() : index;
    const int32_t end = LineEndIndex(g, c + 1);
    for (int32_t i = LineAt(g, c + 1).startCharIdx; i < end; ++i)
        if (CharAt(g, i).cursorPos.x >= x)
            return i;
    return end;
}

// Restarts the blink phase so the caret is solid right after a change. A running BlinkCaret reads
// m_BlinkEpoch on every pass and follows without being restarted.
void InputField::ShowCaret()
{
    if (!m_Editing)
        return;
    m_CaretShown = true;
    m_BlinkEpoch = Time::GetUnscaledTime();
    StartBlinking();
}

void InputField::StartBlinking()
{
    if (!m_Editing)
        return;
    // A non-null m_BlinkRoutine means a blink is already running, which keeps repeated calls from
    // stacking coroutines. A rate of zero or less means a steady caret.
    if (m_BlinkRate > 0.0f)
    {
        if (m_BlinkRoutine == nullptr)
            m_BlinkRoutine = StartCoroutineFromEnumerator(Managed::Ref<System::Object>(BlinkCaret()).Get());
    }
    else
        m_CaretShown = true;
}

Managed::Enumerator InputField::BlinkCaret()
{
    m_CaretShown = true;
    co_yield nullptr;
    while (m_Editing && m_BlinkRate > 0.0f)
    {
        // The rate is in blinks per second: 0.85 gives a period of about 1.18 seconds, with the
        // caret visible for the first 0.59.
        const float period = 1.0f / m_BlinkRate;
        const bool visible = std::fmod(Time::GetUnscaledTime() - m_BlinkEpoch, period) < period / 2.0f;
        if (visible != m_CaretShown)
        {
            m_CaretShown = visible;
            // With a range selected the highlight is drawn instead of the caret, so a blink change
            // needs no new geometry.
            if (!GetHasRangeSelected())
                MarkCaretDirty();
        }
        co_yield nullptr;
    }
    // Must be cleared when the loop ends, or StartBlinking would take the finished routine for a
    // running one and the caret would not blink in the next edit.
    m_BlinkRoutine = nullptr;
}

void InputField::RunRebuildStage(RebuildStage stage)
{
    if (stage == RebuildStage::LateBeforeRender)
        BuildCaretGeometry();
}

void InputField::BuildCaretGeometry()
{
    if (!GetHideKeyboardInput())
        return;
    // The caret object is made once, on the first rebuild that has a text element, and reused
    // after that.
    if (m_CaretRenderer == nullptr && VornaEngine::Object::OperatorBool(m_TargetText.Get()))
    {
        const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get()) + Texts::kCaretObjectSuffix;
        Managed::Ref<GameObject> caret = Managed::New<GameObject>();
        caret->ConstructNamed(System::String::New(name).Get());
        caret->SetHideFlags(kCaretHideFlags);
        // It shares the text element's parent, so SyncCaretRect can copy local placement values
        // unchanged. As first sibling it is drawn before the text, which keeps the highlight
        // behind the letters.
        caret->GetTransform()->SetParentWithDefaults(m_TargetText->GetTransform()->GetParent().Get());
        caret->GetTransform()->SetAsFirstSibling();
        caret->SetLayer(GetGameObject()->GetLayer());
        m_CaretRect = caret->AddComponentOfType<RectTransform>();
        m_CaretRenderer = caret->AddComponentOfType<CanvasRenderer>();
        Managed::Ref<LayoutElement> layout = caret->AddComponentOfType<LayoutElement>();
        m_CaretRenderer->SetMaterialAndTexture(GraphicElement::GetSharedDefaultMaterial().Get(), Texture2D::GetWhiteTexture().Get());
        // Keeps a layout group on the shared parent from giving the caret object a place of its
        // own.
        layout->SetExcludeFromLayout(true);
        SyncCaretRect();
    }
    if (m_CaretRenderer == nullptr)
        return;
    Mesh* mesh = GetCaretMesh();
    FillCaretMesh(mesh);
    m_CaretRenderer->SetMesh(mesh);
}

Mesh* InputField::GetCaretMesh()
{
    if (m_CaretMesh == nullptr)
    {
        m_CaretMesh = Mesh::Create();
        m_CaretMesh->SetHideFlags(kCaretHideFlags);
    }
    return m_CaretMesh.Get();
}

void InputField::SyncCaretRect()
{
    if (!VornaEngine::Object::OperatorBool(m_TargetText.Get()) || !VornaEngine::Object::OperatorBool(m_CaretRect.Get()))
        return;
    RectTransform& from = *m_TargetText->GetOwnRectTransform();
    RectTransform& to = *m_CaretRect;
    // The placement is written only when something differs. A property added to the copy below
    // belongs in this comparison too, or a change in it alone would go unnoticed.
    const bool same = from.GetLocalPosition() == to.GetLocalPosition() && from.GetLocalRotation() == to.GetLocalRotation() &&
                      from.GetLocalScale() == to.GetLocalScale() && from.GetAnchorMin() == to.GetAnchorMin() &&
                      from.GetAnchorMax() == to.GetAnchorMax() && from.GetAnchoredPosition() == to.GetAnchoredPosition() &&
                      from.GetSizeDelta() == to.GetSizeDelta() && from.GetPivot() == to.GetPivot();
    if (same)
        return;
    to.SetLocalPosition(from.GetLocalPosition());
    to.SetLocalRotation(from.GetLocalRotation());
    to.SetLocalScale(from.GetLocalScale());
    to.SetAnchorMin(from.GetAnchorMin());
    to.SetAnchorMax(from.GetAnchorMax());
    to.SetAnchoredPosition(from.GetAnchoredPosition());
    to.SetSizeDelta(from.GetSizeDelta());
    to.SetPivot(from.GetPivot());
}

// Outside an edit nothing is added to the builder, and filling the mesh from it then removes the
// old caret or highlight.
void InputField::FillCaretMesh(Mesh* mesh)
{
    Managed::Ref<VertexHelper> builder = VertexHelper::Make();
    struct Release
    {
        VertexHelper& helper;
        ~Release() { helper.Dispose(); }
    } release{*builder};
    if (m_Editing)
    {
        const Rect r = m_TargetText->GetOwnRectTransform()->GetRect();
        const Vector2 p = Text::AnchorToPivot(m_TargetText->GetAnchor());
        // q is the point of the rect that the text is anchored to, and o starts from how far pixel
        // snapping moves it.
        const Vector2 q{r.GetXMin() + (r.GetXMax() - r.GetXMin()) * Mathf::ClampToUnit(p.x),
                        r.GetYMin() + (r.GetYMax() - r.GetYMin()) * Mathf::ClampToUnit(p.y)};
        const Vector2 snapped = m_TargetText->SnapPointToPixels(q);
        Vector2 o{snapped.x - q.x + r.width * p.x, snapped.y - q.y + r.height * p.y};
        // Only the part below one unit is kept, between -0.5 and 0.5: 12.3 leaves 0.3 and 12.7
        // leaves -0.3.
        o.x -= std::floor(o.x + 0.5f);
        o.y -= std::floor(o.y + 0.5f);
        if (!GetHasRangeSelected())
            EmitCaret(builder.Get(), o);
        else
            EmitHighlight(builder.Get(), o);
    }
    builder->FillMesh(mesh);
}

// Sets the parts of the quad that stay the same; EmitCaret writes colour and position on each
// draw.
void InputField::MakeCaretQuad()
{
    for (UIVertex& vertex : m_CaretQuad)
    {
        vertex = UIVertex::s_SimpleVertex;
        vertex.uv0 = Vector2{0.0f, 0.0f};
    }
    m_CaretQuadMade = true;
}

void InputField::EmitCaret(VertexHelper* builder, Vector2 offset)
{
    if (!m_CaretShown)
        return;
    if (!m_CaretQuadMade)
        MakeCaretQuad();
    // Turns the value index into one for the shown text: anchor 7 with a window from 5 gives 2.
    // Anchor and focus are equal here, because FillCaretMesh calls this only without a range.
    const int32_t k = std::max(0, InternalAnchor() - m_VisibleStart);
    TextGenerator* g = m_TargetText->GetDisplayGenerator();
    if (g->GetLineCount() == 0)
        return;
    const float perUnit = m_TargetText->GetGlyphPixelsPerUnit();
    float x = k < g->GetCharacterCount() ? CharAt(g, k).cursorPos.x : 0.0f;
    x /= perUnit;
    const float xMax = m_TargetText->GetOwnRectTransform()->GetRect().GetXMax();
    // Holds the caret at the right edge of the rect when the text runs past it.
    if (x > xMax)
        x = xMax;
    const UILineInfo line = LineAt(g, LineOfCharacter(k, g));
    const float y = line.topY / perUnit;
    const float h = float(line.height) / perUnit;
    const float w = float(m_CaretThickness);
    const Color32 color = Color32::FromColor(GetCaretTint());
    const Vector3 corners[4] = {{x, y - h, 0.0f}, {x + w, y - h, 0.0f}, {x + w, y, 0.0f}, {x, y, 0.0f}};
    for (int32_t i = 0; i < 4; ++i)
    {
        m_CaretQuad[i].color = color;
        m_CaretQuad[i].position = corners[i];
        if (offset != Vector2{0.0f, 0.0f})
        {
            m_CaretQuad[i].position.x += offset.x;
            m_CaretQuad[i].position.y += offset.y;
        }
    }
    builder->PushQuad(m_CaretQuad);
    // The composition position is given from the top of the display, so the height of the canvas's
    // target display is needed. Display 0, or an index outside the list, uses the screen height.
    float height = float(Screen::GetHeight());
    if (Canvas* canvas = m_TargetText->GetOwningCanvas(); VornaEngine::Object::OperatorBool(canvas))
    {
        const int32_t display = canvas->GetTargetDisplay();
        Managed::Ref<System::Array> displays = Display::GetDisplays();
        if (display > 0 && displays != nullptr && display < displays->GetLength())
            height = float(static_cast<Display*>(*displays->GetReferenceSlot(display))->GetRenderingHeight());
    }
    Input::SetCompositionCursorPos(Vector2{x, height - y});
}

// Draws one quad per line of the selection. With line starts 0 and 6 and a selection from 3 to 9,
// the first quad covers characters 3 to 5 and the second 6 to 8. A selection that begins before
// the window is drawn from the first shown character.
void InputField::EmitHighlight(VertexHelper* builder, Vector2 offset)
{
    int32_t a = std::max(0, InternalAnchor() - m_VisibleStart);
    int32_t b = std::max(0, InternalFocus() - m_VisibleStart);
    if (a > b)
        std::swap(a, b);
    TextGenerator* g = m_TargetText->GetDisplayGenerator();
    if (g->GetLineCount() == 0)
        return;
    const float perUnit = m_TargetText->GetGlyphPixelsPerUnit();
    const Rect area = m_TargetText->GetOwnRectTransform()->GetRect();
    const Color32 color = Color32::FromColor(m_HighlightColor);
    int32_t line = LineOfCharacter(a, g);
    int32_t lineEnd = LineEndIndex(g, line);
    const int32_t records = g->GetCharacterCount();
    for (int32_t i = a; i <= b - 1 && i < records; ++i)
    {
        if (i != lineEnd && i != b - 1)
            continue;
        const UILineInfo info = LineAt(g, std::min(line, g->GetLineCount() - 1));
        const float left = CharAt(g, a).cursorPos.x / perUnit;
        const float top = info.topY / perUnit;
        float right = (CharAt(g, i).cursorPos.x + CharAt(g, i).charWidth) / perUnit;
        const float bottom = (info.topY - float(info.height)) / perUnit;
        // A right edge outside the rect is replaced by the rect's own right edge, so the highlight
        // on that line runs to the border.
        if (right > area.GetXMax() || right < area.GetXMin())
            right = area.GetXMax();
        // The triangles refer to vertices by number, so the count must be read before this line's
        // four corners are added.
        const int32_t n = builder->GetVertexCount();
        const Vector3 corners[4] = {{left, bottom, 0.0f}, {right, bottom, 0.0f}, {right, top, 0.0f}, {left, top, 0.0f}};
        for (const Vector3& corner : corners)
            builder->PushVertexSimple(Vector3{corner.x + offset.x, corner.y + offset.y, 0.0f}, color, Vector2{0.0f, 0.0f});
        builder->PushTriangle(n, n + 1, n + 2);
        builder->PushTriangle(n + 2, n + 3, n);
        // The next quad starts after this line's last character, and line and lineEnd have to move
        // with it.
        a = i + 1;
        ++line;
        lineEnd = LineEndIndex(g, line);
    }
}

Vector2 InputField::ScreenPointToLocal(Vector2 screenPoint)
{
    Canvas* canvas = m_TargetText->GetOwningCanvas();
    if (!VornaEngine::Object::OperatorBool(canvas))
        return screenPoint;
    Managed::Ref<Transform> transform = m_TargetText->GetTransform();
    Vector3 local{};
    if (canvas->GetRenderMode() == 0)
        local = transform->InverseTransformPoint(Vector3{screenPoint.x, screenPoint.y, 0.0f});
    else
    {
        Managed::Ref<Camera> camera = canvas->GetWorldCamera();
        if (!VornaEngine::Object::OperatorBool(camera.Get()))
            return Vector2{0.0f, 0.0f};
        const Ray ray = camera->ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0.0f});
        // The ray is met with the plane through the text element, facing along its forward axis,
        // so a tilted element still gets a point on its own surface.
        const Plane plane = Plane::ConstructFromNormalAndPoint(transform->GetForwardAxis(), transform->GetPosition());
        float distance = 0.0f;
        plane.RaycastRay(ray, distance);
        local = transform->InverseTransformPoint(ray.GetPointAtDistance(distance));
    }
    return Vector2{local.x, local.y};
}
}
