/*
 * Edits the text of a GUI text field: key events and mouse points become cursor moves, selections
 * and text changes, and the result is scrolled into view and drawn. The shared state is a cursor
 * index and an anchor index into the content's text; the range between them is the selection. A
 * key goes from ApplyKeyEvent through a hashed binding table to an operation code, which
 * DispatchOperation and RunOtherOperation carry out. Edits store a new string and then place the
 * indices where needed. Cursor moves raise m_RevealCursor, RefreshScroll uses it up while
 * computing the scroll offset, and DrawWithCursor draws with that offset.
 */
#include "ScriptingAPI/GUI/GuiTextEditState.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace VornaEngine
{
namespace guitextedit
{
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kSpace = 32;
constexpr char16_t kTab = 9;
constexpr char16_t kApostrophe = 39;
constexpr int32_t kCapsLock = 32;
// Added to the line height for a step down. With a line height of 15, a cursor at y 30 asks for
// the index at y 50, which is 5 pixels inside the next line and not on the border between two
// lines.
constexpr float kLineStepSlack = 5.0f;
// Added to a cursor's x so that the point lies beyond the end of its line and the style's hit test
// answers with the line's end.
constexpr float kVisualLineEndReach = 5000.0f;

// Neighbouring characters of one class form a run, the unit in which word selection and the word
// start and end moves work.
enum CharacterClass
{
    kWhiteSpace,
    kWordCharacter,
    kSymbol,
};

// The answer follows the C locale in force and judges one UTF-16 unit at a time, so the halves of
// a surrogate pair are classed separately.
bool IsWhiteSpace(char16_t c)
{
    return std::iswspace(wint_t(c)) != 0;
}

// The apostrophe counts as part of a word, so "don't" is one run and not three.
bool IsWordCharacter(char16_t c)
{
    return c == kApostrophe || std::iswalnum(wint_t(c)) != 0;
}

CharacterClass ClassOf(char16_t c)
{
    if (IsWhiteSpace(c))
        return kWhiteSpace;
    return IsWordCharacter(c) ? kWordCharacter : kSymbol;
}

// Copies the units, so callers can change the result freely; a null text throws here before
// anything is stored.
std::u16string UnitsOf(const System::String* text)
{
    if (text == nullptr)
        Managed::ThrowNullReference();
    return std::u16string(text->GetChars(), size_t(text->GetLength()));
}

Managed::Ref<System::String> NewText(const std::u16string& units)
{
    return System::String::New(units.data(), int32_t(units.size()));
}

// The key table: rows in order (a later equal event replaces an earlier one).
struct KeyBinding
{
    const char* description;
    int32_t code;
};
// The numbers are the operation codes that DispatchOperation and RunOtherOperation switch on, so
// they must stay equal to the values of the operation enum.
const KeyBinding kKeyBindings[] = {
    {"left", 0},      {"right", 1},      {"up", 2},          {"down", 3},          {"#left", 18},       {"#right", 19},
    {"#up", 20},      {"#down", 21},     {"delete", 36},     {"backspace", 37},    {"#backspace", 37},  {"home", 10},
    {"end", 11},      {"^left", 12},     {"^right", 13},     {"^up", 15},          {"^down", 14},       {"&left", 17},
    {"&right", 16},   {"&up", 15},       {"&down", 14},      {"#&left", 32},       {"#&right", 33},     {"#&up", 34},
    {"#&down", 35},   {"#home", 28},     {"#end", 29},       {"^delete", 39},      {"^backspace", 38},  {"%backspace", 40},
    {"^a", 44},       {"^x", 41},        {"^c", 42},         {"^v", 43},           {"#delete", 41},     {"^insert", 42},
    {"#insert", 43},
};
constexpr int32_t kKeyBindingCount = int32_t(sizeof(kKeyBindings) / sizeof(kKeyBindings[0]));

// Doubles as the sign that the table is built: ApplyKeyEvent calls BuildKeyTable while this is
// empty.
Managed::StaticRef<System::Array> s_KeyEvents;
// What equality and hashing read of each bound event, read once: a bound event is only ever
// compared with events handed in, so its fields never change after the table is built.
struct BoundKey
{
    int32_t hash;
    int32_t modifiers;  // without caps lock
    int32_t keyCode;
    int32_t operation;
    Event* event;  // kept alive by s_KeyEvents
};
BoundKey s_Keys[kKeyBindingCount];
int32_t s_KeyCount = 0;
// Open addressing over the bound keys: slot indices + 1, 0 for an empty bucket.
constexpr uint32_t kKeyBuckets = 128;
uint8_t s_KeyBuckets[kKeyBuckets];
static_assert(kKeyBuckets > 2 * kKeyBindingCount, "the key buckets stay under half full");

// A key's first bucket, from its key code and modifiers rather than its hash: a match needs
// all three equal, and the hash merges the modifiers into bits the key codes already set (a
// key's bindings with and without shift or control share one). The multiplier gives each of
// the table's keys a bucket of its own, so that a bound key is found at the first probe.
uint32_t BucketOf(int32_t keyCode, int32_t modifiers)
{
    // The shift by 25 keeps the top 7 of 32 bits, so the result lies in 0 to 127. A different
    // kKeyBuckets needs a different shift.
    return ((uint32_t(keyCode) * 256u + uint32_t(modifiers)) * 0xA6CECC1Bu) >> 25;
}

void BuildKeyTable()
{
    Managed::Ref<System::Array> events = System::Array::NewOf<Managed::Ref<Event>>(kKeyBindingCount);
    s_KeyCount = 0;
    for (const KeyBinding& binding : kKeyBindings)
    {
        Managed::Ref<Event> event = Event::FromKeyDescription(System::String::New(binding.description).Get());
        int32_t slot = 0;
        // Looks for an equal event bound earlier. When one is found its slot is reused, so the
        // later row wins and s_KeyCount stays as it is.
        while (slot < s_KeyCount && !events->GetRef(slot)->Equals(event.Get()))
            ++slot;
        if (slot == s_KeyCount)
            ++s_KeyCount;
        events->SetRef(slot, event.Get());
        s_Keys[slot] = BoundKey{event->GetHashCode(), event->GetModifiers() & ~kCapsLock, event->GetKeyCode(), binding.code, event.Get()};
    }
    std::fill(std::begin(s_KeyBuckets), std::end(s_KeyBuckets), uint8_t(0));
    for (int32_t slot = 0; slot < s_KeyCount; ++slot)
    {
        uint32_t bucket = BucketOf(s_Keys[slot].keyCode, s_Keys[slot].modifiers);
        // Linear probing: a taken bucket sends the key to the next one, wrapping after 127.
        // FindBinding must walk in the same order.
        while (s_KeyBuckets[bucket] != 0)
            bucket = (bucket + 1) % kKeyBuckets;
        // Stores slot + 1 because 0 marks an empty bucket; 37 bindings give at most 37, well
        // within a uint8_t.
        s_KeyBuckets[bucket] = uint8_t(slot + 1);
    }
    // Assigned last, so an exception during the build leaves this empty and the next key event
    // starts the build again.
    s_KeyEvents = events;
}

// The bound code, or -1. This is the table's search by the event's equality and hash, with the
// event's fields read once: every bound event is a key-down event of display 0, so its type as
// the GUI reports it (key down, or ignored while that GUI is disabled) is one for all of them, and
// no event other than a key event can equal one.
__attribute__((always_inline)) inline int32_t FindBinding(Event& event, int32_t modifiers)
{
    const int32_t type = event.GetType();
    // Ends the search for other event types before their key code is read.
    if (type != kEventKeyDown && type != kEventKeyUp)
        return -1;
    const int32_t keyCode = event.GetKeyCode();
    // Must give the same number as the hash code that BuildKeyTable stored from the event itself,
    // or no bound key would be found. The modifiers passed in must already be free of caps lock.
    const int32_t hash = int32_t((uint32_t(uint16_t(keyCode)) * 37u) | uint32_t(modifiers));
    // Ends at the first empty bucket. One exists because the table is kept under half full.
    for (uint32_t bucket = BucketOf(keyCode, modifiers); s_KeyBuckets[bucket] != 0; bucket = (bucket + 1) % kKeyBuckets)
    {
        const int32_t slot = s_KeyBuckets[bucket] - 1;
        const BoundKey& key = s_Keys[slot];
        // The bound event's type is read at the time of the search, since it can change with the
        // state of the GUI. A key-up event gets this far but is refused here.
        if (key.hash == hash && key.modifiers == modifiers && key.keyCode == keyCode)
            return key.event->GetType() == type ? key.operation : -1;
    }
    return -1;
}
}

void GuiTextEditState::Construct()
{
    m_Style = GUIStyle::GetNone();
    m_ScrollOffset = Vector2{0.0f, 0.0f};
    m_Content = Managed::New<GUIContent>();
    m_Content->SetText(System::String::New("").Get());
    // -1 means there is no second cursor to draw; DrawWithCursor tests for exactly this value.
    m_AltCursorIndex = -1;
}

std::u16string GuiTextEditState::Units() const
{
    return guitextedit::UnitsOf(m_Content->GetText());
}

void GuiTextEditState::StoreUnits(const std::u16string& text)
{
    m_Content->SetText(guitextedit::NewText(text).Get());
}

// Counts UTF-16 units, which is also what the cursor and anchor indices count. A null text throws.
int32_t GuiTextEditState::Length() const
{
    System::String* text = m_Content->GetText();
    if (text == nullptr)
        Managed::ThrowNullReference();
    return text->GetLength();
}

// Makes no bounds check: index must already lie in 0 to Length() - 1.
char16_t GuiTextEditState::At(int32_t index) const
{
    return m_Content->GetText()->GetChars()[index];
}

// Length() itself is allowed, as it is the cursor position after the last character.
int32_t GuiTextEditState::Clamp(int32_t index) const
{
    return Mathf::ClampInt(index, 0, Length());
}

// The cursor's clamped way to move. Only a real change asks for a reveal, so setting the same
// index again does not disturb a view that was scrolled elsewhere.
void GuiTextEditState::MoveCursor(int32_t index)
{
    const int32_t previous = m_CursorIndex;
    m_CursorIndex = Clamp(index);
    if (m_CursorIndex != previous)
        m_RevealCursor = true;
}

void GuiTextEditState::MoveBoth(int32_t index)
{
    MoveCursor(index);
    // Takes the clamped cursor and not index. With the cursor at 0, MoveBoth(-1) leaves both at 0,
    // and the selection is empty afterwards.
    m_AnchorIndex = m_CursorIndex;
}

Managed::Ref<System::String> GuiTextEditState::GetText() const
{
    return m_Content->GetText();
}

void GuiTextEditState::SetText(System::String* text)
{
    // The text goes in first because Clamp measures the stored text. A cursor at 8 becomes 3 when
    // the new text is "abc".
    m_Content->SetText(text);
    m_CursorIndex = Clamp(m_CursorIndex);
    m_AnchorIndex = Clamp(m_AnchorIndex);
}

void GuiTextEditState::SetPosition(const Rect& position)
{
    // An unchanged rectangle skips the style's measuring and leaves a pending reveal request in
    // place.
    if (position.x == m_Position.x && position.y == m_Position.y && position.width == m_Position.width && position.height == m_Position.height)
        return;
    m_Position = position;
    RefreshScroll();
}

void GuiTextEditState::SetCursor(int32_t index)
{
    MoveCursor(index);
}

void GuiTextEditState::SetAnchor(int32_t index)
{
    m_AnchorIndex = Clamp(index);
}

// What a field does on gaining focus: a multiline text starts with the cursor at 0 and nothing
// selected, while a single line is selected whole.
void GuiTextEditState::SelectAllOrReset()
{
    if (m_Multiline)
    {
        MoveCursor(0);
        m_AnchorIndex = 0;
    }
    else
    {
        RunOperation(kSelectEverything);
    }
    m_HasFocus = true;
}

void GuiTextEditState::LoseFocus()
{
    m_HasFocus = false;
    m_ScrollOffset = Vector2{0.0f, 0.0f};
}

// Brings m_HasFocus in line with the keyboard control. At most one branch runs, since losing needs
// the IDs to differ and gaining needs them to be equal.
void GuiTextEditState::TrackFocus()
{
    const int32_t focused = GUIUtility::GetKeyboardControl();
    if (m_HasFocus && m_ControlID != focused)
        LoseFocus();
    if (!m_HasFocus && m_ControlID == focused)
        SelectAllOrReset();
}

// The cursor at the time of the call becomes the fixed point of the drag, so the word or paragraph
// must be selected before this is called.
void GuiTextEditState::SetDragByUnits(bool byUnits)
{
    m_DragByUnits = byUnits;
    m_DragOrigin = m_CursorIndex;
}

// Holding the string by reference is enough, as later edits store a new string and leave this one
// unchanged.
void GuiTextEditState::RememberState()
{
    m_SavedText = m_Content->GetText();
    m_SavedCursorIndex = m_CursorIndex;
    m_SavedAnchorIndex = m_AnchorIndex;
}

// True means that the key is bound, not that the text changed: the result of DispatchOperation is
// dropped, so a plain left arrow also gives true.
bool GuiTextEditState::ApplyKeyEvent(Event* event)
{
    if (event == nullptr)
        Managed::ThrowNullReference();
    if (!guitextedit::s_KeyEvents)
        guitextedit::BuildKeyTable();
    const int32_t modifiers = event->GetModifiers();
    // Without caps lock the clearing and the restoring would write the value already there.
    if ((modifiers & guitextedit::kCapsLock) != 0)
        return ApplyKeyEventWithCapsLock(*event, modifiers);
    const int32_t code = guitextedit::FindBinding(*event, modifiers);
    if (code < 0)
        return false;
    DispatchOperation(code);
    return true;
}

// Bindings are stored without caps lock, so the flag is cleared in the event itself for the search
// and the operation. A modifier value of 33 is looked up as 1 and then put back to 33.
bool GuiTextEditState::ApplyKeyEventWithCapsLock(Event& event, int32_t modifiers)
{
    const int32_t withoutCapsLock = modifiers & ~guitextedit::kCapsLock;
    event.SetModifiers(withoutCapsLock);
    const int32_t code = guitextedit::FindBinding(event, withoutCapsLock);
    if (code >= 0)
        RunOperation(code);
    event.SetModifiers(modifiers);
    return code >= 0;
}

// Word boundaries.

// The scans read the units through one pointer: a text never changes in place.
int32_t GuiTextEditState::NextWordBreak(int32_t index) const
{
    const int32_t length = Length();
    const char16_t* units = m_Content->GetText()->GetChars();
    // Skips what is not a word, then the word itself, and so stops at a word's end. In "foo, bar",
    // index 0 gives 3, and index 3 passes the comma and the space and gives 8.
    while (index < length && !guitextedit::IsWordCharacter(units[index]))
        ++index;
    while (index < length && guitextedit::IsWordCharacter(units[index]))
        ++index;
    return index < length ? index : length;
}

// The mirror of NextWordBreak, stopping at a word's first character. In "foo, bar", index 8 gives
// 5 and index 5 gives 0. Index 0 gives 0 without reading the text.
int32_t GuiTextEditState::PreviousWordBreak(int32_t index) const
{
    int32_t i = index - 1;
    if (i >= 0)
    {
        const char16_t* units = m_Content->GetText()->GetChars();
        while (i >= 0 && !guitextedit::IsWordCharacter(units[i]))
            --i;
        while (i >= 0 && guitextedit::IsWordCharacter(units[i]))
            --i;
    }
    return i + 1 > 0 ? i + 1 : 0;
}

// Leaves the run at index and then the white space after it, if that begins with a space. "ab  cd"
// goes from 0 to 4, while "a+b" goes from 0 to 1 because the symbol is a run of its own.
int32_t GuiTextEditState::NextWordStart(int32_t index) const
{
    const int32_t length = Length();
    if (index >= length)
        return index;
    const char16_t c = At(index);
    if (!guitextedit::IsWhiteSpace(c))
    {
        const guitextedit::CharacterClass kind = guitextedit::ClassOf(c);
        while (index < length && guitextedit::ClassOf(At(index)) == kind)
            ++index;
    }
    else if (c == guitextedit::kTab || c == guitextedit::kLineFeed)
    {
        // A tab or line feed is passed alone, so deleting the next word at a line's end joins two
        // lines without taking text from the second.
        return index + 1;
    }
    if (index >= length)
        return length;
    // Skipping begins only at a space but then takes in all kinds of white space: "ab \ncd" goes
    // from 0 to 4, while "ab\ncd" stops at 2, before the line feed.
    if (At(index) != guitextedit::kSpace)
        return index;
    while (index < length && guitextedit::IsWhiteSpace(At(index)))
        ++index;
    return index;
}

// Steps back over spaces and then to the first character of the run before them: "ab  cd" goes
// from 4 to 0. Tabs and line feeds are not skipped, so "ab\n" goes from 3 to 2 and the line feed
// is passed alone.
int32_t GuiTextEditState::PreviousWordEnd(int32_t index) const
{
    if (index <= 0)
        return 0;
    --index;
    while (index > 0 && At(index) == guitextedit::kSpace)
        --index;
    if (!guitextedit::IsWhiteSpace(At(index)))
    {
        const guitextedit::CharacterClass kind = guitextedit::ClassOf(At(index));
        while (index > 0 && guitextedit::ClassOf(At(index - 1)) == kind)
            --index;
    }
    return index;
}

// Finds the border of the run that holds index. In "ab cd" with index 4, direction 1 gives 5, the
// position after the run, and direction -1 gives 3, its first character. An index outside the text
// comes back unchanged, so callers rely on MoveCursor and SetAnchor to clamp it.
int32_t GuiTextEditState::ClassRunEnd(int32_t index, int32_t direction) const
{
    const int32_t length = Length();
    if (index < 0 || index >= length)
        return index;
    const guitextedit::CharacterClass kind = guitextedit::ClassOf(At(index));
    for (;;)
    {
        index += direction;
        if (index < 0)
            return 0;
        if (index >= length)
            return length;
        // Going left, the loop has stepped one character out of the run, hence the + 1.
        if (guitextedit::ClassOf(At(index)) != kind)
            return direction > 0 ? index : index + 1;
    }
}

// An index on a line feed is its own answer, so callers that want the next line's end pass index +
// 1.
int32_t GuiTextEditState::LineEndFrom(int32_t index) const
{
    const int32_t length = Length();
    for (int32_t i = index < 0 ? 0 : index; i < length; ++i)
        if (At(i) == guitextedit::kLineFeed)
            return i;
    return length;
}

// An index past the end starts at the last character. Without a feed, or in an empty text, the
// result is -1.
int32_t GuiTextEditState::LastFeedAtOrBefore(int32_t index) const
{
    for (int32_t i = index < Length() ? index : Length() - 1; i >= 0; --i)
        if (At(i) == guitextedit::kLineFeed)
            return i;
    return -1;
}

// The -1 for no feed becomes 0 here, so the first line needs no case of its own.
int32_t GuiTextEditState::LineStartAfterFeedAtOrBefore(int32_t index) const
{
    return LastFeedAtOrBefore(index) + 1;
}

// A carriage return with its line feed becomes one space, not two: the 6 units of "a\r\nb\nc"
// become the 5 of "a b c".
Managed::Ref<System::String> GuiTextEditState::FlattenLineBreaks(System::String* text)
{
    const std::u16string units = guitextedit::UnitsOf(text);
    std::u16string flat;
    flat.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        if (units[i] == guitextedit::kCarriageReturn && i + 1 < units.size() && units[i + 1] == guitextedit::kLineFeed)
        {
            flat.push_back(guitextedit::kSpace);
            ++i;
        }
        else
        {
            flat.push_back(units[i] == guitextedit::kLineFeed || units[i] == guitextedit::kCarriageReturn ? guitextedit::kSpace : units[i]);
        }
    }
    return guitextedit::NewText(flat);
}

