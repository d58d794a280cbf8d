// The popup list's items and value: notification on every non-null set, the re-entry guard and
// current, the legacy delegate and message, data lookups, the font settings and their upgrade
// and validation, the bound caption and the language broadcast; and the saved option over a
// popup list and a progress bar: the derived key, loading on enable, saving on each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"
#include "UIToolkit/Interaction/LanguageSelection.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Interaction/UISavedOption.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIProgressBar.h"

using Managed::Ref;
using System::String;

namespace UIPopupListTests
{
VORNA_DECLARE_ASSEMBLY(UIPopupListTestAssembly)
VORNA_ASSEMBLY(UIPopupListTestAssembly, "UIPopupListTests.dll")

std::vector<std::string>& Seen()
{
    // One log for the whole program, because the static Legacy has no instance to write to. It
    // outlives each test, so the fixture empties it in SetUp.
    static std::vector<std::string> s_Seen;
    return s_Seen;
}

// Logs what the callbacks see; a listener may set the value again inside the notification.
class PopupListener : public VornaEngine::GameBehaviour
{
    // Makes the listener a managed class, which lets callbacks, messages and delegates find its
    // methods by name.
    VORNA_CLASS(PopupListener, VornaEngine::GameBehaviour)
public:
    // Takes no argument and learns the value from UIPopupList::current, so it also checks that
    // current is set while callbacks run. Outside a notification it would log "no current".
    void Changed()
    {
        UIPopupList* popup = UIPopupList::current.Get();
        Seen().push_back("change:" + (popup != nullptr ? String::ToUTF8(popup->GetValue().Get()) : std::string("no current")));
        // With resetTo set, every call sets the value again. Without the list's re-entry guard
        // this would call itself without end.
        if (resetTo != nullptr && popup != nullptr)
            popup->SetValue(resetTo.Get());
    }
    // Reached by the list's default message name: the tests set a receiver but no function name.
    void OnSelectionChange(String* text) { Seen().push_back("message:" + String::ToUTF8(text)); }
    // Static, so the delegate for it is created with a null target.
    static void Legacy(String* text) { Seen().push_back("legacy:" + String::ToUTF8(text)); }
    // Null, the default, leaves the list's value alone.
    Ref<String> resetTo;
};
}

VORNA_CLASS_BEGIN(UIPopupListTests::PopupListener, "UIPopupListTests", "PopupListener", UIPopupListTests::UIPopupListTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Changed);
    // The method names must match the strings used in the tests and by the list; a method that is
    // not registered here cannot be found by name.
    VORNA_METHOD(OnSelectionChange);
    VORNA_METHOD(Legacy);
VORNA_CLASS_END

