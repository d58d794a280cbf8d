// The drop-down: the selected index clamped and raised, the caption with and without choices;
// the list opened from its template (entries top down, their navigation chain, the list's
// canvas above the click shield), opened once however often asked, mirrored near the canvas's
// edge, faded and destroyed in real time also while the game is paused, an entry chosen (and the
// current one chosen again without an event), the five refused templates, a drop-down that is
// not operating closing at once, and the find-or-add component lookup.
#include <gtest/gtest.h>

#include <functional>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/Controls/Dropdown.h"
#include "ScriptingAPI/UI/Controls/Toggle.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "Tests/ScriptingAPI/UI/Controls/ControlScene.h"

using VornaEngine::Vector2;
using VornaEngine::UI::Dropdown;
using VornaEngine::UI::DropdownEntry;
using VornaEngine::UI::Text;
using VornaEngine::UI::Toggle;
using Strings = std::vector<std::string>;
namespace Texts = VornaEngine::UI::Texts;

namespace
{
// Members are public, and the two scene helpers are lifted to public, because the table of refused
// templates changes the fixture through lambdas that take a DropdownTest reference, which
// protected access would not allow.
class DropdownTest : public ControlScene
{
public:
    using UIFrameworkScene::MakeObject;
    using UIFrameworkScene::MakeWith;

    // A drop-down of 160 by 30 units at the given place, with a caption and a template below it
    // whose content holds one entry (a toggle of 20 units with a label).
    void Build(Vector2 position = Vector2{0.0f, 0.0f})
    {
        m_Dropdown = Control<Dropdown>("dropdown");
        VornaEngine::RectTransform* rect = static_cast<VornaEngine::RectTransform*>(m_Dropdown->GetTransform().Get());
        rect->SetSizeDelta(Vector2{160.0f, 30.0f});
        rect->SetAnchoredPosition(position);
        m_Caption = MakeWith<Text>("caption", DropdownObject());
        m_Template = Rect(MakeObject("template", DropdownObject()).Get());
        // Anchored along the drop-down's lower edge with its pivot at the top, the template hangs
        // downward, raised by 2 units so that it overlaps the drop-down. A width delta of 0 makes
        // it as wide as the drop-down, 160 units.
        m_Template->SetAnchorMin(Vector2{0.0f, 0.0f});
        m_Template->SetAnchorMax(Vector2{1.0f, 0.0f});
        m_Template->SetPivot(Vector2{0.5f, 1.0f});
        m_Template->SetAnchoredPosition(Vector2{0.0f, 2.0f});
        m_Template->SetSizeDelta(Vector2{0.0f, 150.0f});
        m_Content = Rect(MakeObject("content", m_Template->GetGameObject().Get()).Get());
        // The content sits at the template's top edge. It is 28 units high around an entry of 20
        // centred in it, which leaves (28 - 20) / 2 = 4 units above and below the entry.
        m_Content->SetAnchorMin(Vector2{0.0f, 1.0f});
        m_Content->SetAnchorMax(Vector2{1.0f, 1.0f});
        m_Content->SetPivot(Vector2{0.5f, 1.0f});
        m_Content->SetSizeDelta(Vector2{0.0f, 28.0f});
        m_Entry = Control<Toggle>("entry", m_Content->GetGameObject().Get());
        VornaEngine::RectTransform* entry = static_cast<VornaEngine::RectTransform*>(m_Entry->GetTransform().Get());
        entry->SetAnchorMin(Vector2{0.0f, 0.5f});
        entry->SetAnchorMax(Vector2{1.0f, 0.5f});
        entry->SetSizeDelta(Vector2{0.0f, 20.0f});
        m_Label = MakeWith<Text>("label", m_Entry->GetGameObject().Get());
        m_Dropdown->SetListTemplate(m_Template.Get());
        m_Dropdown->SetCaptionLabel(m_Caption.Get());
        m_Dropdown->SetEntryLabel(m_Label.Get());
        // Each Build makes a new recorder and a new drop-down, so a test can call it repeatedly
        // without older events mixing in.
        m_Recorder = Managed::New<UIFrameworkTests::ValueRecorder>();
        using Callback = VornaEngine::Events::EventCallbackOf<int32_t>;
        // CallbackTo accepts only a ControlEventRecorder, so the delegate for this recorder's
        // Index method is made by hand.
        Managed::Ref<System::MulticastDelegate> callback =
            System::MulticastDelegate::Create(Callback::StaticClass(), m_Recorder.Get(), *m_Recorder->GetClass().FindMethod("Index"));
        m_Dropdown->GetOnSelectionChanged()->AddListener(static_cast<Callback*>(callback.Get()));
    }
    void AddChoices(std::initializer_list<const char*> labels)
    {
        Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::String>>> list =
            Managed::New<System::Collections::Generic::List<Managed::Ref<System::String>>>();
        for (const char* label : labels)
            list->Add(System::String::New(label));
        m_Dropdown->AppendLabels(list.Get());
    }
    VornaEngine::GameObject* DropdownObject() { return m_Dropdown->GetGameObject().Get(); }
    static Managed::Ref<VornaEngine::RectTransform> Rect(VornaEngine::GameObject* object)
    {
        return object->AddComponentOfType<VornaEngine::RectTransform>();
    }
    static std::string Caption(Text& text) { return System::String::ToUTF8(text.GetShownText().Get()).c_str(); }
    // Valid only while the list exists: m_Entries is empty once the list has been destroyed, so
    // neither this nor EntryRect may be used after that.
    Toggle& EntryToggle(int32_t index) { return *(*m_Dropdown->m_Entries)[index]->GetEntryToggle(); }
    VornaEngine::RectTransform& EntryRect(int32_t index) { return *(*m_Dropdown->m_Entries)[index]->GetEntryRect(); }
    // Frames of a tenth of a second of real time.
    void Wait(int32_t tenths)
    {
        // Time passes in separate frames, not in one long step, so fades and delays advance as
        // they do in play. Wait(3) gives three frames, 0.3 s together.
        for (int32_t i = 0; i < tenths; ++i)
            Frame(0.1);
    }