// Geometry through the style.

int32_t GuiTextEditState::IndexAtPixel(const Vector2& pixel) const
{
    return m_Style->GetCursorStringIndex(m_Position, m_Content.Get(), pixel);
}

Vector2 GuiTextEditState::PixelOf(int32_t index) const
{
    return m_Style->GetCursorPixelPosition(m_Position, m_Content.Get(), index);
}

void GuiTextEditState::CaptureCursorPixels()
{
    m_CursorPixel = PixelOf(m_CursorIndex);
    m_AnchorPixel = PixelOf(m_AnchorIndex);
}

// Keeps the cursor's height and asks the style which index lies at x 0, so lines are taken as the
// style lays them out and not by searching for line feeds.
int32_t GuiTextEditState::VisualLineStartOf(int32_t index) const
{
    Vector2 pixel = PixelOf(index);
    pixel.x = 0.0f;
    return IndexAtPixel(pixel);
}

int32_t GuiTextEditState::VisualLineEndOf(int32_t index) const
{
    Vector2 pixel = PixelOf(index);
    pixel.x += guitextedit::kVisualLineEndReach;
    return IndexAtPixel(pixel);
}

// Moves.

void GuiTextEditState::StepLeft()
{
    if (HasSelection())
        MoveBoth(Smaller());
    else
        MoveBoth(m_CursorIndex - 1);
    ForgetAltCursor();
}