namespace
{
using UIPopupListTests::PopupListener;
using UIPopupListTests::Seen;

// The returned Ref is a temporary that lasts to the end of the full expression, so Str(...).Get()
// may be passed straight to a call, but its pointer should not be kept.
Ref<String> Str(const char* utf8)
{
    return String::New(utf8);
}

class UIPopupListTest : public EventCameraScene
{
protected:
    void SetUp() override
    {
        EventCameraScene::SetUp();
        Seen().clear();
        // Stored preferences do not belong to the scene, so the keys are deleted both here and in
        // TearDown. A value left from an aborted run would be loaded on the first enable and break
        // the checks for "no stored value". A test that uses a new key must add it to both places.
        VornaEngine::PlayerPrefs::DeleteKey(Str("opt_Sound").Get());
        VornaEngine::PlayerPrefs::DeleteKey(Str("opt_Volume").Get());
        VornaEngine::PlayerPrefs::DeleteKey(Str("opt_Music").Get());
        VornaEngine::PlayerPrefs::DeleteKey(Str("opt_Bikes").Get());
    }
    void TearDown() override
    {
        // These are statics of the list, and together they decide GetIsOpen, so a leftover would
        // make a later test see an open list.
        UIPopupList::current = nullptr;
        UIPopupList::listObject = nullptr;
        UIPopupList::fadeOutComplete = 0.0f;
        // Drops the languages imported by the language test; the others count on having none.
        Localization::Clear();
        VornaEngine::PlayerPrefs::DeleteKey(Str("opt_Sound").Get());
        VornaEngine::PlayerPrefs::DeleteKey(Str("opt_Volume").Get());
        VornaEngine::PlayerPrefs::DeleteKey(Str("opt_Music").Get());
        VornaEngine::PlayerPrefs::DeleteKey(Str("opt_Bikes").Get());
        EventCameraScene::TearDown();
    }
    // A popup list with the items "Low", "Mid", "High" on an inactive object named as asked, so
    // that components added later run their enable on activation.
    Ref<UIPopupList> MakePopup(const char* name = "popup", bool listen = true)
    {
        Ref<VornaEngine::GameObject> object = MakeObject(name);
        Ref<UIPopupList> popup = object->AddComponentOfType<UIPopupList>();
        for (const char* item : {"Low", "Mid", "High"})
            popup->AddItem(Str(item).Get());
        // Without a listener onChange stays empty, which the list treats differently: it then
        // sends the legacy message. Each listening popup replaces m_Listener, so the field names
        // the latest one only.
        if (listen)
        {
            m_Listener = MakeObject("listener")->AddComponentOfType<PopupListener>();
            Ref<EventDelegate> entry = Managed::New<EventDelegate>();
            // Bound by object and method name, the way a serialized callback would be.
            entry->ConstructWithTarget(m_Listener.Get(), Str("Changed").Get());
            EventDelegate::AddEntry(popup->onChange.Get(), entry.Get());
        }
        return popup;
    }
    Ref<UIFont> MakeFont(int32_t size)
    {
        Ref<UIFont> font = MakeObject("font")->AddComponentOfType<UIFont>();
        font->fontData->glyphSize = size;
        // The second argument asks for the glyph to be created when missing, so a new font gets
        // one usable glyph.
        BitmapGlyph* glyph = font->fontData->FindGlyph('a', true);
        glyph->advance = 10;
        return font;
    }
    Ref<PopupListener> m_Listener;
};

TEST_F(UIPopupListTest, EveryNonNullSetNotifiesWithCurrentNamingTheList)
{
    Ref<UIPopupList> popup = MakePopup();
    popup->SetValue(Str("Mid").Get());
    // The same value again still counts as a set and notifies a second time; the null after it
    // does not.
    popup->SetValue(Str("Mid").Get());
    popup->SetValue(nullptr);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"change:Mid", "change:Mid"}));
    EXPECT_EQ(nullptr, popup->GetValue().Get()) << "null is stored without a notification";
    EXPECT_FALSE(UIPopupList::current) << "current is restored";
}

TEST_F(UIPopupListTest, AValueSetInsideTheNotificationIsStoredButNotNotified)
{
    Ref<UIPopupList> popup = MakePopup();
    m_Listener->resetTo = Str("High");
    // Low is stored and notified, the listener logs it and sets High from inside the callback.
    // High replaces the value without a second log line.
    popup->SetValue(Str("Low").Get());
    EXPECT_EQ(Seen(), (std::vector<std::string>{"change:Low"}));
    EXPECT_EQ("High", String::ToUTF8(popup->GetValue().Get()));
}

TEST_F(UIPopupListTest, TheLegacyDelegateRunsFirstAndTheMessageOnlyWithoutCallbacks)
{
    for (const bool withCallbacks : {true, false})
    {
        // The log still holds the lines of the first pass.
        Seen().clear();
        Ref<UIPopupList> popup = MakePopup("popup", withCallbacks);
        Ref<PopupListener> receiver = MakeObject("receiver")->AddComponentOfType<PopupListener>();
        // Set in both passes, so the missing message in the first one is due to the callbacks and
        // not to a missing receiver.
        popup->legacyReceiver = receiver->GetGameObject();
        popup->legacyChangeHandler = Managed::Cast<UIPopupList::LegacyChangeHandler>(System::MulticastDelegate::Create(
            UIPopupList::LegacyChangeHandler::StaticClass(), nullptr, *PopupListener::StaticClass().FindMethod("Legacy")).Get());
        popup->SetValue(Str("High").Get());
        if (withCallbacks)
            EXPECT_EQ(Seen(), (std::vector<std::string>{"legacy:High", "change:High"}));
        else
            EXPECT_EQ(Seen(), (std::vector<std::string>{"legacy:High", "message:High"}));
    }
}