    Managed::Ref<Dropdown> m_Dropdown;
    Managed::Ref<Text> m_Caption;
    Managed::Ref<Text> m_Label;
    Managed::Ref<VornaEngine::RectTransform> m_Template;
    Managed::Ref<VornaEngine::RectTransform> m_Content;
    Managed::Ref<Toggle> m_Entry;
    Managed::Ref<UIFrameworkTests::ValueRecorder> m_Recorder;
};
}

TEST_F(DropdownTest, TheSelectedIndexIsClampedShownAndRaisedOnlyWhenItChanges)
{
    Build();
    AddChoices({"A", "B", "C"});
    EXPECT_EQ(Caption(*m_Caption), "A");
    // With three choices the valid indices are 0 to 2, so 10 becomes 2 and, further down, -5
    // becomes 0. Events carry the clamped index, hence "2" and "0" in the recorder, and setting 0
    // again adds nothing.
    m_Dropdown->SetSelectedIndex(10);
    EXPECT_EQ(m_Dropdown->GetSelectedIndex(), 2);
    EXPECT_EQ(Caption(*m_Caption), "C");
    m_Dropdown->SetSelectedIndex(-5);
    EXPECT_EQ(m_Dropdown->GetSelectedIndex(), 0);
    m_Dropdown->SetSelectedIndex(0);
    EXPECT_EQ(m_Recorder->values, (Strings{"2", "0"}));
    m_Dropdown->RemoveAllChoices();
    EXPECT_EQ(Caption(*m_Caption), "");
    // Without choices any index ends at 0, which is already selected, so the recorder still holds
    // two values.
    m_Dropdown->SetSelectedIndex(1);
    EXPECT_EQ(m_Dropdown->GetSelectedIndex(), 0);
    EXPECT_EQ(m_Recorder->values.size(), 2u);
    AddChoices({"A", "B"});
    m_Dropdown->SetSelectedIndex(1);
    EXPECT_EQ(Caption(*m_Caption), "B");
}