void GuiTextEditState::StepRight()
{
    ForgetAltCursor();
    if (HasSelection())
    {
        MoveBoth(Larger());
        return;
    }
    // TrackFocus may gain focus here and put the cursor at 0, so the anchor is copied after it and
    // nothing stays selected.
    MoveCursor(m_CursorIndex + 1);
    TrackFocus();
    m_AnchorIndex = m_CursorIndex;
}

// A selection collapses first, to its smaller end for a step down and its larger end for a step
// up. The step is then made in pixels and turned back into an index.
void GuiTextEditState::StepVertically(bool down)
{
    MoveBoth(down ? Smaller() : Larger());
    CaptureCursorPixels();
    // The cursor's y is the top of its line, so one pixel less already lies in the line above.
    m_CursorPixel.y += down ? m_Style->GetLineHeight() + guitextedit::kLineStepSlack : -1.0f;
    MoveBoth(IndexAtPixel(m_CursorPixel));
    if (m_CursorIndex == (down ? Length() : 0))
        ForgetAltCursor();
}

// Moves the cursor by a word while the anchor stays, but does not let it cross the anchor in one
// step. In "foo bar" with anchor 5 and cursor 3, a step right finds 7 and is held at 5.
void GuiTextEditState::ExtendWord(bool right)
{
    ForgetAltCursor();
    const int32_t anchor = m_AnchorIndex;
    const bool wasBefore = m_CursorIndex < anchor;
    const bool wasAfter = m_CursorIndex > anchor;
    // With both indices equal for the moment, Smaller() and Larger() both give the cursor, so the
    // word search starts there and not at the far end of the selection.
    m_AnchorIndex = m_CursorIndex;
    if (right)
    {
        MoveCursor(Larger());
        MoveCursor(NextWordBreak(m_CursorIndex));
    }
    else
    {
        MoveCursor(Smaller());
        MoveCursor(PreviousWordBreak(m_CursorIndex));
    }
    m_AnchorIndex = anchor;
    if (right && wasBefore)
        MoveCursor(Smaller());
    if (!right && wasAfter)
        MoveCursor(Larger());
}

