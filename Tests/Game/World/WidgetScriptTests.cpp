// The scene scripts over toolkit widgets: the texture scroller, the chat console on an input
// field and a text list, and the option toggle binder with the storage guard it calls.
#include <iterator>
#include <string>

#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/UI/DiskSpaceWarning.h"
#include "Game/UI/ToggleIcon.h"
#include "Game/World/Interface/ChatConsole.h"
#include "Game/World/Interface/OptionToggleBinder.h"
#include "Game/World/Interface/UITextureScroller.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/DiskSpace.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/World/TouchTestSupport.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UITextList.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UITexture.h"

namespace
{
Managed::Ref<System::String> Text(const char* utf8)
{
    return System::String::New(utf8);
}

std::string Utf8(const Managed::Ref<System::String>& text)
{
    return System::String::ToUTF8(text.Get());
}

using TextureScrollerTest = WorldTest;

TEST_F(TextureScrollerTest, StartsWhereTheTiltPointsThenScrollsDiagonallyKeepingTheSize)
{
    // The touch screen stays installed until RemoveTouchScreen at the end of the case; the
    // scripted acceleration is set while it is in place.
    InstallTouchScreen();
    struct Case
    {
        float ax, ay, az;
        float x, y;
    };
    // (3, 4, 0) normalizes to (0.6, 0.8, 0); a tilt shorter than 0.00001 counts as none.
    const Case cases[] = {{3.0f, 4.0f, 0.0f, 0.6f / 2.5f, 0.8f / 3.5f}, {0.000004f, 0.000004f, 0.0f, 0.0f, 0.0f}};
    // The first tilt has length 5, giving 0.6 / 2.5 = 0.24 and 0.8 / 3.5 = about 0.229. The second
    // has length of about 0.0000057, under the limit, so its corner is (0, 0). Each round uses a
    // new backdrop, so no scroll offset carries over.
    for (const Case& c : cases)
    {
        SetScriptedAcceleration(c.ax, c.ay, c.az);
        VornaEngine::GameObject& backdrop = MakeObject("Backdrop");
        UITexture& texture = *backdrop.AddComponentOfType<UITexture>();
        // The corner 0.3 matches neither expected result, which proves that Start replaces the
        // position, while the unequal width and height prove that it keeps the size.
        texture.SetUVRect(VornaEngine::Rect{0.3f, 0.3f, 0.5f, 0.25f});
        UITextureScroller& scroller = *backdrop.AddComponentOfType<UITextureScroller>();
        scroller.Start();
        VornaEngine::Rect rect = texture.GetUVRect();
        EXPECT_FLOAT_EQ(c.x, rect.x);
        EXPECT_FLOAT_EQ(c.y, rect.y);
        EXPECT_FLOAT_EQ(0.5f, rect.width);
        EXPECT_FLOAT_EQ(0.25f, rect.height);
        // The frames start from the offset, not from the tilted corner.
        scroller.Update();
        // Two updates give -0.001, so each moves both axes by -0.0005. Had they gone on from the
        // tilted corner, X would be near 0.239 in the first case.
        scroller.Update();
        rect = texture.GetUVRect();
        EXPECT_FLOAT_EQ(-0.001f, rect.x);
        EXPECT_FLOAT_EQ(-0.001f, rect.y);
        EXPECT_FLOAT_EQ(0.5f, rect.width);
        EXPECT_FLOAT_EQ(0.25f, rect.height);
    }
    RemoveTouchScreen();
}

TEST_F(TextureScrollerTest, ScrollsOnceAFrameThroughThePlayerLoopAndNeedsItsTexture)
{
    VornaEngine::GameObject& backdrop = MakeObject("Backdrop");
    UITexture& texture = *backdrop.AddComponentOfType<UITexture>();
    backdrop.AddComponentOfType<UITextureScroller>();
    // Start and Update are not called by hand here; the player loop has to run them. Four frames
    // at -0.0005 give -0.002.
    RunFrames(4);
    EXPECT_FLOAT_EQ(-0.002f, texture.GetUVRect().x);
    EXPECT_FLOAT_EQ(-0.002f, texture.GetUVRect().y);
    EXPECT_FLOAT_EQ(1.0f, texture.GetUVRect().width);

    UITextureScroller& bare = *MakeObject("NoTexture").AddComponentOfType<UITextureScroller>();
    // A scroller without a UITexture beside it fails already in Start, with the managed
    // null-reference error.
    EXPECT_THROW(bare.Start(), Managed::Thrown<System::NullReferenceException>);
}

class ChatConsoleTest : public WorldTest
{
protected:
    // An input field with its label, and a text list with its own; the list's object name is the
    // case's own and the run's own (a repeated run must not find the last run's lines), since
    // lists keep their paragraphs by name for the whole program.
    ChatConsole& MakeConsole(const char* listName, bool withList, bool fillOnStart)
    {
        // The counter is static because the test framework builds a new fixture object for each
        // case; a member would begin at zero every time and repeat names. The first list made
        // becomes, for example, "ChatListFilled_1".
        static int s_Run = 0;
        const std::string uniqueName = std::string(listName) + "_" + std::to_string(++s_Run);
        VornaEngine::GameObject& field = MakeObject("ChatInput");
        m_Input = field.AddComponentOfType<UIInput>().Get();
        m_Input->label = MakeObject("ChatInputLabel").AddComponentOfType<UILabel>();
        // Three lines to begin with, so that Start's cut to one line can be seen.
        m_Input->label->SetMaxLineCount(3);
        // The console sits on the same object as the input field and its input is not set here, so
        // Start has to find the field itself.
        ChatConsole& console = *field.AddComponentOfType<ChatConsole>();
        console.fillOnStart = fillOnStart;
        // Without a list, m_List keeps whatever an earlier call in the same case left there, and
        // the list name goes unused.
        if (withList)
        {
            VornaEngine::GameObject& list = MakeObject(uniqueName.c_str());
            m_List = list.AddComponentOfType<UITextList>().Get();
            m_List->textLabel = list.AddComponentOfType<UILabel>();
            console.textList = m_List;
        }
        return console;
    }
    // Needs a console made with a list and an index below the paragraph count; callers check the
    // count first.
    std::string Paragraph(int32_t index) { return Utf8((*m_List->GetParagraphs())[index]->text); }