TEST_F(DropdownTest, WithoutChoicesTheCaptionIsEmptyAndItsIconOff)
{
    Build();
    Managed::Ref<VornaEngine::UI::Image> icon = MakeWith<VornaEngine::UI::Image>("icon", DropdownObject());
    m_Dropdown->SetCaptionIcon(icon.Get());
    EXPECT_EQ(Caption(*m_Caption), "");
    // The icon's component is switched off, while its object stays as it is.
    EXPECT_FALSE(icon->GetEnabled());
    // A null list surfaces as the managed exception that scripts can catch.
    EXPECT_THROW(m_Dropdown->AppendLabels(nullptr), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(DropdownTest, TheOpenListHoldsTheEntriesTopDownChainedForNavigationAboveTheShield)
{
    // The event system has to exist before the list opens, because opening hands the selection to
    // the ticked entry through it.
    MakeEventSystem();
    Build();
    AddChoices({"A", "B", "C"});
    // The middle entry is chosen so that the ticked one is not simply the first and has a
    // neighbour on both sides.
    m_Dropdown->SetSelectedIndex(1);
    m_Dropdown->Open();
    // The lines below dereference the open list, so the test must stop here if there is none.
    ASSERT_TRUE(m_Dropdown->IsListOpen());
    EXPECT_EQ(System::String::ToUTF8(m_Dropdown->m_OpenList->GetName().Get()), Texts::kDropdownListName);
    ASSERT_EQ(m_Dropdown->m_Entries->GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Caption(*(*m_Dropdown->m_Entries)[i]->GetLabel()), std::string(1, char('A' + i)));
        EXPECT_EQ(EntryToggle(i).GetIsTicked(), i == 1);
        EXPECT_FLOAT_EQ(EntryRect(i).GetSizeDelta().y, 20.0f);
    }
    // The y axis points up, so entries listed top down have falling y values.
    EXPECT_GT(EntryRect(0).GetAnchoredPosition().y, EntryRect(1).GetAnchoredPosition().y);
    EXPECT_GT(EntryRect(1).GetAnchoredPosition().y, EntryRect(2).GetAnchoredPosition().y);
    // The name holds the zero-based index and the label, which makes the third entry number 2.
    EXPECT_EQ(System::String::ToUTF8(EntryToggle(2).GetName().Get()), "Entry 2: C");
    // The ticked entry takes the selection; the entries chain down and right, up and left.
    EXPECT_EQ(m_System->GetSelectedObject(), EntryToggle(1).GetGameObject().Get());
    const VornaEngine::UI::Navigation first = EntryToggle(0).GetNavigation(), second = EntryToggle(1).GetNavigation();
    EXPECT_EQ(first.m_Mode, VornaEngine::UI::NavigationMode::ExplicitTargets);
    EXPECT_EQ(first.m_SelectOnDown.Get(), &EntryToggle(1));
    EXPECT_EQ(first.m_SelectOnRight.Get(), &EntryToggle(1));
    // The chain does not wrap around: the first entry has nothing above it.
    EXPECT_EQ(first.m_SelectOnUp.Get(), nullptr);
    EXPECT_EQ(second.m_SelectOnUp.Get(), &EntryToggle(0));
    EXPECT_EQ(second.m_SelectOnLeft.Get(), &EntryToggle(0));
    EXPECT_EQ(second.m_SelectOnDown.Get(), &EntryToggle(2));

    Managed::Ref<VornaEngine::Canvas> list = m_Dropdown->m_OpenList->GetComponent<VornaEngine::Canvas>();
    Managed::Ref<VornaEngine::Canvas> shield = m_Dropdown->m_ClickShield->GetComponent<VornaEngine::Canvas>();
    EXPECT_TRUE(list->GetOverrideSorting());
    // The shield sorts one step below the list, 29999 against 30000, so a click on an entry
    // reaches the entry and a click elsewhere reaches the shield. Both need the same sorting
    // layer, since layers are compared before orders.
    EXPECT_EQ(list->GetSortingOrder(), 30000);
    EXPECT_EQ(shield->GetSortingOrder(), 29999);
    EXPECT_EQ(shield->GetSortingLayerID(), list->GetSortingLayerID());
    EXPECT_EQ(m_Dropdown->m_ClickShield->GetTransform()->GetParent().Get(), m_Canvas->GetTransform().Get());
    // The template stays inactive while the list is open, so what is shown is a separate object.
    EXPECT_FALSE(m_Template->GetGameObject()->GetActiveSelf());

    // The reference is kept to prove that a second Open leaves the same list in place and does not
    // add its entries again.
    Managed::Ref<VornaEngine::GameObject> opened = m_Dropdown->m_OpenList;
    m_Dropdown->Open();
    EXPECT_EQ(m_Dropdown->m_OpenList.Get(), opened.Get());
    EXPECT_EQ(m_Dropdown->m_Entries->GetCount(), 3);
}

TEST_F(DropdownTest, AListThatWouldLeaveTheCanvasBelowOpensAbove)
{
    // Measured from the canvas's middle, this puts the drop-down's centre 20 units above the lower
    // edge. Half its height is 15, so 5 units remain below it, too few for even one entry of 20.
    Build(Vector2{0.0f, -float(kScreenHeight) / 2.0f + 20.0f});
    AddChoices({"A", "B", "C"});
    m_Dropdown->Open();
    ASSERT_TRUE(m_Dropdown->IsListOpen());
    VornaEngine::RectTransform* list = static_cast<VornaEngine::RectTransform*>(m_Dropdown->m_OpenList->GetTransform().Get());
    // Opening above mirrors the template's vertical layout: pivot 1 becomes 0, anchor 0 becomes 1
    // and the offset 2 becomes -2. The list's lower edge then lies 2 units below the drop-down's
    // upper edge, the same overlap as when it opens downward.
    EXPECT_FLOAT_EQ(list->GetPivot().y, 0.0f);
    EXPECT_FLOAT_EQ(list->GetAnchorMin().y, 1.0f);
    EXPECT_FLOAT_EQ(list->GetAnchoredPosition().y, -2.0f);
    // Horizontally it fits: unmirrored.
    EXPECT_FLOAT_EQ(list->GetPivot().x, 0.5f);
}

TEST_F(DropdownTest, ThePausedGameStillFadesAndDestroysTheListInRealTime)
{
    Build();
    AddChoices({"A", "B"});
    // The game is paused before the list opens, so the fade in has to run on unscaled time as well
    // as the fade out.
    VornaEngine::Time::SetTimeScale(0.0f);
    m_Dropdown->Open();
    Managed::Ref<VornaEngine::CanvasGroup> group = m_Dropdown->m_OpenList->GetComponent<VornaEngine::CanvasGroup>();
    Wait(2);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
    m_Dropdown->Close();
    // Close removes the shield at once, but the list lives on until its fade has ended. Other
    // tests therefore read a missing shield as the sign that closing has begun.
    EXPECT_EQ(m_Dropdown->m_ClickShield, nullptr);
    ASSERT_TRUE(m_Dropdown->IsListOpen());
    // A second close fades again from where the fade is and finds nothing left when its own
    // delay ends.
    Frame(0.05);
    m_Dropdown->Close();
    Frame(0.05);
    // About 0.1 s after the first close the list is still there but dimmed; the next 0.2 s must
    // see it gone.
    EXPECT_TRUE(m_Dropdown->IsListOpen());
    EXPECT_LT(group->GetAlpha(), 1.0f);
    Wait(2);
    EXPECT_FALSE(m_Dropdown->IsListOpen());
    EXPECT_EQ(m_Dropdown->m_Entries->GetCount(), 0);
    // Another tenth of a second lets a leftover delay of the second close end while there is no
    // list, before a new one opens.
    Wait(1);
    m_Dropdown->Open();
    EXPECT_TRUE(m_Dropdown->IsListOpen());
}

TEST_F(DropdownTest, ChoosingAnEntrySetsTheIndexAndClosesChoosingTheCurrentOneRaisesNothing)
{
    MakeEventSystem();
    Build();
    AddChoices({"A", "B", "C"});
    m_Dropdown->Open();
    // One click runs the whole chain: the entry's toggle changes, the drop-down takes index 1 and
    // raises it, the shield goes, and the selection returns to the drop-down so that navigation
    // can continue from there.
    EntryToggle(1).HandleClick(Pointer().Get());
    EXPECT_EQ(m_Dropdown->GetSelectedIndex(), 1);
    EXPECT_EQ(m_Recorder->values, (Strings{"1"}));
    EXPECT_EQ(m_Dropdown->m_ClickShield, nullptr);
    EXPECT_EQ(m_System->GetSelectedObject(), DropdownObject());
    // The fade out has to finish first, because Open does nothing while the old list still exists.
    Wait(3);
    ASSERT_FALSE(m_Dropdown->IsListOpen());
    // The drop-down opens for the right button too, unlike the button and the toggle, which react
    // to the left one only.
    m_Dropdown->HandleClick(Pointer(1).Get());
    ASSERT_TRUE(m_Dropdown->IsListOpen());
    // Entry 1 is already ticked, so the click would untick it. The drop-down keeps it ticked and
    // closes, and as the index stays 1 no event is added.
    EntryToggle(1).HandleClick(Pointer().Get());
    EXPECT_TRUE(EntryToggle(1).GetIsTicked());
    EXPECT_EQ(m_Recorder->values, (Strings{"1"}));
    EXPECT_EQ(m_Dropdown->m_ClickShield, nullptr);
}

TEST_F(DropdownTest, HoveringAnEntrySelectsItAndACancelOnItOrOnTheDropdownCloses)
{
    MakeEventSystem();
    Build();
    AddChoices({"A", "B"});
    m_Dropdown->Open();
    DropdownEntry& entry = *(*m_Dropdown->m_Entries)[1];
    entry.HandlePointerEnter(Pointer().Get());
    EXPECT_EQ(m_System->GetSelectedObject(), entry.GetGameObject().Get());
    // Going through the dispatcher, not calling the handler directly, also checks that the entry
    // is found as a receiver of cancel events.
    VornaEngine::UI::EventDispatch::Send<VornaEngine::UI::CancelReceiver>(entry.GetGameObject().Get(), m_System->SharedEventData());
    EXPECT_EQ(m_Dropdown->m_ClickShield, nullptr);
    // The closed list must be gone before the click below, or the click would find it still open
    // and do nothing.
    Wait(3);
    VornaEngine::UI::EventDispatch::Send<VornaEngine::UI::ClickReceiver>(DropdownObject(), Pointer().Get());
    ASSERT_TRUE(m_Dropdown->IsListOpen());
    VornaEngine::UI::EventDispatch::Send<VornaEngine::UI::CancelReceiver>(DropdownObject(), m_System->SharedEventData());
    EXPECT_EQ(m_Dropdown->m_ClickShield, nullptr);
}

TEST_F(DropdownTest, RefusedTemplatesLogTheirErrorAtEveryOpen)
{
    struct Row
    {
        const char* name;
        // Runs after Build and AddChoices and breaks one thing in an otherwise working drop-down,
        // so the expected error has a single cause.
        std::function<void(DropdownTest&)> spoil;
        const char* error;
    };
    const Row rows[] = {
        {"no template", [](DropdownTest& t) { t.m_Dropdown->SetListTemplate(nullptr); }, Texts::kDropdownNoTemplate},
        {"the toggle on the template itself",
         [](DropdownTest& t) {
             // Destroyed immediately, so that the search for a toggle cannot still find this one
             // in the same frame. The label goes with its entry, which is why the entry label is
             // cleared below.
             VornaEngine::Object::DestroyImmediateDefault(t.m_Entry->GetGameObject().Get());
             t.m_Template->GetGameObject()->AddComponentOfType<Toggle>();
             t.m_Dropdown->SetEntryLabel(nullptr);
         },
         Texts::kDropdownNoEntry},
        {"an entry outside a rect",
         [](DropdownTest& t) {
             Managed::Ref<VornaEngine::GameObject> plain = t.MakeObject("plain", t.m_Template->GetGameObject().Get());
             // The entry's parent now has a plain transform, so there is no rect that could serve
             // as the list's content.
             t.m_Entry->GetTransform()->SetParent(plain->GetTransform().Get(), false);
         },
         Texts::kDropdownNoContent},
        {"a label outside the entry", [](DropdownTest& t) { t.m_Dropdown->SetEntryLabel(t.m_Caption.Get()); }, Texts::kDropdownLabelOutside},
        {"an icon outside the entry",
         [](DropdownTest& t) { t.m_Dropdown->SetEntryIcon(t.MakeWith<VornaEngine::UI::Image>("icon", t.DropdownObject()).Get()); },
         Texts::kDropdownIconOutside},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Build();
        AddChoices({"A"});
        row.spoil(*this);
        // The log starts after the setup, so it counts only what the two calls of Open report.
        UIFrameworkLog log;
        m_Dropdown->Open();
        m_Dropdown->Open();
        // Two messages for two calls: a refusal is not remembered, and each Open examines the
        // template again.
        EXPECT_EQ(log.Count(row.error), 2);
        EXPECT_FALSE(m_Dropdown->IsListOpen());
        // The first row leaves the drop-down without a template, so there is nothing to check in
        // that case. In the others the refused template must end up inactive and not stay visible.
        if (m_Dropdown->GetListTemplate() != nullptr)
            EXPECT_FALSE(m_Template->GetGameObject()->GetActiveSelf());
        // Takes the caption, the template and the rest of the children along at once, so the next
        // row builds on a canvas without leftovers.
        VornaEngine::Object::DestroyImmediateDefault(DropdownObject());
    }
}

TEST_F(DropdownTest, ADropdownThatIsNotOperatingDropsItsListAtOnceAndOpensAgainLater)
{
    Build();
    AddChoices({"A", "B"});
    m_Dropdown->Open();
    ASSERT_TRUE(m_Dropdown->IsListOpen());
    // Switched off, the drop-down cannot run a fade, so Close has to destroy the list itself. No
    // frame passes before the checks, unlike in the paused test, where the list outlives Close.
    m_Dropdown->SetEnabled(false);
    m_Dropdown->Close();
    EXPECT_FALSE(m_Dropdown->IsListOpen());
    EXPECT_EQ(m_Dropdown->m_Entries->GetCount(), 0);
    m_Dropdown->SetEnabled(true);
    // Opening again shows that the immediate close left no state behind that would make Open
    // believe a list still exists.
    m_Dropdown->Open();
    EXPECT_TRUE(m_Dropdown->IsListOpen());
}

TEST_F(DropdownTest, EnsureComponentFindsTheComponentOrAddsOneOnce)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("holder", Canvas());
    Managed::Ref<VornaEngine::CanvasGroup> first = Dropdown::EnsureComponent<VornaEngine::CanvasGroup>(object.Get());
    // Tests the engine object, not just the reference, as a managed reference can be set while its
    // engine object is gone.
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(first.Get()));
    EXPECT_EQ(Dropdown::EnsureComponent<VornaEngine::CanvasGroup>(object.Get()).Get(), first.Get());
    // The second call returned the same component, and the count shows that it added no other
    // beside it.
    EXPECT_EQ(object->GetComponentsArray<VornaEngine::CanvasGroup>()->GetLength(), 1);
    EXPECT_THROW(Dropdown::EnsureComponent<VornaEngine::CanvasGroup>(nullptr), Managed::Thrown<System::NullReferenceException>);
}