void GuiTextEditState::ExtendParagraph(bool next)
{
    ForgetAltCursor();
    const bool wasBefore = m_CursorIndex < m_AnchorIndex;
    const bool wasAfter = m_CursorIndex > m_AnchorIndex;
    if (next)
    {
        if (m_CursorIndex >= Length())
            return;
        // The + 1 gets past a line feed the cursor is already on; without it repeated presses
        // would stay there.
        MoveCursor(LineEndFrom(m_CursorIndex + 1));
        if (wasBefore && m_CursorIndex > m_AnchorIndex)
            MoveCursor(m_AnchorIndex);
        return;
    }
    if (m_CursorIndex > 1)
    {
        // At a line's start the feed before it is at cursor - 1, so the search begins at cursor -
        // 2 to reach the line above. In "ab\ncd", cursor 3 goes to 0 and cursor 5 goes to 3.
        MoveCursor(LineStartAfterFeedAtOrBefore(m_CursorIndex - 2));
        if (wasAfter && m_CursorIndex < m_AnchorIndex)
            MoveCursor(m_AnchorIndex);
    }
    else
    {
        MoveBoth(0);
    }
}

// Needs 0 <= start <= end within the text, and leaves the cursor and anchor alone. Callers that
// remove text before the cursor must move it afterwards.
void GuiTextEditState::RemoveRange(int32_t start, int32_t end)
{
    std::u16string units = Units();
    units.erase(size_t(start), size_t(end - start));
    StoreUnits(units);
}

