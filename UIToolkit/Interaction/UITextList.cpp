/*
 * Shows a scrollable window of whole lines from a history of paragraphs in a label. Add stores a
 * paragraph and calls Rebuild, which wraps all paragraphs to the label's width, splits them into
 * lines and counts them in totalLines. RefreshVisibleText then turns scrollPosition, from 0 for
 * the oldest lines to 1 for the newest, into a number of lines to skip and joins those that fit.
 * With a scroll bar, position changes go to the bar first and come back through OnScrollBar.
 */
#include "UIToolkit/Interaction/UITextList.h"

#include <string>
#include <unordered_map>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIProgressBar.h"

using Managed::Ref;
using System::String;
using VornaEngine::Mathf;
using VornaEngine::Object;

namespace UITextListDetail
{
// The paragraphs of every text list by object name; entries live as long as the program.
std::unordered_map<std::u16string, Ref<UITextList::ParagraphList>>& ParagraphStore()
{
    // The key is the object's name alone, so lists on objects of the same name share their
    // paragraphs, and a list created later under that name finds the earlier text.
    static std::unordered_map<std::u16string, Ref<UITextList::ParagraphList>> s_Store;
    return s_Store;
}

// Lifted so that only the label's width limits wrapping.
constexpr int32_t kUnlimitedHeight = 1000000;
}

void UITextList::Construct()
{
    paragraphHistory = 100;
    lineSeparator = System::Array::NewOf<char16_t>(1);
    lineSeparator->At<char16_t>(0) = u'\n';
}

Ref<UITextList::ParagraphList> UITextList::GetParagraphs()
{
    // The name is read only at the first lookup; renaming the object afterwards does not switch
    // lists.
    if (!paragraphs)
    {
        Ref<String> name = GetGameObject()->GetName();
        const std::u16string key(name->GetChars(), static_cast<size_t>(name->GetLength()));
        // A reference into the map: a new key starts out null, and assigning through it stores the
        // new list in the map as well.
        Ref<ParagraphList>& stored = UITextListDetail::ParagraphStore()[key];
        if (!stored)
            stored = Managed::New<ParagraphList>();
        paragraphs = stored;
    }
    return paragraphs;
}

bool UITextList::GetIsValid()
{
    return Object::OperatorBool(textLabel.Get()) && textLabel->GetIsValid();
}

void UITextList::SetScrollValue(float value)
{
    // Clamped before the comparison, so pushing past an end already reached counts as no change.
    value = Mathf::ClampToUnit(value);
    if (!GetIsValid() || scrollPosition == value)
        return;
    // scrollPosition is left alone here; OnScrollBar sets it from the bar's value.
    if (Object::OperatorBool(scrollBar.Get()))
        scrollBar->SetValue(value);
    else
    {
        scrollPosition = value;
        RefreshVisibleText();
    }
}

float UITextList::GetLineHeight()
{
    if (!Object::OperatorBool(textLabel.Get()))
        return 20.0f;
    return static_cast<float>(textLabel->GetFontSize()) + textLabel->GetEffectiveSpacingY();
}

int32_t UITextList::VisibleLines()
{
    const float lineHeight = GetLineHeight();
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // heights, which a negative spacing can produce.
    if (!(lineHeight > 0.0f))
        return 0;
    // Partly visible lines do not count: a label 110 high with lines of 20 shows 5. Callers check
    // GetIsValid first, because the label is read here without a test.
    return Mathf::FloorToInteger(static_cast<float>(textLabel->GetHeight()) / lineHeight);
}

int32_t UITextList::GetScrollHeight()
{
    if (!GetIsValid())
        return 0;
    // The result is a number of lines, not pixels; it is 0 when everything fits.
    const int32_t hidden = totalLines - VisibleLines();
    return hidden > 0 ? hidden : 0;
}