TEST_F(UIPopupListTest, DataFollowsTheFirstMatchingItemAndRemovalKeepsTheListsParallel)
{
    Ref<UIPopupList> popup = MakePopup("popup", false);
    Ref<String> tag = Str("tag");
    // The items are now Low, Mid, High, Mid, and only the last has data.
    popup->AddItemWithData(Str("Mid").Get(), tag.Get());
    popup->SetValue(Str("Mid").Get());
    EXPECT_EQ(nullptr, popup->GetData().Get()) << "the first Mid has no data";
    // Removes the first match only, together with its data. Low, High, Mid remain, and the value
    // Mid now leads to the tag.
    popup->RemoveItem(Str("Mid").Get());
    EXPECT_EQ(tag.Get(), popup->GetData().Get());
    popup->SetValue(Str("Missing").Get());
    EXPECT_EQ(nullptr, popup->GetData().Get());
    // The tag comes from another Str call, so the data is matched by its text. Two entries remain,
    // Low and High, in both lists.
    popup->RemoveItemByData(Str("tag").Get());
    EXPECT_EQ(2, popup->items->size);
    EXPECT_EQ(2, popup->itemData->size);
    // Removing an unknown item leaves both lists as they are.
    popup->RemoveItem(Str("Missing").Get());
    EXPECT_EQ(2, popup->items->size);
    popup->Clear();
    EXPECT_EQ(0, popup->items->size);
    EXPECT_EQ(0, popup->itemData->size);
}

TEST_F(UIPopupListTest, FontSettingsUpgradeTheLegacyScaleAndKeepOneKind)
{
    Ref<UIPopupList> popup = MakePopup("popup", false);
    Ref<UIFont> font = MakeFont(20);
    popup->legacyFont = font;
    // The old scale is relative to the font's glyph size: 20 * 0.5 gives the font size 10.
    // OnEnable moves the font over and sets the old scale to 0, which marks it as converted.
    popup->legacyTextScale = 0.5f;
    popup->OnEnable();
    EXPECT_EQ(font.Get(), popup->bitmapFont.Get());
    EXPECT_EQ(nullptr, popup->legacyFont.Get());
    EXPECT_EQ(10, popup->fontSize);
    EXPECT_EQ(0.0f, popup->legacyTextScale);
    EXPECT_TRUE(popup->GetIsValid());
    // For a bitmap font the active size is the glyph size, 20, and the scale makes up the
    // difference: 10 / 20 = 0.5.
    EXPECT_EQ(20, popup->GetActiveFontSize());
    EXPECT_FLOAT_EQ(0.5f, popup->GetActiveFontScale());
    EXPECT_EQ(font.Get(), popup->GetFont().Get());
    // Validation must keep the bitmap font it finds and not switch to a dynamic one.
    popup->OnValidate();
    EXPECT_EQ(font.Get(), popup->bitmapFont.Get());
    EXPECT_FALSE(popup->useDynamicFont);
    popup->SetFont(nullptr);
    EXPECT_EQ(font.Get(), popup->bitmapFont.Get()) << "null changes nothing";
}

TEST_F(UIPopupListTest, ALegacyLabelBecomesACaptionCallbackAndTheLanguageBroadcastRenotifies)
{
    Ref<UIPopupList> popup = MakePopup();
    Ref<UILabel> caption = MakeObject("caption")->AddComponentOfType<UILabel>();
    popup->legacyLabel = caption;
    // Start turns the label into an onChange callback next to the listener's and clears the field.
    popup->Start();
    EXPECT_EQ(nullptr, popup->legacyLabel.Get());
    popup->SetValue(Str("High").Get());
    EXPECT_EQ("High", String::ToUTF8(caption->GetText().Get()));
    // The set above was logged too; from here only the broadcast may add lines.
    Seen().clear();
    popup->OnLanguageChanged();
    EXPECT_TRUE(Seen().empty()) << "items that are not keys do not re-notify";
    // Now the items are keys whose text depends on the language, so the unchanged value is
    // notified again to refresh whatever shows it.
    popup->localizeItems = true;
    popup->OnLanguageChanged();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"change:High"}));
}

TEST_F(UIPopupListTest, TheOpenStateNeedsACurrentListAndAListObjectOrAFade)
{
    EXPECT_FALSE(UIPopupList::GetIsOpen());
    UIPopupList::listObject = MakeObject("list");
    EXPECT_FALSE(UIPopupList::GetIsOpen()) << "no current list";
    UIPopupList::current = MakePopup("popup", false);
    EXPECT_TRUE(UIPopupList::GetIsOpen());
    // With the list object gone, only the fade's end time, compared with the clock, can keep the
    // list open.
    UIPopupList::listObject = nullptr;
    UIPopupList::fadeOutComplete = m_Clock + 1.0f;
    EXPECT_TRUE(UIPopupList::GetIsOpen()) << "still fading";
    UIPopupList::fadeOutComplete = m_Clock - 1.0f;
    EXPECT_FALSE(UIPopupList::GetIsOpen());
}