bool GuiTextEditState::DeleteSelected()
{
    if (!HasSelection())
        return false;
    // Read before the text shrinks, because Smaller() and Larger() depend on indices that may then
    // lie past the new end.
    const int32_t start = Smaller();
    RemoveRange(start, Larger());
    MoveBoth(start);
    ForgetAltCursor();
    return true;
}

// Replacing "bc" in "abcd" with "XYZ" gives "aXYZd" with the cursor at 4, after the inserted text.
void GuiTextEditState::ReplaceSelected(System::String* text)
{
    // Read first, so a null text throws while the selection is still there.
    const std::u16string inserted = guitextedit::UnitsOf(text);
    DeleteSelected();
    std::u16string units = Units();
    units.insert(size_t(m_CursorIndex), inserted);
    StoreUnits(units);
    MoveBoth(m_CursorIndex + int32_t(inserted.size()));
    ForgetAltCursor();
}

// Takes one UTF-16 unit, so a character outside the basic plane arrives as two calls; the first
// replaces the selection and the second inserts after it.
void GuiTextEditState::InsertCharacter(char16_t character)
{
    ReplaceSelected(guitextedit::NewText(std::u16string(1, character)).Get());
}

void GuiTextEditState::CopySelection()
{
    // Without a selection the clipboard keeps its content, and a password's text does not reach
    // it.
    if (!HasSelection() || m_IsPassword)
        return;
    const std::u16string units = Units();
    GUIUtility::SetSystemCopyBuffer(guitextedit::NewText(units.substr(size_t(Smaller()), size_t(Larger() - Smaller()))).Get());
}

bool GuiTextEditState::PasteClipboard()
{
    Managed::Ref<System::String> pasted = GUIUtility::GetSystemCopyBuffer();
    // An empty clipboard leaves the selection in place instead of deleting it.
    if (!pasted || pasted->GetLength() == 0)
        return false;
    if (!m_Multiline)
        pasted = FlattenLineBreaks(pasted.Get());
    ReplaceSelected(pasted.Get());
    return true;
}

// With a selection all the delete codes do the same thing and remove just that.
bool GuiTextEditState::RunDelete(int32_t code)
{
    if (HasSelection())
        return DeleteSelected();
    const int32_t length = Length();
    switch (code)
    {
        case kDeleteForward:
            if (m_CursorIndex >= length)
                return false;
            RemoveRange(m_CursorIndex, m_CursorIndex + 1);
            return true;
        case kDeleteBackward:
            if (m_CursorIndex <= 0)
                return false;
            RemoveRange(m_CursorIndex - 1, m_CursorIndex);
            MoveBoth(m_CursorIndex - 1);
            ForgetAltCursor();
            return true;
        case kDeletePreviousWord:
            return DeleteBackTo(PreviousWordEnd(m_CursorIndex));
        case kDeleteNextWord:
            // Removing text after the cursor needs no cursor move, unlike the backward cases.
            if (m_CursorIndex >= length)
                return false;
            RemoveRange(m_CursorIndex, NextWordStart(m_CursorIndex));
            return true;
        default:
            // Handles kDeleteToLineStart. In "ab\ncd", cursor 5 removes "cd"; at cursor 3 the feed
            // right before it gives start 3, equal to the cursor, so nothing is removed.
            return DeleteBackTo(m_CursorIndex > 0 ? LineStartAfterFeedAtOrBefore(m_CursorIndex - 1) : 0);
    }
}

// start must not be greater than the cursor; an equal start means there is nothing to remove.
bool GuiTextEditState::DeleteBackTo(int32_t start)
{
    if (start == m_CursorIndex)
        return false;
    RemoveRange(start, m_CursorIndex);
    MoveBoth(start);
    return true;
}

// Moves and copying return false; true comes from operations that delete, cut or paste.
bool GuiTextEditState::RunOperation(int32_t code)
{
    return DispatchOperation(code);
}

// The moves a held arrow key repeats, apart from the rest: those others' geometry and text
// changes need a call frame that these moves would otherwise pay on every key.
bool GuiTextEditState::DispatchOperation(int32_t code)
{
    // Set even when the index ends up unchanged, so a key such as left at the text's start still
    // scrolls the cursor into view.
    m_RevealCursor = true;
    switch (code)
    {
        case kStepLeft: StepLeft(); return false;
        case kStepRight: StepRight(); return false;
        case kGoWordLeft:
            MoveCursor(Smaller());
            MoveBoth(PreviousWordBreak(m_CursorIndex));
            return false;
        case kGoWordRight:
            MoveCursor(Larger());
            MoveBoth(NextWordBreak(m_CursorIndex));
            ForgetAltCursor();
            return false;
        case kExtendLeft:
        case kExtendRight:
        {
            const bool right = code == kExtendRight;
            // A freshly selected word grows on the side of the arrow. With anchor 4 and cursor 7,
            // extending left swaps them and gives cursor 3 and anchor 7; without the swap the
            // selection would shrink to 4 and 6.
            if (m_JustSelectedWord && (right ? m_CursorIndex < m_AnchorIndex : m_CursorIndex > m_AnchorIndex))
            {
                const int32_t cursor = m_CursorIndex;
                MoveCursor(m_AnchorIndex);
                m_AnchorIndex = cursor;
            }
            // The swap applies to the first extension only; from then on the same end keeps
            // moving.
            m_JustSelectedWord = false;
            MoveCursor(m_CursorIndex + (right ? 1 : -1));
            return false;
        }
        default: return RunOtherOperation(code);
    }
}

