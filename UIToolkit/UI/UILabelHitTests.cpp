// UILabel's hit tests: the character, word or link under a point, caret moves between lines, the
// input field's caret and selection overlay, and fitting or wrapping a text with the label's
// settings. Character positions go into two shared scratch lists, emptied before returning.
#include <string_view>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/UI/UILabel.h"

using VornaEngine::Color;
using VornaEngine::Color32;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace uilabelhittests
{
constexpr int32_t kKeyUp = 273;
constexpr int32_t kKeyDown = 274;
constexpr int32_t kKeyHome = 278;
constexpr int32_t kKeyEnd = 279;

void ClearFonts()
{
    XeloText::settings.bitmapFont = nullptr;
    XeloText::settings.dynamicFont = nullptr;
}

// Null and empty text both give an empty view, so callers need a single check. The view borrows
// the characters, so the string must be kept alive while it is used.
std::u16string_view View(System::String* text)
{
    return text == nullptr ? std::u16string_view() : std::u16string_view(text->GetChars(), size_t(text->GetLength()));
}

Vector2 Local(UILabel& label, const Vector3& world)
{
    const Vector3 local = label.GetCachedTransform()->InverseTransformPoint(world);
    return Vector2{local.x, local.y};
}

// The new overlay vertices from start: the flat texture point and the colour with the alpha.
void PaintOverlay(UIGeometryBuffer& buffer, int32_t start, Color color, float alpha)
{
    color.a *= alpha;
    const Color32 c32 = Color32::FromColor(color);
    // One texture point and one colour for each new vertex keep the three lists equally long.
    for (int32_t i = start; i < buffer.verts->size; ++i)
    {
        buffer.uvs->Add(Vector2{0.5f, 0.5f});
        buffer.cols->Add(c32);
    }
}
}

// Both lists must exist, which holds once PrintPositions has run.
void UILabel::ClearScratch()
{
    tempVertices->Clear();
    tempIndices->Clear();
}

// Leaves the fonts loaded and the lists filled, whatever it returns, so the caller must clear both
// when it is done with the positions. False means that nothing was printed.
bool UILabel::PrintPositions(System::String* wrapped, bool precise)
{
    // The two lists are created together, so testing one is enough.
    if (!tempVertices)
    {
        tempVertices = Managed::New<GrowList<Vector3>>();
        tempIndices = Managed::New<GrowList<int32_t>>();
    }
    ApplyTextSettings();
    if (precise)
        XeloText::PrintCharacterBoxes(wrapped, tempVertices.Get(), tempIndices.Get());
    else
        XeloText::PrintCharacterPositions(wrapped, tempVertices.Get(), tempIndices.Get());
    if (tempVertices->size == 0)
        return false;
    // The same shift as for the drawn glyphs brings the positions into the label's local space,
    // where the query points are given. Starting at 0 fits because the lists are emptied after
    // each query.
    OffsetVertices(tempVertices.Get(), 0);
    return true;
}

int32_t UILabel::GetCharacterAtWorldPosition(const Vector3& worldPosition, bool precise)
{
    return GetCharacterAtPosition(uilabelhittests::Local(*this, worldPosition), precise);
}

// Precise looks the point up in character boxes, otherwise the nearest position wins. The result
// is 0 for an invalid label, empty text or no printed positions, so 0 alone does not prove a hit
// on the first character.
int32_t UILabel::GetCharacterAtPosition(const Vector2& localPosition, bool precise)
{
    if (!GetIsValid())
        return 0;
    Managed::Ref<System::String> wrapped = GetWrappedText();
    if (uilabelhittests::View(wrapped.Get()).empty())
        return 0;
    int32_t result = 0;
    if (PrintPositions(wrapped.Get(), precise))
        result = precise ? XeloText::CharacterIndexInBoxes(tempVertices.Get(), tempIndices.Get(), localPosition.x, localPosition.y)
                         : XeloText::NearestCharacterIndex(tempVertices.Get(), tempIndices.Get(), localPosition.x, localPosition.y);
    ClearScratch();
    uilabelhittests::ClearFonts();
    return result;
}