TEST_F(UIPopupListTest, ASavedOptionRestoresAndStoresThePopupsSelection)
{
    // The object's name matters: the saved option builds its key from it, "opt_" + "Sound".
    Ref<UIPopupList> popup = MakePopup("Sound");
    Ref<UISavedOption> option = popup->GetGameObject()->AddComponentOfType<UISavedOption>();
    option->Awake();
    EXPECT_EQ("opt_Sound", String::ToUTF8(option->GetKey().Get()));
    // Chosen before the option is enabled, so nothing is stored yet and the load has to leave it
    // alone.
    popup->SetValue(Str("Mid").Get());
    option->OnEnable();
    EXPECT_EQ("Mid", String::ToUTF8(popup->GetValue().Get())) << "no stored value keeps the selection";
    // Enabling subscribed the option to the list, so this set is written through at once.
    popup->SetValue(Str("High").Get());
    EXPECT_EQ("High", String::ToUTF8(VornaEngine::PlayerPrefs::GetStringOrEmpty(Str("opt_Sound").Get()).Get()));
    option->OnDisable();
    // Changes the list only. The stored High differs from the list's Low, which shows that the
    // option has stopped listening.
    popup->SetValue(Str("Low").Get());
    EXPECT_EQ("High", String::ToUTF8(VornaEngine::PlayerPrefs::GetStringOrEmpty(Str("opt_Sound").Get()).Get())) << "unsubscribed";

    // A second option on an object of the same name shares the key and loads it.
    Ref<UIPopupList> again = MakePopup("Sound", false);
    Ref<UISavedOption> second = again->GetGameObject()->AddComponentOfType<UISavedOption>();
    second->Awake();
    second->OnEnable();
    EXPECT_EQ("High", String::ToUTF8(again->GetValue().Get()));
    // A key name of its own wins over the derived one, even when set after Awake.
    second->keyName = Str("custom");
    EXPECT_EQ("custom", String::ToUTF8(second->GetKey().Get()));
}

TEST_F(UIPopupListTest, ASavedOptionKeepsAProgressBarsValue)
{
    Ref<VornaEngine::GameObject> object = MakeObject("Volume");
    Ref<UIProgressBar> bar = object->AddComponentOfType<UIProgressBar>();
    bar->SetValue(0.25f);
    Ref<UISavedOption> option = object->AddComponentOfType<UISavedOption>();
    option->Awake();
    option->OnEnable();
    EXPECT_FLOAT_EQ(0.25f, bar->GetValue()) << "the default is the bar's value";
    bar->SetValue(0.75f);
    // The fallback -1 lies outside the bar's values here, so a missing key cannot pass for a
    // stored one.
    EXPECT_FLOAT_EQ(0.75f, VornaEngine::PlayerPrefs::GetFloat(Str("opt_Volume").Get(), -1.0f));
    option->OnDisable();
    // Set while the option is disabled, so it is not stored, and the next enable brings 0.75 back
    // over it.
    bar->SetValue(0.5f);
    option->OnEnable();
    EXPECT_FLOAT_EQ(0.75f, bar->GetValue()) << "loaded on enable";
}

TEST_F(UIPopupListTest, ASavedOptionKeepsAToggleAndATogglesStartingStateWithoutAStoredOne)
{
    Ref<VornaEngine::GameObject> object = MakeObject("Music");
    Ref<UIToggle> toggle = object->AddComponentOfType<UIToggle>();
    // Before its Start a toggle answers GetValue with startsActive, so the option can be enabled
    // first without changing it.
    toggle->startsActive = true;
    Ref<UISavedOption> option = object->AddComponentOfType<UISavedOption>();
    option->Awake();
    option->OnEnable();
    EXPECT_TRUE(toggle->GetValue()) << "no stored value keeps startsActive";
    toggle->Start();
    toggle->SetValue(false);
    // A toggle is stored as the integer 0 or 1; -1 would mean that no key was written.
    EXPECT_EQ(0, VornaEngine::PlayerPrefs::GetInt(Str("opt_Music").Get(), -1));
    toggle->SetValue(true);
    EXPECT_EQ(1, VornaEngine::PlayerPrefs::GetInt(Str("opt_Music").Get(), -1));
    option->OnDisable();
    toggle->SetValue(false);
    EXPECT_EQ(1, VornaEngine::PlayerPrefs::GetInt(Str("opt_Music").Get(), -1)) << "unsubscribed";
    option->OnEnable();
    EXPECT_TRUE(toggle->GetValue()) << "loaded on enable";
}