bool GuiTextEditState::RunOtherOperation(int32_t code)
{
    switch (code)
    {
        case kStepUp: StepVertically(false); return false;
        case kStepDown: StepVertically(true); return false;
        // Smaller() - 1 counts a feed right before the cursor, so a cursor already at its line's
        // start stays there.
        case kGoLineStart: MoveBoth(Smaller() > 0 ? LineStartAfterFeedAtOrBefore(Smaller() - 1) : 0); return false;
        case kGoLineEnd: MoveBoth(LineEndFrom(Larger())); return false;
        case kGoTextStart: MoveBoth(0); return false;
        case kGoTextEnd: MoveBoth(Length()); return false;
        case kGoVisualLineStart: MoveBoth(VisualLineStartOf(Smaller())); return false;
        case kGoVisualLineEnd: MoveBoth(VisualLineEndOf(Larger())); return false;
        case kGoNextParagraph:
            MoveCursor(Larger());
            if (m_CursorIndex < Length())
                MoveBoth(LineEndFrom(m_CursorIndex + 1));
            return false;
        case kGoPreviousParagraph:
            MoveCursor(Smaller());
            MoveBoth(m_CursorIndex > 1 ? LineStartAfterFeedAtOrBefore(m_CursorIndex - 2) : 0);
            return false;
        case kGoNextWordStart:
            ForgetAltCursor();
            // With a selection the key only collapses it to its right end; the word step waits for
            // the next press.
            if (HasSelection())
                StepRight();
            else
                MoveBoth(NextWordStart(m_CursorIndex));
            return false;
        case kGoPreviousWordEnd:
            ForgetAltCursor();
            if (HasSelection())
                StepLeft();
            else
                MoveBoth(PreviousWordEnd(m_CursorIndex));
            return false;
        case kExtendUp:
        case kExtendDown:
            // Only the cursor follows the pixel step; the anchor stays, which is what makes this
            // an extension.
            CaptureCursorPixels();
            m_CursorPixel.y += code == kExtendDown ? m_Style->GetLineHeight() + guitextedit::kLineStepSlack : -1.0f;
            MoveCursor(IndexAtPixel(m_CursorPixel));
            return false;
        case kExtendToTextStart: MoveCursor(0); return false;
        case kExtendToTextEnd: MoveCursor(Length()); return false;
        case kWidenToVisualLineStart:
        case kWidenToVisualLineEnd:
        {
            ForgetAltCursor();
            const bool start = code == kWidenToVisualLineStart;
            // Moves the end on the side asked for, so the selection only widens. With a line
            // starting at 10, anchor 14 and cursor 18, the start case gives cursor 10 and anchor
            // 18, whereas kExtendToVisualLineStart would give cursor 10 and keep anchor 14.
            if (start ? m_CursorIndex < m_AnchorIndex : m_CursorIndex > m_AnchorIndex)
            {
                MoveCursor(start ? VisualLineStartOf(m_CursorIndex) : VisualLineEndOf(m_CursorIndex));
            }
            else
            {
                const int32_t cursor = m_CursorIndex;
                MoveCursor(start ? VisualLineStartOf(m_AnchorIndex) : VisualLineEndOf(m_AnchorIndex));
                m_AnchorIndex = cursor;
            }
            return false;
        }
        case kExtendToVisualLineStart: ForgetAltCursor(); MoveCursor(VisualLineStartOf(m_CursorIndex)); return false;
        case kExtendToVisualLineEnd: ForgetAltCursor(); MoveCursor(VisualLineEndOf(m_CursorIndex)); return false;
        case kExtendWordLeft: ExtendWord(false); return false;
        case kExtendWordRight: ExtendWord(true); return false;
        case kExtendToPreviousWordEnd: ForgetAltCursor(); MoveCursor(PreviousWordEnd(m_CursorIndex)); return false;
        case kExtendToNextWordStart: ForgetAltCursor(); MoveCursor(NextWordStart(m_CursorIndex)); return false;
        case kExtendToPreviousParagraph: ExtendParagraph(false); return false;
        case kExtendToNextParagraph: ExtendParagraph(true); return false;
        case kDeleteForward:
        case kDeleteBackward:
        case kDeletePreviousWord:
        case kDeleteNextWord:
        case kDeleteToLineStart: return RunDelete(code);
        case kCutSelection:
            // Returns before the delete, since CopySelection would copy nothing and the text would
            // be lost.
            if (m_IsPassword)
                return false;
            CopySelection();
            return DeleteSelected();
        case kCopySelection: CopySelection(); return false;
        case kPasteClipboard: return PasteClipboard();
        case kSelectEverything:
            // The cursor goes to the front and the anchor to the end, so the reveal shows the
            // beginning of a long text.
            MoveCursor(0);
            m_AnchorIndex = Length();
            ForgetAltCursor();
            return false;
        case kCollapseSelection:
            m_AnchorIndex = m_CursorIndex;
            ForgetAltCursor();
            return false;
        // Scripts can pass any number to RunOperation, so an unknown code is logged and changes
        // nothing but the reveal request.
        default:
            Debug::LogMessage(System::String::New("The text editor has no operation for code " + std::to_string(code)).Get());
            return false;
    }
}

// Mouse placement.

void GuiTextEditState::PlaceCursorAtPoint(const Vector2& point)
{
    // point is where the mouse is over the visible part; adding the scroll offset turns it into a
    // place in the whole text.
    SetAnchor(IndexAtPixel(Vector2{point.x + m_ScrollOffset.x, point.y + m_ScrollOffset.y}));
    Event* current = Event::GetCurrent();
    // With shift held the cursor stays where it was and only the anchor goes to the point, so the
    // text between them is selected.
    if (current == nullptr || !current->HasShift())
        MoveCursor(m_AnchorIndex);
    TrackFocus();
}