    // Plain pointers to the components of the latest MakeConsole call. The objects that carry them
    // live until teardown, so the pointers hold for the whole case.
    UIInput* m_Input = nullptr;
    UITextList* m_List = nullptr;
};

TEST_F(ChatConsoleTest, StartKeepsTheInputToOneLineAndFillsThirtyAlternatingSampleLines)
{
    ChatConsole& console = MakeConsole("ChatListFilled", true, true);
    console.Start();
    EXPECT_EQ(m_Input, console.input.Get());
    EXPECT_EQ(1, m_Input->label->GetMaxLineCount());
    // This is an assertion that ends the case, because the lines below index up to 29 and a
    // shorter list must not be read past its end.
    ASSERT_EQ(30, m_List->GetParagraphs()->size);
    EXPECT_EQ("[FFFFFF]Sample chat line 0[-]", Paragraph(0));
    EXPECT_EQ("[B0B0B0]Sample chat line 1[-]", Paragraph(1));
    EXPECT_EQ("[B0B0B0]Sample chat line 29[-]", Paragraph(29));
}

TEST_F(ChatConsoleTest, StartWithoutFillingOrWithoutAListAddsNothing)
{
    ChatConsole& unfilled = MakeConsole("ChatListUnfilled", true, false);
    unfilled.Start();
    EXPECT_EQ(1, m_Input->label->GetMaxLineCount());
    EXPECT_EQ(0, m_List->GetParagraphs()->size);

    // Filling is asked for but there is no list to fill: Start must get through without an error
    // and still limit the field to one line.
    ChatConsole& listless = MakeConsole("", false, true);
    listless.Start();
    EXPECT_EQ(1, m_Input->label->GetMaxLineCount());
}

TEST_F(ChatConsoleTest, ASubmittedTextGoesToTheListWithoutMarkupAndTheFieldIsClearedAndLeft)
{
    ChatConsole& console = MakeConsole("ChatListSubmit", true, false);
    console.Start();
    // Wired as a scene wires it: the field's submit callback names the console's method.
    Managed::Ref<EventDelegate> submit = Managed::New<EventDelegate>();
    // The callback is bound by the method's name as text, so renaming OnSubmit on the console
    // breaks this wiring without any compile error.
    submit->ConstructWithTarget(&console, Text("OnSubmit").Get());
    EventDelegate::AddEntry(m_Input->onSubmit.Get(), submit.Get());

    m_Input->SetValue(Text("[FF0000]hello[-] there").Get());
    // The field is selected first, otherwise the later check that it lost the selection would pass
    // without the console doing anything.
    UICamera::SetSelectedObject(m_Input->GetGameObject().Get());
    ASSERT_TRUE(m_Input->GetIsSelected());
    // Control goes from DoSubmit through the onSubmit list to the console, which strips the
    // markup, adds the paragraph, empties the field and drops the selection.
    m_Input->DoSubmit();
    ASSERT_EQ(1, m_List->GetParagraphs()->size);
    EXPECT_EQ("hello there", Paragraph(0));
    EXPECT_EQ("", Utf8(m_Input->GetValue()));
    EXPECT_FALSE(m_Input->GetIsSelected());

    // Nothing but markup: nothing is added and the field keeps its text.
    m_Input->SetValue(Text("[00FF00][-]").Get());
    m_Input->DoSubmit();
    // The count is still the one paragraph from the first submit, since the text is empty once its
    // markup is stripped.
    EXPECT_EQ(1, m_List->GetParagraphs()->size);
    EXPECT_EQ("[00FF00][-]", Utf8(m_Input->GetValue()));
}

TEST_F(ChatConsoleTest, WithoutAListASubmitLeavesTheFieldAlone)
{
    ChatConsole& console = MakeConsole("", false, false);
    console.Start();
    m_Input->SetValue(Text("kept").Get());
    // Called directly, as no callback is wired in this case. The field is emptied only when a list
    // took the text, so nothing typed is lost.
    console.OnSubmit();
    EXPECT_EQ("kept", Utf8(m_Input->GetValue()));
}

// An option switch as the settings screen carries it: the toggle, the switch's icon (the second
// behaviour), the binder, the storage guard and a collider, and three parts on objects of their own.
class OptionToggleBinderTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // Preferences outlast a case, so they are wiped both here and in teardown; cases that
        // expect an absent key depend on it.
        CloudPrefs::DeleteAll();
        // The binder reloads the options into this instance when a toggle changes, so it has to
        // exist before any case calls OnToggleChanged.
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
        VornaEngine::GameObject& option = MakeObject("OptionSwitch");
        m_Toggle = option.AddComponentOfType<UIToggle>().Get();
        // The order of these calls matters: the icon must stay the second behaviour on the object,
        // since that is the one Refresh switches together with the toggle.
        m_Icon = option.AddComponentOfType<ToggleIcon>().Get();
        m_Binder = option.AddComponentOfType<OptionToggleBinder>().Get();
        m_Guard = option.AddComponentOfType<DiskSpaceWarning>().Get();
        m_Collider = option.AddComponentOfType<VornaEngine::BoxCollider>().Get();
        VornaEngine::Behaviour** parts[] = {&m_OnPart, &m_OffPart, &m_ExtraPart, &m_GuardHiddenA, &m_GuardHiddenB, &m_GuardHiddenC,
                                            &m_GuardLook};
        // Every part is a ToggleIcon on its own object, used for nothing but its enabled flag.
        // Writing through the pointers fills the members in one loop.
        for (VornaEngine::Behaviour** part : parts)
            *part = MakeObject("Part").AddComponentOfType<ToggleIcon>().Get();
        // Only the parts are wired here. PrefKey, UnlockKey and Toggle are left to the cases,
        // because their being unset is part of what is tested.
        m_Binder->OnPart = m_OnPart;
        m_Binder->OffPart = m_OffPart;
        m_Binder->ExtraPart = m_ExtraPart;
        m_Guard->hiddenA = m_GuardHiddenA;
        m_Guard->hiddenB = m_GuardHiddenB;
        m_Guard->hiddenC = m_GuardHiddenC;
        m_Guard->unavailableLook = m_GuardLook;
        // The look for an unavailable option starts hidden, so finding it shown later means that
        // the guard turned it on.
        m_GuardLook->SetEnabled(false);
    }
    void TearDown() override
    {
        // The device generation and the disk reader are program-wide overrides, so they are put
        // back before another case can run with them. The singleton is let go before the base
        // teardown collects garbage.
        SetDeviceGenerationForTests(-1);
        SetDiskStatReaderForTests(nullptr);
        GameDataManager::s_Instance = nullptr;
        CloudPrefs::DeleteAll();
        WorldTest::TearDown();
    }
    void SetAllParts(bool enabled)
    {
        for (VornaEngine::Behaviour* part : {m_OnPart, m_OffPart, m_ExtraPart})
            part->SetEnabled(enabled);
    }
    // The fallback -1 tells an absent preference from a stored 0, a difference several cases turn
    // on.
    static int32_t Pref(const char* key) { return VornaEngine::PlayerPrefs::GetInt(Text(key).Get(), -1); }
    static bool HasPref(const char* key) { return VornaEngine::PlayerPrefs::HasKey(Text(key).Get()); }

    UIToggle* m_Toggle = nullptr;
    ToggleIcon* m_Icon = nullptr;
    OptionToggleBinder* m_Binder = nullptr;
    DiskSpaceWarning* m_Guard = nullptr;
    VornaEngine::BoxCollider* m_Collider = nullptr;
    VornaEngine::Behaviour* m_OnPart = nullptr;
    VornaEngine::Behaviour* m_OffPart = nullptr;
    VornaEngine::Behaviour* m_ExtraPart = nullptr;
    VornaEngine::Behaviour* m_GuardHiddenA = nullptr;
    VornaEngine::Behaviour* m_GuardHiddenB = nullptr;
    VornaEngine::Behaviour* m_GuardHiddenC = nullptr;
    VornaEngine::Behaviour* m_GuardLook = nullptr;
};