void UITextList::Add(String* text)
{
    ParagraphList& list = *GetParagraphs();
    Ref<Entry> entry;
    if (list.size < paragraphHistory)
        entry = Managed::New<Entry>();
    else
    {
        // At the limit the oldest entry is taken out and reused at the end for the new text, so
        // the list does not grow.
        entry = list[0];
        list.RemoveAt(0);
    }
    entry->text = text;
    list.Add(entry);
    Rebuild();
}

void UITextList::Clear()
{
    GetParagraphs()->Clear();
    RefreshVisibleText();
}

void UITextList::Start()
{
    if (!Object::OperatorBool(textLabel.Get()))
        textLabel = GetGameObject()->GetComponentInChildren<UILabel>(false);
    if (Object::OperatorBool(scrollBar.Get()))
    {
        // Hooked up before the initial SetScrollValue below, so that a value sent to the bar can
        // find its way back to this list.
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(this, String::New("OnScrollBar").Get());
        EventDelegate::AddEntry(scrollBar->changeCallbacks.Get(), entry.Get());
    }
    if (!Object::OperatorBool(textLabel.Get()))
        return;
    textLabel->SetOverflowMethod(UILabel::TrimContent);
    // The bottom style starts at the newest lines, the other one at the oldest.
    if (style == BottomAligned)
    {
        textLabel->SetPivot(UIWidgetPivot::BottomLeft);
        SetScrollValue(1.0f);
    }
    else
    {
        textLabel->SetPivot(UIWidgetPivot::TopLeft);
        SetScrollValue(0.0f);
    }
}

void UITextList::Update()
{
    // Wrapping depends on the label's size, so a resize calls for a full rebuild.
    if (GetIsValid() && (textLabel->GetWidth() != lastWidth || textLabel->GetHeight() != lastHeight))
        Rebuild();
}

void UITextList::Rebuild()
{
    if (!GetIsValid())
        return;
    // Recorded here so that Update does not rebuild again until the size next changes.
    lastWidth = textLabel->GetWidth();
    lastHeight = textLabel->GetHeight();
    // The order matters: the shared text settings are prepared for this label, then both heights
    // are raised, and only then does the wrapping below use them.
    textLabel->ApplyTextSettings();
    XeloText::settings.boxHeight = UITextListDetail::kUnlimitedHeight;
    XeloText::settings.wrapHeight = UITextListDetail::kUnlimitedHeight;
    const char16_t separator = lineSeparator && lineSeparator->GetLength() > 0 ? lineSeparator->At<char16_t>(0) : u'\n';
    ParagraphList& list = *GetParagraphs();
    totalLines = 0;
    for (int32_t i = 0; i < list.size; ++i)
    {
        Entry& entry = *list[i];
        Ref<String> wrapped;
        XeloText::WrapToWidthShort(entry.text.Get(), wrapped, false);
        const char16_t* chars = wrapped ? wrapped->GetChars() : u"";
        const int32_t length = wrapped ? wrapped->GetLength() : 0;
        // One more line than there are separators, so empty or missing text still takes up one
        // blank line.
        int32_t count = 1;
        for (int32_t c = 0; c < length; ++c)
            count += chars[c] == separator ? 1 : 0;
        entry.lines = System::Array::NewOf<Ref<String>>(count);
        int32_t start = 0;
        int32_t line = 0;
        // Runs one step past the last character to store the final line, which has no separator
        // after it. For "ab", a separator and "cd", c = 2 stores "ab" and c = 5 stores "cd". The
        // length test comes first, so chars is not read at that extra step.
        for (int32_t c = 0; c <= length; ++c)
        {
            if (c < length && chars[c] != separator)
                continue;
            entry.lines->At<Ref<String>>(line++) = String::New(chars + start, c - start);
            start = c + 1;
        }
        totalLines += count;
    }
    // Only a real scroll bar has a size; another kind of progress bar fails the cast and is
    // skipped. With 20 lines of which 5 are visible, 15 are hidden and the size is 1 - 15 / 20 =
    // 0.25. No lines at all gives 1 and avoids a division by zero.
    if (UIScrollBar* bar = Managed::As<UIScrollBar>(scrollBar.Get()))
        bar->SetBarSize(totalLines == 0 ? 1.0f : 1.0f - static_cast<float>(GetScrollHeight()) / static_cast<float>(totalLines));
    RefreshVisibleText();
}