void GuiTextEditState::ExtendToPoint(const Vector2& point)
{
    int32_t p = IndexAtPixel(Vector2{point.x + m_ScrollOffset.x, point.y + m_ScrollOffset.y});
    if (!m_DragByUnits)
    {
        MoveCursor(p);
        return;
    }
    const int32_t length = Length();
    if (m_DragUnit == kDragWords)
    {
        if (p < m_DragOrigin)
        {
            // Dragging left swaps the roles: the cursor takes the start of the run under the mouse
            // and the anchor moves to the right of the origin, so the first word stays selected.
            MoveCursor(ClassRunEnd(p, -1));
            SetAnchor(ClassRunEnd(m_DragOrigin, 1));
        }
        else
        {
            // Past the last character there is no run, so the last one is used. In an empty text p
            // becomes -1, which ClassRunEnd returns unchanged and MoveCursor clamps to 0.
            if (p >= length)
                p = length - 1;
            MoveCursor(ClassRunEnd(p, 1));
            // The origin is the position after the first word, so origin - 1 is a character inside
            // it. In "foo bar baz" with origin 7, dragging to 9 puts the cursor at 11 and the
            // anchor at 4.
            SetAnchor(ClassRunEnd(m_DragOrigin - 1, -1));
        }
        return;
    }
    if (p < m_DragOrigin)
    {
        MoveCursor(p > 0 ? LineStartAfterFeedAtOrBefore(p - 2 > 0 ? p - 2 : 0) : 0);
        SetAnchor(LastFeedAtOrBefore(m_DragOrigin));
    }
    else
    {
        MoveCursor(p < length ? LineEndFrom(p) : length);
        // The origin lies after the first paragraph's feed, and - 2 steps over that feed. In
        // "ab\ncd\nef" with origin 6, dragging to 7 puts the cursor at 8 and the anchor at 3.
        SetAnchor(LineStartAfterFeedAtOrBefore(m_DragOrigin - 2 > 0 ? m_DragOrigin - 2 : 0));
    }
}

// Selects the run under the cursor, even if it is white space, with the anchor at its start and
// the cursor at its end: cursor 5 in "foo bar" gives anchor 4 and cursor 7.
void GuiTextEditState::SelectWordAtCursor()
{
    ForgetAltCursor();
    m_AnchorIndex = m_CursorIndex;
    const int32_t length = Length();
    if (length == 0)
        return;
    // A cursor after the last character has no run to read, so the last character's run is taken.
    if (m_CursorIndex >= length)
        MoveCursor(length - 1);
    if (m_AnchorIndex >= length)
        m_AnchorIndex = length - 1;
    if (m_CursorIndex < m_AnchorIndex)
    {
        MoveCursor(ClassRunEnd(m_CursorIndex, -1));
        SetAnchor(ClassRunEnd(m_AnchorIndex, 1));
    }
    else
    {
        MoveCursor(ClassRunEnd(m_CursorIndex, 1));
        SetAnchor(ClassRunEnd(m_AnchorIndex, -1));
    }
    m_JustSelectedWord = true;
}

void GuiTextEditState::SelectParagraphAtCursor()
{
    ForgetAltCursor();
    if (m_CursorIndex < Length())
        MoveCursor(LineEndFrom(m_CursorIndex) + 1);
    if (m_AnchorIndex != 0)
        SetAnchor(LineStartAfterFeedAtOrBefore(m_AnchorIndex - 1));
}

// Scrolling and drawing.

void GuiTextEditState::RefreshScroll()
{
    GUIStyle& style = *m_Style;
    RectOffset& padding = *style.GetPadding();
    // Measured in a rectangle at 0, 0, so the result can be compared with the scroll offset
    // wherever the field stands on screen.
    m_CursorPixel = style.GetCursorPixelPosition(Rect{0.0f, 0.0f, m_Position.width, m_Position.height}, m_Content.Get(), m_CursorIndex);
    const float innerWidth = m_Position.width - float(padding.GetHorizontal());
    const float innerHeight = m_Position.height - float(padding.GetVertical());
    const float contentWidth = style.CalcSize(m_Content.Get()).x;
    const float contentHeight = style.CalcHeight(m_Content.Get(), m_Position.width);
    const float lineHeight = style.GetLineHeight();
    if (contentWidth < m_Position.width)
    {
        m_ScrollOffset.x = 0.0f;
    }
    else if (m_RevealCursor)
    {
        // With a width of 100 and 4 pixels of padding on both sides, innerWidth is 92. A cursor at
        // x 150 moves the offset from 0 to 58; if it then goes back to x 20, the next test sets
        // the offset to 16.
        if (m_CursorPixel.x + 1.0f > m_ScrollOffset.x + innerWidth)
            m_ScrollOffset.x = m_CursorPixel.x - innerWidth;
        if (m_CursorPixel.x < m_ScrollOffset.x + float(padding.GetLeft()))
            m_ScrollOffset.x = m_CursorPixel.x - float(padding.GetLeft());
    }
    if (contentHeight < innerHeight)
    {
        m_ScrollOffset.y = 0.0f;
    }
    else if (m_RevealCursor)
    {
        // Brings the bottom of the cursor's line to the lower inner edge. With innerHeight 54, top
        // padding 3 and line height 15, a cursor at y 63 gives an offset of 21.
        if (m_CursorPixel.y + lineHeight > m_ScrollOffset.y + innerHeight + float(padding.GetTop()))
            m_ScrollOffset.y = m_CursorPixel.y - innerHeight - float(padding.GetTop()) + lineHeight;
        if (m_CursorPixel.y < m_ScrollOffset.y + float(padding.GetTop()))
            m_ScrollOffset.y = m_CursorPixel.y - float(padding.GetTop());
    }
    // After the text shrinks, the old offset could show empty space below it, so the view is
    // pulled back up.
    if (m_ScrollOffset.y > 0.0f && innerHeight > contentHeight - m_ScrollOffset.y)
        m_ScrollOffset.y = contentHeight - innerHeight - float(padding.GetTop()) - float(padding.GetBottom());
    // The pull back can go below zero: content height 56, innerHeight 54 and 6 pixels of padding
    // give -4.
    if (m_ScrollOffset.y < 0.0f)
        m_ScrollOffset.y = 0.0f;
    // Uses up the request; otherwise later refreshes would drag a view scrolled by other means
    // back to the cursor.
    m_RevealCursor = false;
}

void GuiTextEditState::RefreshScrollUnlessDrawing()
{
    Event* current = Event::GetCurrent();
    // Without a current event the type counts as ignored, so the scroll is still refreshed.
    const int32_t type = current != nullptr ? current->GetType() : kEventIgnore;
    if (type == kEventRepaint || type == kEventLayout)
        return;
    RefreshScroll();
}