Managed::Ref<System::String> UILabel::WordAtWorldPosition(const Vector3& worldPosition)
{
    return WordAtPosition(uilabelhittests::Local(*this, worldPosition));
}

Managed::Ref<System::String> UILabel::WordAtPosition(const Vector2& localPosition)
{
    return WordAtCharacterIndex(GetCharacterAtPosition(localPosition, true));
}

Managed::Ref<System::String> UILabel::WordAtCharacterIndex(int32_t index)
{
    const std::u16string_view chars = uilabelhittests::View(text.Get());
    if (index < 0 || size_t(index) >= chars.size())
        return nullptr;
    // The search includes the index itself. In "open door now", index 6 finds the space at 4, so
    // the word starts at 5; if the space at 9 ends it, "door" is cut out.
    const size_t lastBreak = chars.find_last_of(u" \n", size_t(index));
    const size_t start = lastBreak == std::u16string_view::npos ? 0 : lastBreak + 1;
    size_t end = chars.find_first_of(XeloToolkitTexts::kWordEndings, size_t(index));
    if (end == std::u16string_view::npos)
        end = chars.size();
    // An index on a space puts start one past it. If that space is also an ending, end equals the
    // index, the range is empty and there is no word.
    if (end <= start)
        return nullptr;
    Managed::Ref<System::String> word = System::String::New(chars.data() + start, int32_t(end - start));
    return XeloText::StripSymbols(word.Get());
}

Managed::Ref<System::String> UILabel::LinkAtWorldPosition(const Vector3& worldPosition)
{
    return LinkAtPosition(uilabelhittests::Local(*this, worldPosition));
}

Managed::Ref<System::String> UILabel::LinkAtPosition(const Vector2& localPosition)
{
    return LinkAtCharacterIndex(GetCharacterAtPosition(localPosition, true));
}

Managed::Ref<System::String> UILabel::LinkAtCharacterIndex(int32_t index)
{
    const std::u16string_view chars = uilabelhittests::View(text.Get());
    const std::u16string_view linkStart = XeloToolkitTexts::kLinkStart;
    // The subtraction is signed because an unsigned size would wrap around for short texts. With 5
    // characters the limit is -1 and every index is refused; with 10, indices 0 to 3 pass.
    if (index < 0 || int64_t(index) >= int64_t(chars.size()) - 6)
        return nullptr;
    // Takes the last link start that begins at or before the index, so an index inside the opening
    // tag counts as part of the link.
    const size_t start = chars.compare(size_t(index), linkStart.size(), linkStart) == 0 ? size_t(index) : chars.rfind(linkStart, size_t(index));
    if (start == std::u16string_view::npos)
        return nullptr;
    const size_t targetStart = start + linkStart.size();
    const size_t close = chars.find(u']', targetStart);
    if (close == std::u16string_view::npos)
        return nullptr;
    const size_t linkEnd = chars.find(XeloToolkitTexts::kLinkEnd, close);
    // The index lies behind a link that has already ended: with the end mark at 12, index 12 still
    // belongs to the link and 13 does not. A link without an end mark runs to the end of the text.
    if (linkEnd != std::u16string_view::npos && linkEnd < size_t(index))
        return nullptr;
    return System::String::New(chars.data() + targetStart, int32_t(close - targetStart));
}

