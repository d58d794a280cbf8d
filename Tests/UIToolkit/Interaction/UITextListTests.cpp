// The text list: the paragraph history and its recycling, wrapping by width only, the visible
// lines from the scroll position, the bottom-aligned style, wheel, drag and bar scrolling, the
// store shared by object name, and a label whose line height is 0.
#include <gtest/gtest.h>

#include <string>

#include "Tests/UIToolkit/UI/XeloTextTestFont.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Interaction/UITextList.h"
#include "UIToolkit/UI/UILabel.h"

using Managed::Ref;
using System::String;

namespace
{
class UITextListTest : public XeloTextScene
{
protected:
    void SetUp() override
    {
        XeloTextScene::SetUp();
        ++s_Run;
    }
    // A text list on an object of that name with a 105 × 100 label of line height 16 + 4. Lists
    // keep their paragraphs by object name for the whole program, so each test's names get a
    // suffix of their own run: lists of one name share them within a test only.
    Ref<UITextList> MakeList(const char* name, int32_t style = UITextList::TopAligned)
    {
        if (!m_Font)
            m_Font = MakeBitmapFont();
        const std::string unique = std::string(name) + " #" + std::to_string(s_Run);
        Ref<VornaEngine::GameObject> object = MakeObject(unique.c_str(), ScenePanel().GetGameObject().Get());
        Ref<UILabel> label = MakeObject("log label", object.Get())->AddComponentOfType<UILabel>();
        label->SetBitmapFont(m_Font.Get());
        label->SetFontSize(16);
        label->SetSpacingY(4);
        label->width = 105;
        label->height = 100;
        label->Start();
        Ref<UITextList> list = object->AddComponentOfType<UITextList>();
        list->style = style;
        return list;
    }
    // Ten one-line paragraphs "a" … "aaaaaaaaaa", then one that wraps into "aaaaaa" and "bbbbbb".
    static void AddTwelveLines(UITextList& list)
    {
        for (int32_t i = 1; i <= 10; ++i)
            list.Add(String::New(std::string(size_t(i), 'a').c_str()).Get());
        list.Add(String::New("aaaaaa bbbbbb").Get());
    }
    static std::string Shown(UITextList& list) { return String::ToUTF8(list.textLabel->GetText().Get()); }
    Ref<UIFont> m_Font;
    static inline int32_t s_Run = 0;
};
}

TEST_F(UITextListTest, TheScrollPositionPicksTheLinesThatFit)
{
    Ref<UITextList> list = MakeList("log");
    list->Start();
    AddTwelveLines(*list);
    EXPECT_EQ(list->totalLines, 12);
    EXPECT_EQ(list->GetLineHeight(), 20.0f);
    EXPECT_EQ(list->GetScrollHeight(), 7);
    struct Case
    {
        float position;
        const char* shown;
    };
    const Case cases[] = {
        {0.0f, "a\naa\naaa\naaaa\naaaaa"},
        // round(0.5 × 7) = round(3.5) = 4 lines skipped.
        {0.5f, "aaaaa\naaaaaa\naaaaaaa\naaaaaaaa\naaaaaaaaa"},
        {1.0f, "aaaaaaaa\naaaaaaaaa\naaaaaaaaaa\naaaaaa\nbbbbbb"},
    };
    for (const Case& c : cases)
    {
        list->SetScrollValue(c.position);
        EXPECT_EQ(Shown(*list), c.shown) << c.position;
    }
}

TEST_F(UITextListTest, TheHistoryRecyclesTheOldestParagraphAndClearingKeepsTheSharedStore)
{
    Ref<UITextList> list = MakeList("history");
    list->Start();
    for (int32_t i = 0; i < 101; ++i)
        list->Add(String::New(("p" + std::to_string(i)).c_str()).Get());
    UITextList::ParagraphList& paragraphs = *list->GetParagraphs();
    EXPECT_EQ(paragraphs.size, 100);
    EXPECT_EQ(String::ToUTF8(paragraphs[0]->text.Get()), "p1");
    EXPECT_EQ(String::ToUTF8(paragraphs[99]->text.Get()), "p100");

    list->Clear();
    EXPECT_EQ(Shown(*list), "");
    Ref<UITextList> again = MakeList("history");
    again->Start();
    again->Add(String::New("aa").Get());
    EXPECT_EQ(again->GetParagraphs().Get(), list->GetParagraphs().Get()) << "one list per object name";
    EXPECT_EQ(again->GetParagraphs()->size, 1);
    EXPECT_EQ(Shown(*again), "aa");
}

TEST_F(UITextListTest, ABottomAlignedLogKeepsTheNewestLinesAtTheBottom)
{
    Ref<UITextList> list = MakeList("bottom", UITextList::BottomAligned);
    list->Start();
    EXPECT_EQ(list->GetScrollValue(), 1.0f);
    EXPECT_EQ(list->textLabel->GetPivot(), UIWidgetPivot::BottomLeft);
    EXPECT_EQ(list->textLabel->GetOverflowMethod(), UILabel::TrimContent);
    AddTwelveLines(*list);
    EXPECT_EQ(list->GetScrollValue(), 1.0f);
    list->Add(String::New("b").Get());
    EXPECT_EQ(Shown(*list), "aaaaaaaaa\naaaaaaaaaa\naaaaaa\nbbbbbb\nb");
}

TEST_F(UITextListTest, TheWheelTheDragAndTheBarMoveThePosition)
{
    Ref<UITextList> list = MakeList("scrolled");
    Ref<VornaEngine::GameObject> barObject = MakeObject("log bar", ScenePanel().GetGameObject().Get());
    Ref<UIScrollBar> bar = barObject->AddComponentOfType<UIScrollBar>();
    bar->SetFillWidget(MakeWidget("log thumb", 20, 100, barObject.Get()).Get());
    bar->SetFillDirection(UIProgressBar::FromTop);
    bar->SetValue(0.0f);
    list->scrollBar = bar;
    list->Start();
    AddTwelveLines(*list);
    EXPECT_FLOAT_EQ(bar->GetBarSize(), 5.0f / 12.0f);
    EXPECT_EQ(bar->GetValue(), 0.0f);

    list->SetScrollValue(1.0f);
    // A wheel step of 0.1 times the line height of 20 is two of the seven hidden lines.
    list->OnScroll(0.1f);
    EXPECT_FLOAT_EQ(list->GetScrollValue(), 1.0f - 2.0f / 7.0f);
    EXPECT_FLOAT_EQ(bar->GetValue(), list->GetScrollValue());
    list->OnScroll(-10.0f);
    EXPECT_EQ(list->GetScrollValue(), 1.0f);
    // Dragging up by 70 pixels is 3.5 lines of 7.
    list->OnDrag(VornaEngine::Vector2{0.0f, -70.0f});
    EXPECT_FLOAT_EQ(list->GetScrollValue(), 0.5f);
    bar->SetValue(0.0f);
    EXPECT_EQ(list->GetScrollValue(), 0.0f);
    EXPECT_EQ(Shown(*list), "a\naa\naaa\naaaa\naaaaa");
}

TEST_F(UITextListTest, ALineHeightOfZeroShowsNoLines)
{
    Ref<UITextList> list = MakeList("flat");
    list->Start();
    list->textLabel->SetSpacingY(-16);
    AddTwelveLines(*list);
    EXPECT_EQ(list->GetLineHeight(), 0.0f);
    EXPECT_EQ(Shown(*list), "");
    EXPECT_GT(list->totalLines, 0);
    EXPECT_EQ(list->GetScrollHeight(), list->totalLines);
}
