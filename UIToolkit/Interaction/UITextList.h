// UITextList: a scrolling log of paragraphs shown in one label. Paragraphs are appended at the
// end, wrapped to the label's width (only the width limits wrapping), and the lines that fit the
// label's height are shown from a scroll position the wheel, a drag or an optional bar moves.
// The paragraphs are kept per object name, so a log re-created under the same name (after a
// scene reload, say) shows its earlier paragraphs.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UIToolkit/Internal/GrowList.h"

class UILabel;
class UIProgressBar;

class UITextList : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UITextList, VornaEngine::GameBehaviour)
public:
    enum Style : int32_t
    {
        TopAligned = 0,
        BottomAligned = 1,
    };
    // One paragraph and its wrapped lines.
    class Entry : public System::Object
    {
        VORNA_CLASS(Entry, System::Object)
    public:
        Managed::Ref<System::String> text;
        Managed::Ref<System::Array> lines;
    };
    using ParagraphList = GrowList<Managed::Ref<Entry>>;

    void Construct();

    Managed::Ref<ParagraphList> GetParagraphs();
    bool GetIsValid();
    float GetScrollValue() const { return scrollPosition; }
    void SetScrollValue(float value);
    float GetLineHeight();
    int32_t GetScrollHeight();
    void Add(System::String* text);
    void Clear();

    void Start();
    void Update();
    void OnScroll(float delta);
    void OnDrag(VornaEngine::Vector2 delta);
    // Change callback of the scroll bar: the position follows the bar that is running its callbacks.
    void OnScrollBar();

    Managed::Ref<UILabel> textLabel;
    Managed::Ref<UIProgressBar> scrollBar;
    int32_t style = TopAligned;
    int32_t paragraphHistory = 100;
    Managed::Ref<System::Array> lineSeparator;
    float scrollPosition = 0.0f;
    int32_t totalLines = 0;
    int32_t lastWidth = 0;
    int32_t lastHeight = 0;
    Managed::Ref<ParagraphList> paragraphs;

private:
    void Rebuild();
    void RefreshVisibleText();
    // Lines that fit the label's height; none for a line height of 0.
    int32_t VisibleLines();
};