void GuiTextEditState::DrawWithCursor(System::String* shown)
{
    // Keeps the field's own text alive while the content holds the shown text, which may differ
    // from it; it is put back at the end.
    Managed::Ref<System::String> real = m_Content->GetText();
    Managed::Ref<System::String> composition = Input::GetCompositionString();
    const int32_t compositionLength = composition ? composition->GetLength() : 0;
    int32_t cursor = m_CursorIndex;
    if (compositionLength > 0)
    {
        const std::u16string units = guitextedit::UnitsOf(shown);
        // The indices belong to the stored text and the shown one may be shorter, so they are
        // clamped before cutting.
        const size_t before = size_t(Mathf::ClampInt(m_CursorIndex, 0, int32_t(units.size())));
        const size_t after = size_t(Mathf::ClampInt(m_AnchorIndex, 0, int32_t(units.size())));
        m_Content->SetText(guitextedit::NewText(units.substr(0, before) + guitextedit::UnitsOf(composition.Get()) + units.substr(after)).Get());
        // Puts the measured cursor after the text being composed, while m_CursorIndex itself stays
        // where that text begins.
        cursor += compositionLength;
    }
    else
    {
        m_Content->SetText(shown);
    }
    GUIStyle& style = *m_Style;
    m_CursorPixel = style.GetCursorPixelPosition(Rect{0.0f, 0.0f, m_Position.width, m_Position.height}, m_Content.Get(), cursor);
    const Vector2 contentOffset = style.GetContentOffset();
    // Shifts the style's content by the scroll for this draw only. Without restoring it below, the
    // next call would read the shifted offset and subtract the scroll again.
    style.SetContentOffset(Vector2{contentOffset.x - m_ScrollOffset.x, contentOffset.y - m_ScrollOffset.y});
    style.SetClipOffset(m_ScrollOffset);
    // m_CursorPixel is relative to the field, so the field's position is added and the scroll
    // taken off; the line height moves the point below the cursor's line.
    Input::SetCompositionCursorPos(Vector2{m_CursorPixel.x + m_Position.x - m_ScrollOffset.x,
                                           m_CursorPixel.y + m_Position.y + style.GetLineHeight() - m_ScrollOffset.y});
    if (compositionLength > 0)
        style.DrawWithTextSelection(m_Position, m_Content.Get(), m_ControlID, m_CursorIndex, m_CursorIndex + compositionLength, true);
    else
        style.DrawWithTextSelection(m_Position, m_Content.Get(), m_ControlID, m_CursorIndex, m_AnchorIndex, false);
    // Drawn before the content and offsets are restored, so the second cursor lines up with the
    // text just drawn.
    if (m_AltCursorIndex != -1)
        style.DrawCursor(m_Position, m_Content.Get(), m_ControlID, m_AltCursorIndex);
    style.SetContentOffset(contentOffset);
    style.SetClipOffset(Vector2{0.0f, 0.0f});
    m_Content->SetText(real.Get());
}
}

// The strings are the names under which managed code finds these members, so renaming a C++ member
// must leave its string alone.
VORNA_CLASS_BEGIN(VornaEngine::GuiTextEditState, "VornaEngine", "GuiTextEditState", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("onScreenKeyboard", m_OnScreenKeyboard);
    VORNA_NAMED_FIELD("controlId", m_ControlID);
    VORNA_NAMED_FIELD("style", m_Style);
    VORNA_NAMED_FIELD("multiline", m_Multiline);
    VORNA_NAMED_FIELD("isPassword", m_IsPassword);
    VORNA_NAMED_FIELD("hasFocus", m_HasFocus);
    VORNA_NAMED_FIELD("scrollOffset", m_ScrollOffset);
    VORNA_NAMED_FIELD("content", m_Content);
    VORNA_NAMED_FIELD("position", m_Position);
    VORNA_NAMED_FIELD("cursorIndex", m_CursorIndex);
    VORNA_NAMED_FIELD("anchorIndex", m_AnchorIndex);
    VORNA_NAMED_FIELD("revealCursor", m_RevealCursor);
    VORNA_NAMED_FIELD("cursorPixel", m_CursorPixel);
    VORNA_NAMED_FIELD("anchorPixel", m_AnchorPixel);
    VORNA_NAMED_FIELD("dragByUnits", m_DragByUnits);
    VORNA_NAMED_FIELD("dragOrigin", m_DragOrigin);
    VORNA_NAMED_FIELD("dragUnit", m_DragUnit);
    VORNA_NAMED_FIELD("justSelectedWord", m_JustSelectedWord);
    VORNA_NAMED_FIELD("altCursorIndex", m_AltCursorIndex);
    VORNA_NAMED_FIELD("savedText", m_SavedText);
    VORNA_NAMED_FIELD("savedCursorIndex", m_SavedCursorIndex);
    VORNA_NAMED_FIELD("savedAnchorIndex", m_SavedAnchorIndex);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_text", GetText);
    VORNA_NAMED_METHOD("set_text", SetText);
    VORNA_NAMED_METHOD("get_position", GetPosition);
    VORNA_NAMED_METHOD("set_position", SetPosition);
    VORNA_NAMED_METHOD("get_cursorIndex", GetCursor);
    VORNA_NAMED_METHOD("set_cursorIndex", SetCursor);
    // Scripts know the anchor as selectIndex in this property, although the field above is
    // registered as anchorIndex.
    VORNA_NAMED_METHOD("get_selectIndex", GetAnchor);
    VORNA_NAMED_METHOD("set_selectIndex", SetAnchor);
    VORNA_METHOD(ForgetAltCursor);
    VORNA_NAMED_METHOD("get_hasSelection", HasSelection);
    VORNA_METHOD(SelectAllOrReset);
    VORNA_METHOD(LoseFocus);
    VORNA_METHOD(TrackFocus);
    VORNA_METHOD(SetDragByUnits);
    VORNA_METHOD(SetDragUnit);
    VORNA_METHOD(RememberState);
    VORNA_METHOD(ApplyKeyEvent);
    VORNA_METHOD(RunOperation);
    VORNA_METHOD(PlaceCursorAtPoint);
    VORNA_METHOD(ExtendToPoint);
    VORNA_METHOD(SelectWordAtCursor);
    VORNA_METHOD(SelectParagraphAtCursor);
    VORNA_METHOD(ReplaceSelected);
    VORNA_METHOD(InsertCharacter);
    VORNA_METHOD(DeleteSelected);
    VORNA_METHOD(RefreshScroll);
    VORNA_METHOD(RefreshScrollUnlessDrawing);
    VORNA_METHOD(DrawWithCursor);
    VORNA_METHOD(FlattenLineBreaks);
VORNA_CLASS_END