void UITextList::RefreshVisibleText()
{
    if (!GetIsValid())
        return;
    if (totalLines == 0)
    {
        textLabel->SetText(String::New("").Get());
        return;
    }
    int32_t remaining = VisibleLines();
    const int32_t hidden = totalLines - remaining > 0 ? totalLines - remaining : 0;
    int32_t skip = Mathf::RoundToInteger(scrollPosition * static_cast<float>(hidden));
    skip = skip > 0 ? skip : 0;
    std::u16string shown;
    bool first = true;
    ParagraphList& list = *GetParagraphs();
    for (int32_t i = 0; i < list.size && remaining > 0; ++i)
    {
        System::Array* lines = list[i]->lines.Get();
        // An entry added while the label was not valid may have no lines yet and is passed over.
        for (int32_t l = 0; lines != nullptr && l < lines->GetLength() && remaining > 0; ++l)
        {
            if (skip > 0)
            {
                --skip;
                continue;
            }
            // Lines are joined with a line feed even when lineSeparator holds another character.
            if (!first)
                shown += u'\n';
            first = false;
            String* line = lines->At<Ref<String>>(l).Get();
            shown.append(line->GetChars(), static_cast<size_t>(line->GetLength()));
            --remaining;
        }
    }
    textLabel->SetText(String::New(shown.data(), static_cast<int32_t>(shown.size())).Get());
}

void UITextList::OnScroll(float delta)
{
    const int32_t hidden = GetScrollHeight();
    // With lines of 20, 10 hidden lines and a delta of 0.1, the position falls by 0.2, two lines
    // towards the older text. Zero hidden lines leaves nothing to scroll and would divide by zero.
    if (hidden != 0)
        SetScrollValue(scrollPosition - GetLineHeight() * delta / static_cast<float>(hidden));
}

void UITextList::OnDrag(VornaEngine::Vector2 delta)
{
    const int32_t hidden = GetScrollHeight();
    // The vertical movement is turned into lines and then into a share of the hidden ones: 40
    // units over lines of 20 is 2 lines, or 0.2 of 10 hidden.
    if (hidden != 0)
        SetScrollValue(scrollPosition + (delta.y / GetLineHeight()) / static_cast<float>(hidden));
}

void UITextList::OnScrollBar()
{
    // Reads the bar that is reporting its change, so this belongs in a bar's callback. The
    // position is written directly because SetScrollValue would send the value back to the bar.
    scrollPosition = UIProgressBar::GetCurrent()->GetValue();
    RefreshVisibleText();
}

VORNA_CLASS_BEGIN(UITextList::Entry, "", "Entry", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(UITextList);
    VORNA_FIELD(text).Public();
    VORNA_FIELD(lines).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UITextList, "", "UITextList", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Text List");
    VORNA_FIELD(textLabel).Public();
    VORNA_FIELD(scrollBar).Public();
    VORNA_FIELD(style).Public();
    VORNA_FIELD(paragraphHistory).Public();
    // None of these are saved: Construct sets the separator, Rebuild recomputes the counts and
    // sizes, and the paragraphs are found again by name.
    VORNA_FIELD(lineSeparator).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(scrollPosition).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(totalLines).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lastWidth).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lastHeight).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(paragraphs).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_paragraphs", GetParagraphs);
    VORNA_NAMED_METHOD("get_isValid", GetIsValid);
    VORNA_NAMED_METHOD("get_scrollValue", GetScrollValue);
    VORNA_NAMED_METHOD("set_scrollValue", SetScrollValue);
    VORNA_NAMED_METHOD("get_lineHeight", GetLineHeight);
    VORNA_NAMED_METHOD("get_scrollHeight", GetScrollHeight);
    VORNA_METHOD(Add);
    VORNA_METHOD(Clear);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnScroll);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnScrollBar);
VORNA_CLASS_END