TEST_F(OptionToggleBinderTest, TheUnlockKeyComesFirstAmongTheFields)
{
    const Managed::Class& klass = OptionToggleBinder::StaticClass();
    const char* const order[] = {"UnlockKey", "PrefKey", "Toggle", "OnPart", "OffPart", "ExtraPart"};
    // The sizes are compared first, as an assertion: the loop indexes both arrays, and an extra
    // field must fail even if the first six are in order.
    ASSERT_EQ(std::size(order), klass.GetFields().size());
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_STREQ(order[i], klass.GetFields()[i]->GetName()) << i;
}

TEST_F(OptionToggleBinderTest, AChangeStoresTheValueReloadsTheOptionsAndShowsTheMatchingPart)
{
    const char* key = GameNames::Progress::kOption2;
    m_Binder->PrefKey = Text(key);
    m_Binder->Toggle = m_Toggle;
    // On, off and on again, so that both directions of the change are covered and the stored value
    // is overwritten each time.
    for (const bool on : {true, false, true})
    {
        // Everything is switched on before each round, so a part found off was turned off by this
        // call and not by the one before.
        SetAllParts(true);
        m_Toggle->SetValue(on);
        m_Binder->OnToggleChanged();
        EXPECT_EQ(on ? 1 : 0, Pref(key)) << on;
        // The flag is set nowhere in the case, so a match shows that the binder stored the value
        // before it had the options read again.
        EXPECT_EQ(on, GameDataManager::s_Instance->option2Enabled) << "the options are read again";
        EXPECT_EQ(on, m_OnPart->GetEnabled()) << on;
        EXPECT_EQ(!on, m_OffPart->GetEnabled()) << on;
        EXPECT_FALSE(m_ExtraPart->GetEnabled()) << on;
    }
    m_Binder->Toggle = nullptr;
    // OnToggleChanged does not look for the toggle on its own object; unlike Refresh, it needs the
    // field to be set.
    EXPECT_THROW(m_Binder->OnToggleChanged(), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(OptionToggleBinderTest, TheTogglesChangeCallbackRunsTheBinder)
{
    const char* key = GameNames::Progress::kOption1;
    m_Binder->PrefKey = Text(key);
    m_Binder->Toggle = m_Toggle;
    Managed::Ref<EventDelegate> change = Managed::New<EventDelegate>();
    change->ConstructWithTarget(m_Binder, Text("OnToggleChanged").Get());
    EventDelegate::AddEntry(m_Toggle->onChange.Get(), change.Get());
    // The first frame makes the toggle fire its callback with its starting value, off. The result
    // is a stored 0 and not the -1 of an absent key.
    RunFrames(1);
    EXPECT_EQ(0, Pref(key)) << "the toggle announces its starting value";
    // No frame runs between this and the checks, so SetValue must call the binder at once.
    m_Toggle->SetValue(true);
    EXPECT_EQ(1, Pref(key));
    EXPECT_TRUE(GameDataManager::s_Instance->option1Enabled);
    EXPECT_TRUE(m_OnPart->GetEnabled());
    EXPECT_FALSE(m_OffPart->GetEnabled());
}

TEST_F(OptionToggleBinderTest, TheStorageGuardedOptionIsStoredOnlyOnceItsPreferenceExists)
{
    const char* key = GameNames::SceneWidgets::kStorageGuardedOption;
    m_Binder->PrefKey = Text(key);
    m_Binder->Toggle = m_Toggle;
    m_Toggle->SetValue(true);
    // The toggle is on but the key is absent, so nothing is written; only the parts change.
    m_Binder->OnToggleChanged();
    EXPECT_FALSE(HasPref(key));
    EXPECT_TRUE(m_OnPart->GetEnabled()) << "the parts follow the toggle all the same";
    // Storing 0 makes the key exist. The same call with the same toggle value now goes through and
    // turns the 0 into 1.
    VornaEngine::PlayerPrefs::SetIntChecked(Text(key).Get(), 0);
    m_Binder->OnToggleChanged();
    EXPECT_EQ(1, Pref(key));
}

TEST_F(OptionToggleBinderTest, RefreshLocksTheToggleOnlyWhileASetUnlockKeyIsMissing)
{
    const char* key = GameNames::Progress::kOption1;
    const char* unlock = GameNames::Progress::kDebugControlOptions;
    struct Case
    {
        const char* unlockKey;
        int32_t unlockValue;  // -1: never stored
        int32_t pref;         // -1: never stored
        bool locked;
        bool value;
    };
    // The lock opens only at exactly 1: an unlock value that is absent, 0 or 2 keeps it shut, and
    // a null key never locks. The toggle's value follows the preference alone, where again only 1
    // means on, so a stored 2 reads as off and a locked toggle can still show on.
    const Case cases[] = {
        {"", -1, 1, false, true},      {nullptr, -1, -1, false, false}, {unlock, -1, 1, true, true},
        {unlock, 0, 0, true, false},   {unlock, 2, 1, true, true},      {unlock, 1, 1, false, true},
        {unlock, 1, 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.unlockKey != nullptr ? c.unlockKey : "null") << " " << c.unlockValue << " " << c.pref);
        CloudPrefs::DeleteAll();
        // The unlock value is written through CloudPrefs and the option through PlayerPrefs. A
        // value of -1 skips the write, leaving the key absent after the wipe above.
        if (c.unlockValue >= 0)
            CloudPrefs::SetInt(Text(unlock).Get(), c.unlockValue);
        if (c.pref >= 0)
            VornaEngine::PlayerPrefs::SetIntChecked(Text(key).Get(), c.pref);
        m_Binder->UnlockKey = c.unlockKey != nullptr ? Text(c.unlockKey) : nullptr;
        m_Binder->PrefKey = Text(key);
        // Cleared in each round so that Refresh has to find the toggle on its own object.
        m_Binder->Toggle = nullptr;
        SetAllParts(true);
        m_ExtraPart->SetEnabled(false);
        // The toggle, the icon and the toggle's value all start as the opposite of what is
        // expected, so a Refresh that did nothing would fail in every row.
        m_Toggle->SetEnabled(c.locked);
        m_Icon->SetEnabled(c.locked);
        m_Toggle->SetValue(!c.value);

        m_Binder->Refresh();
        EXPECT_EQ(m_Toggle, m_Binder->Toggle.Get());
        EXPECT_EQ(!c.locked, m_Toggle->GetEnabled());
        EXPECT_EQ(!c.locked, m_Icon->GetEnabled()) << "the second behaviour follows the toggle";
        EXPECT_EQ(c.value, m_Toggle->GetValue());
        // Unlocked, the parts are left as they were; locked, only the extra part shows.
        EXPECT_EQ(!c.locked, m_OnPart->GetEnabled());
        EXPECT_EQ(!c.locked, m_OffPart->GetEnabled());
        EXPECT_EQ(c.locked, m_ExtraPart->GetEnabled());
        EXPECT_TRUE(m_Binder->GetEnabled()) << "the binder itself is not the switched behaviour";
    }
}

TEST_F(OptionToggleBinderTest, RefreshOfTheGuardedOptionLetsTheGuardGreyItOutOnWeakOrFullDevices)
{
    const char* key = GameNames::SceneWidgets::kStorageGuardedOption;
    m_Binder->PrefKey = Text(key);
    struct Case
    {
        int32_t generation;
        int32_t freeMegabytes;
        bool stored;  // a value 1 stored before
        bool greyed;
        int32_t prefAfter;  // -1: still absent
    };
    // Generation is no simple ranking: 13 stays usable with 250 MiB, while 14 is greyed with 5000.
    // With nothing stored, generation 16 gets a 0 written, but 10001 with enough space is left
    // without a value. Too little space greys the option on 10001 as well.
    const Case cases[] = {
        {16, 5000, false, false, 0},   // starts off, the switch stays usable
        {16, 5000, true, false, 1},    // an existing value is kept
        {13, 250, false, false, 0},
        {16, 200, true, true, 0},      // too little space
        {10001, -1, true, true, 0},    // an unreadable volume counts as too little
        {11, 5000, true, true, 0},     // too weak whatever the space
        {14, 5000, false, true, 0},
        {10001, 5000, false, false, -1},  // any other device: nothing
        {10001, 5000, true, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "generation " << c.generation << ", " << c.freeMegabytes << " MiB");
        CloudPrefs::DeleteAll();
        SetDeviceGenerationForTests(c.generation);
        // A volume with that many free megabytes (-1: one that cannot be read).
        const int32_t freeMegabytes = c.freeMegabytes;
        SetDiskStatReaderForTests([freeMegabytes](const std::string&, struct statvfs& volume) {
            // Blocks of 1 MiB make the block count equal the megabytes: 200 blocks are 200 MiB.
            // The count type is unsigned, so -1 is clamped to 0 there and reported through the
            // return value instead, which keeps an unreadable volume apart from a full one.
            volume.f_frsize = 1 << 20;
            volume.f_blocks = volume.f_bavail = fsblkcnt_t(freeMegabytes > 0 ? freeMegabytes : 0);
            return freeMegabytes >= 0;
        });
        if (c.stored)
            VornaEngine::PlayerPrefs::SetIntChecked(Text(key).Get(), 1);
        // The cast gives the braced list a single element type; without it the loop would not
        // compile. The collider is reset separately below.
        for (VornaEngine::Behaviour* behaviour : {static_cast<VornaEngine::Behaviour*>(m_Toggle), m_GuardHiddenA, m_GuardHiddenB, m_GuardHiddenC})
            behaviour->SetEnabled(true);
        m_GuardLook->SetEnabled(false);
        m_Collider->SetEnabled(true);

        // No unlock key is set in this case, so whatever disables the toggle here comes from the
        // guard and not from the lock.
        m_Binder->Refresh();
        EXPECT_EQ(c.prefAfter, Pref(key));
        // In the greyed rows with a stored 1, the guard writes 0 afterwards, yet the toggle still
        // shows on. Reading the preference after the guard would change what the player sees.
        EXPECT_EQ(c.stored, m_Toggle->GetValue()) << "the toggle shows the value read before the guard";
        EXPECT_EQ(!c.greyed, m_Toggle->GetEnabled());
        EXPECT_EQ(!c.greyed, m_Collider->GetEnabled());
        for (VornaEngine::Behaviour* hidden : {m_GuardHiddenA, m_GuardHiddenB, m_GuardHiddenC})
            EXPECT_EQ(!c.greyed, hidden->GetEnabled());
        EXPECT_EQ(c.greyed, m_GuardLook->GetEnabled());
    }
}

TEST_F(OptionToggleBinderTest, OtherOptionsNeverReachTheGuard)
{
    // Generation 11 is greyed whatever the space, so the guard would leave clear traces if it ran
    // for this option.
    SetDeviceGenerationForTests(11);
    m_Binder->PrefKey = Text(GameNames::Progress::kOption3);
    // With a part missing the guard throws as soon as it needs it. The first Refresh passes
    // because it never gets there; the second, with the guarded key, does.
    m_Guard->hiddenA = nullptr;
    m_Binder->Refresh();
    EXPECT_TRUE(m_Toggle->GetEnabled());
    EXPECT_TRUE(m_Collider->GetEnabled());
    m_Binder->PrefKey = Text(GameNames::SceneWidgets::kStorageGuardedOption);
    EXPECT_THROW(m_Binder->Refresh(), Managed::Thrown<System::NullReferenceException>) << "a missing guard part is the null-reference error";
}
} // namespace