TEST_F(UIPopupListTest, ASavedOptionWithoutAControlKeepsTheRadioGroupBelowIt)
{
    Ref<VornaEngine::GameObject> group = MakeObject("Bikes");
    Ref<UIToggle> members[3];
    const char* names[] = {"Red", "Green", "Blue"};
    for (int32_t i = 0; i < 3; ++i)
    {
        members[i] = MakeObject(names[i], group.Get())->AddComponentOfType<UIToggle>();
        // Lets the whole group be off, as both the first and the last check need.
        members[i]->optionCanBeNone = true;
    }
    Ref<UISavedOption> option = group->AddComponentOfType<UISavedOption>();
    option->Awake();
    // Called directly: for a group the state is stored on disable. With no toggle on there is no
    // name to store, and the key is not created.
    option->OnDisable();
    EXPECT_FALSE(VornaEngine::PlayerPrefs::HasKey(Str("opt_Bikes").Get())) << "nothing on, nothing stored";
    // None of the toggles has started, so startsActive alone makes Green count as on, and the name
    // of its object is what gets stored.
    members[1]->startsActive = true;
    option->OnDisable();
    EXPECT_EQ("Green", String::ToUTF8(VornaEngine::PlayerPrefs::GetStringOrEmpty(Str("opt_Bikes").Get()).Get()));

    // Written past the option, so the load below must turn Green off and Blue on.
    VornaEngine::PlayerPrefs::SetStringChecked(Str("opt_Bikes").Get(), Str("Blue").Get());
    option->OnEnable();
    EXPECT_FALSE(members[0]->GetValue());
    EXPECT_FALSE(members[1]->GetValue());
    EXPECT_TRUE(members[2]->GetValue());
    VornaEngine::PlayerPrefs::SetStringChecked(Str("opt_Bikes").Get(), Str("Purple").Get());
    option->OnEnable();
    for (const Ref<UIToggle>& member : members)
        EXPECT_FALSE(member->GetValue()) << "a name that matches no child turns every toggle off";
}

TEST_F(UIPopupListTest, TheLanguageSelectionOffersTheKnownLanguagesAndSwitchesOnAPick)
{
    Ref<UIPopupList> untouched = MakePopup("no languages", false);
    // No language has been imported yet, so Awake has nothing to offer and must not empty the
    // list.
    untouched->GetGameObject()->AddComponentOfType<LanguageSelection>()->Awake();
    EXPECT_EQ(3, untouched->items->size) << "without a language list the items stay";

    // The first row names the languages after the key column; each further row holds one key and
    // its texts in that order.
    const std::string table = "KEY,English,French,German\nHello,Hello,Bonjour,Hallo\n";
    Ref<System::Array> bytes = System::Array::NewOf<uint8_t>(int64_t(table.size()));
    // The import takes a managed byte array, so the text is copied over byte by byte, without a
    // terminating zero.
    for (size_t i = 0; i < table.size(); ++i)
        bytes->At<uint8_t>(int32_t(i)) = uint8_t(table[i]);
    ASSERT_TRUE(Localization::ImportCsv(bytes.Get(), false));
    // Set before Awake, which picks the current language as the list's value.
    Localization::set_language(Str("French").Get());

    Ref<UIPopupList> popup = MakePopup("languages");
    Ref<LanguageSelection> selection = popup->GetGameObject()->AddComponentOfType<LanguageSelection>();
    selection->Awake();
    // The popup began with three items as well, so the count alone proves little; the names below
    // show that they were replaced.
    ASSERT_EQ(3, popup->items->size);
    EXPECT_EQ("English", String::ToUTF8((*popup->items)[0].Get()));
    EXPECT_EQ("French", String::ToUTF8((*popup->items)[1].Get()));
    EXPECT_EQ("German", String::ToUTF8((*popup->items)[2].Get()));
    EXPECT_EQ("French", String::ToUTF8(popup->GetValue().Get()));
    EXPECT_EQ(nullptr, popup->GetData().Get());
    selection->Start();
    // A second Start must do no harm: the pick below still has to switch the language.
    selection->Start();
    popup->SetValue(Str("German").Get());
    EXPECT_EQ("German", String::ToUTF8(Localization::get_language().Get()));
    // Looks a text up as well, to show that the lookup follows the new language and not just its
    // name.
    EXPECT_EQ("Hallo", String::ToUTF8(Localization::Get(Str("Hello").Get()).Get()));
}
}