// Moves the caret by geometry: its printed position is shifted in the key's direction and the
// nearest character to the new point is taken. If that gives no other index, the key decides
// between the start and the end of the text.
int32_t UILabel::CaretIndexAfterKey(int32_t currentIndex, int32_t key)
{
    if (!GetIsValid())
        return currentIndex;
    Managed::Ref<System::String> wrapped = GetWrappedText();
    const int32_t length = int32_t(uilabelhittests::View(wrapped.Get()).size());
    if (length == 0)
        return 0;
    const float lineStep = float(GetDefaultFontSize()) + GetEffectiveSpacingY();
    if (PrintPositions(wrapped.Get(), false))
    {
        for (int32_t i = 0; i < tempIndices->size; ++i)
        {
            if ((*tempIndices)[i] != currentIndex)
                continue;
            // A copy is shifted, so the list searched below keeps the true positions.
            Vector3 p = (*tempVertices)[i];
            if (key == uilabelhittests::kKeyUp)
                p.y += lineStep;
            else if (key == uilabelhittests::kKeyDown)
                p.y -= lineStep;
            else if (key == uilabelhittests::kKeyHome)
                p.x -= 1000.0f;
            else if (key == uilabelhittests::kKeyEnd)
                p.x += 1000.0f;
            const int32_t found = XeloText::NearestCharacterIndex(tempVertices.Get(), tempIndices.Get(), p.x, p.y);
            // Finding the same index again means there is nothing further in that direction, so
            // the fallbacks after the loop decide.
            if (found != currentIndex)
            {
                ClearScratch();
                uilabelhittests::ClearFonts();
                return found;
            }
            break;
        }
    }
    if (tempVertices)
        ClearScratch();
    uilabelhittests::ClearFonts();
    // Up with no line above goes to the start of the text. Down with no line below goes to its
    // length, so 12 characters give 12, one past the last.
    if (key == uilabelhittests::kKeyUp || key == uilabelhittests::kKeyHome)
        return 0;
    if (key == uilabelhittests::kKeyDown || key == uilabelhittests::kKeyEnd)
        return length;
    return currentIndex;
}

void UILabel::BuildOverlay(int32_t start, int32_t end, UIGeometryBuffer* caret, UIGeometryBuffer* highlight, const Color& caretColor,
                           const Color& highlightColor)
{
    // Both buffers are emptied before the validity check, so a label that became invalid does not
    // keep showing an old caret or selection.
    if (caret != nullptr)
        caret->Clear();
    if (highlight != nullptr)
        highlight->Clear();
    if (!GetIsValid() || caret == nullptr)
        return;
    Managed::Ref<System::String> wrapped = GetWrappedText();
    ApplyTextSettings();
    const int32_t caretStart = caret->verts->size;
    const float alpha = chainAlpha;
    // Equal ends mean that nothing is selected, and only the caret is built.
    if (start != end && highlight != nullptr)
    {
        const int32_t highlightStart = highlight->verts->size;
        XeloText::BuildCaretGeometry(wrapped.Get(), start, end, caret->verts.Get(), highlight->verts.Get());
        if (highlight->verts->size > highlightStart)
        {
            // The highlight gets the same shift as the caret and the glyphs, or it would lie
            // beside the text it marks.
            OffsetVertices(highlight->verts.Get(), highlightStart);
            uilabelhittests::PaintOverlay(*highlight, highlightStart, highlightColor, alpha);
        }
    }
    else
        XeloText::BuildCaretGeometry(wrapped.Get(), start, end, caret->verts.Get(), nullptr);
    OffsetVertices(caret->verts.Get(), caretStart);
    uilabelhittests::PaintOverlay(*caret, caretStart, caretColor, alpha);
    uilabelhittests::ClearFonts();
}

int32_t UILabel::FitOffset(System::String* value)
{
    ApplyTextSettings();
    // The value is measured as plain characters, without markup or symbols. These overrides must
    // follow ApplyTextSettings, which writes the label's own choices.
    XeloText::settings.encoding = false;
    XeloText::settings.symbolStyle = XeloText::None;
    // The derived symbol switch must follow, or symbols would still be matched.
    XeloText::RefreshMetrics(false);
    const int32_t result = XeloText::FitFromEnd(value);
    uilabelhittests::ClearFonts();
    return result;
}

bool UILabel::WrapWithHeight(System::String* value, Managed::Ref<System::String>& wrapped, int32_t maxHeight)
{
    ApplyTextSettings();
    // Only the height is replaced; the width stays the label's. Setting it earlier would be lost,
    // since ApplyTextSettings loads the widget's height.
    XeloText::settings.boxHeight = maxHeight;
    XeloText::settings.wrapHeight = maxHeight;
    const bool fits = XeloText::WrapToWidthShort(value, wrapped, false);
    uilabelhittests::ClearFonts();
    return fits;
}
