// Styles, skins, offsets, state objects and events of the managed GUI: case-insensitive
// lookups with custom styles shadowing built-in ones, the unknown-name warning and the red error
// style, lookups on a destroyed skin and without a current skin, state and offset wrappers made
// once and setters that copy, borrowed offsets outliving nothing, measuring managed contents, key
// descriptions, equality and hashes of events.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutGroup.h"
#include "ScriptingAPI/GUI/GUISettings.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStateObjects.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIStyleState.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"

namespace
{
namespace VE = VornaEngine;

// Runs the managed style API directly and compares what it answers with the native records behind
// the wrappers. The helpers build a fresh skin or style that differs from a default one only by
// its name, since names are what lookups go by; expectations then compare object addresses where
// identity matters and field values where copying does. One test needs a running GUI event and
// goes through a probe and a repaint, while the others call the classes outside OnGUI. Tests that
// swap the current skin or the default font put the former one back in their last lines, so after
// the swap they use EXPECT, which lets the test go on to the restore, and not ASSERT, which would
// return early.
class ManagedGUIStyleTest : public GUITest
{
protected:
    Managed::Ref<VE::GUISkin> MakeSkin(const char* name)
    {
        Managed::Ref<VE::GUISkin> skin = VE::ScriptableObject::CreateInstanceOf<VE::GUISkin>();
        skin->SetName(ManagedText(name));
        return skin;
    }
    Managed::Ref<VE::GUIStyle> Named(const char* name)
    {
        Managed::Ref<VE::GUIStyle> style = Managed::New<VE::GUIStyle>();
        style->SetName(ManagedText(name));
        return style;
    }
    // Converts to a UTF-8 std::string so that comparisons look at the characters; comparing the
    // managed strings by pointer would compare objects instead.
    static std::string NameOf(VE::GUIStyle* style) { return System::String::ToUTF8(style->GetName().Get()); }
};

TEST_F(ManagedGUIStyleTest, LookupsIgnoreCaseAndCustomStylesShadowBuiltInOnesLaterEntriesWinning)
{
    Managed::Ref<VE::GUISkin> skin = MakeSkin("Menu Skin");
    // Both sides are pointers, so this asks for the very same style object under either spelling,
    // not merely for two equal styles.
    EXPECT_EQ(skin->FindStyle(ManagedText("Button")), skin->FindStyle(ManagedText("button")));
    EXPECT_EQ(skin->GetButton(), skin->FindStyle(ManagedText("BUTTON")));
    EXPECT_EQ("button", NameOf(skin->GetButton()));
    EXPECT_EQ("horizontalScrollbarLeftButton", NameOf(skin->GetHorizontalScrollbarLeftButton()));

    Managed::Ref<VE::GUIStyle> first = Named("Fancy");
    Managed::Ref<VE::GUIStyle> second = Named("fancy");
    Managed::Ref<VE::GUIStyle> shadow = Named("Button");
    Managed::Ref<System::Array> custom = System::Array::NewOf<Managed::Ref<VE::GUIStyle>>(3);
    // Entries 0 and 1 differ only in case and so compete for one name, which the later one is
    // expected to win. Entry 2 competes with the built-in button instead.
    custom->SetRef(0, first.Get());
    custom->SetRef(1, second.Get());
    custom->SetRef(2, shadow.Get());
    // Fetched before the custom styles go in, so that the check of the slot below has the earlier
    // object to compare with.
    VE::GUIStyle* builtIn = skin->GetButton();
    skin->SetCustomStyles(custom.Get());
    EXPECT_EQ(second.Get(), skin->FindStyle(ManagedText("FANCY")));
    EXPECT_EQ(shadow.Get(), skin->FindStyle(ManagedText("button")));
    EXPECT_EQ(builtIn, skin->GetButton()) << "the slot keeps the built-in style";
    EXPECT_EQ(nullptr, skin->FindStyle(ManagedText("nothing")));
}

TEST_F(ManagedGUIStyleTest, EnumeratingASkinStepsThroughEveryStyleOfItsCacheOnce)
{
    Managed::Ref<VE::GUISkin> skin = MakeSkin("Menu Skin");
    Managed::Ref<VE::GUIStyle> fancy = Named("Fancy");
    Managed::Ref<VE::GUIStyle> shadow = Named("Button");
    Managed::Ref<System::Array> custom = System::Array::NewOf<Managed::Ref<VE::GUIStyle>>(2);
    custom->SetRef(0, fancy.Get());
    custom->SetRef(1, shadow.Get());
    skin->SetCustomStyles(custom.Get());
    Managed::Ref<VE::GUISkin::StyleEnumerator> styles = skin->GetEnumerator();
    // The enumerator starts before the first style, so a caller has to step once before reading.
    EXPECT_THROW(Managed::EnumeratorGetCurrent(styles.Get()), Managed::ManagedException) << "no style before the first step";
    std::set<std::string> names;
    std::set<System::Object*> seen;
    while (Managed::EnumeratorMoveNext(styles.Get()))
    {
        System::Object* style = Managed::EnumeratorGetCurrent(styles.Get());
        // insert() answers false in its second member when the object is already in the set, so a
        // style handed out twice fails here at the step that repeats it.
        EXPECT_TRUE(seen.insert(style).second);
        names.insert(NameOf(static_cast<VE::GUIStyle*>(style)));
    }
    // Twenty built-in names, the custom "Button" in place of the built-in one, and "Fancy".
    EXPECT_EQ(21u, seen.size());
    // The total alone would not show which button was enumerated: 20 built-in names plus 2 custom
    // styles less 1 shared name is 21 either way. These two counts pin it to the custom one.
    EXPECT_EQ(1u, seen.count(shadow.Get()));
    EXPECT_EQ(0u, seen.count(skin->GetButton()));
    // The enumerated style keeps its name as it was written, although lookups ignore case.
    EXPECT_EQ(1u, names.count("Fancy"));
    // The loop ended on a first false; stepping again past the end has to stay false and not start
    // over.
    EXPECT_FALSE(Managed::EnumeratorMoveNext(styles.Get()));
    EXPECT_THROW(Managed::EnumeratorGetCurrent(styles.Get()), Managed::ManagedException) << "none after the end";
}

TEST_F(ManagedGUIStyleTest, AnUnknownNameWarnsAndAnswersTheRedStretchingErrorStyle)
{
    MakeProbe("lookup");
    Managed::Ref<VE::GUISkin> skin = MakeSkin("Menu Skin");
    VE::GUIStyle* found = nullptr;
    GUIProbeActions()["lookup"] = [&](GUIState&) {
        // A repaint also runs the probe for a layout event. Without this filter the lookup would
        // happen twice and the count of one warning below would not hold.
        if (VE::Event::GetCurrent()->GetType() == VE::kEventRepaint)
            found = skin->GetStyle(ManagedText("nothing"));
    };
    GUILogCapture log;
    Repaint();
    EXPECT_EQ(VE::GUISkin::GetError(), found);
    EXPECT_EQ(1, log.Count("Unable to find style 'nothing' in skin 'Menu Skin' 7"));
    EXPECT_TRUE(found->GetStretchHeight());
    // The leading colons pick the engine's own record, not the managed wrapper class of the same
    // name in VornaEngine. Reading it shows that the red has reached the data behind the wrapper.
    const auto* normal = static_cast<const ::GUIStyleState*>(found->GetNormal()->GetNativePtr());
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), normal->textColor);
}

TEST_F(ManagedGUIStyleTest, ADestroyedSkinAndAMissingCurrentSkinAreReportedNotCrashed)
{
    Managed::Ref<VE::GUISkin> skin = MakeSkin("Gone");
    // Destroys the skin while the reference still holds the managed object, so the call below
    // lands on a live object whose skin is gone. It has to answer null with one logged message.
    VE::Object::DestroyImmediate(skin.Get(), false);
    GUILogCapture log;
    EXPECT_EQ(nullptr, skin->FindStyle(ManagedText("button")));
    EXPECT_EQ(1, log.Count("GUISkin is missing; its styles cannot be looked up."));

    // Held in a reference, so the skin stays reachable while the static that pointed to it is
    // null.
    Managed::Ref<VE::GUISkin> previous = VE::GUISkin::GetCurrent();
    VE::GUISkin::s_Current = nullptr;
    // The answer is the shared error style and not null, so code that looks up a style too early
    // still gets an object it can use.
    EXPECT_EQ(VE::GUISkin::GetError(), VE::GUIStyle::FromStyleName(ManagedText("button")));
    EXPECT_EQ(1, log.Count("Unable to use a named GUIStyle without a current skin. Most likely you need to move your GUIStyle "
                           "initialization code to OnGUI"));
    VE::GUISkin::s_Current = previous;
}

TEST_F(ManagedGUIStyleTest, StateAndOffsetWrappersAreMadeOnceAndTheirSettersCopy)
{
    Managed::Ref<VE::GUIStyle> style = Managed::New<VE::GUIStyle>();
    VE::GUIStyleState* normal = style->GetNormal();
    EXPECT_EQ(normal, style->GetNormal());
    Managed::Ref<VE::GUIStyleState> loose = Managed::New<VE::GUIStyleState>();
    // Quarters and halves are exact in binary floating point, so the colour can be compared with
    // plain equality below.
    loose->SetTextColor(VE::Color{0.25f, 0.5f, 0.75f, 1});
    style->SetNormal(loose.Get());
    EXPECT_EQ(normal, style->GetNormal()) << "the setter copies instead of keeping the object";
    // Reads through the wrapper obtained before the setter ran: the new colour must show up in the
    // record that this older wrapper already points to.
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1), static_cast<const ::GUIStyleState*>(normal->GetNativePtr())->textColor);

    VE::RectOffset* padding = style->GetPadding();
    EXPECT_EQ(padding, style->GetPadding());
    Managed::Ref<VE::RectOffset> edges = Managed::New<VE::RectOffset>();
    // The edges go in as left, right, top, bottom. The sums read below through the wrapper fetched
    // earlier are therefore 1 + 2 = 3 across and 3 + 4 = 7 down.
    edges->ConstructWithEdges(1, 2, 3, 4);
    style->SetPadding(edges.Get());
    EXPECT_EQ(3, padding->GetHorizontal());
    EXPECT_EQ(7, padding->GetVertical());
}

// The layout keeps what it read of a style; a constructor run again on the live style (the plain
// one or the copying one) gives it a new record, and the layout reads that record's fields; no
// style at all raises as a missing record does.
TEST_F(ManagedGUIStyleTest, AStyleConstructedAgainGivesTheLayoutItsNewRecordsFieldsAndNoStyleRaises)
{
    Managed::Ref<VE::GUIStyle> source = Managed::New<VE::GUIStyle>();
    source->SetFixedWidth(5.0f);
    source->SetWordWrap(true);
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing. The
        // first argument is the style to construct again, the second the one to copy from, which
        // the plain case ignores.
        void (*construct)(VE::GUIStyle&, VE::GUIStyle&);
        float fixedWidth;
        bool wordWrap;
    };
    const Case cases[] = {
        {"plain", [](VE::GUIStyle& style, VE::GUIStyle&) { style.Construct(); }, 0.0f, false},
        {"copying", [](VE::GUIStyle& style, VE::GUIStyle& from) { style.ConstructCopy(&from); }, 5.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Managed::Ref<VE::GUIStyle> style = Managed::New<VE::GUIStyle>();
        style->SetFixedWidth(30.0f);
        // Both cases expect stretching to be on afterwards: the plain constructor sets the
        // default, and the source never changed its own. Turning it off here makes a stale value
        // visible.
        style->SetStretchWidth(false);
        // This first read is part of the setup, not just a check: it makes the layout keep the old
        // fields. Without it the read after the second construction would have nothing outdated to
        // return by mistake.
        ASSERT_EQ(30.0f, VE::GUIStyle::LayoutFieldsOf(style.Get()).fixedWidth);
        c.construct(*style, *source);
        const VE::GUIStyle::LayoutFields& read = VE::GUIStyle::LayoutFieldsOf(style.Get());
        EXPECT_EQ(c.fixedWidth, read.fixedWidth);
        EXPECT_EQ(c.wordWrap, read.wordWrap);
        EXPECT_TRUE(read.stretchWidth);
    }
    // A group given no style raises what the style's getters raise for a missing record.
    try
    {
        // A try block is used in place of EXPECT_THROW because the message is checked as well as
        // the type. If nothing is thrown, the next line records the failure.
        Managed::New<VE::GUILayoutGroup>()->SetStyle(nullptr);
        ADD_FAILURE() << "no exception";
    }
    catch (Managed::Thrown<System::NullReferenceException>& e)
    {
        EXPECT_EQ("GetRef", System::String::ToUTF8(e.Get()->GetMessage().Get()));
    }
}

TEST_F(ManagedGUIStyleTest, AnOffsetTakenFromAStyleAndDroppedLeavesTheStyleIntact)
{
    Managed::Ref<VE::GUIStyle> style = Managed::New<VE::GUIStyle>();
    SetEdges(*style->GetMargin(), 5, 6, 7, 8);
    {
        // This wrapper is built over the address of the style's own margin, so it borrows that
        // memory and must not free it. The inner scope drops the only reference to it before the
        // collection.
        Managed::Ref<VE::RectOffset> borrowed = Managed::New<VE::RectOffset>();
        borrowed->ConstructForStyle(style.Get(), style->GetMargin()->GetNativePtr());
        EXPECT_EQ(11, borrowed->GetHorizontal());
    }
    // Collecting now gives the dropped wrapper its chance to be cleaned up while the style lives
    // on. If that released the borrowed margin, the reads below would be of freed memory.
    Managed::CollectGarbage();
    const auto* native = static_cast<const ::GUIStyle*>(style->GetNativePtr());
    EXPECT_EQ(5, native->m_Margin.left);
    EXPECT_EQ(8, native->m_Margin.bottom);
    EXPECT_EQ(15, style->GetMargin()->GetVertical());
}

// Measuring reads a managed content's text and image: contents without either (no text, an
// empty one, with or without a tooltip) measure a line of the default font, one with an image
// that image, in every measure; without any font each measure logs the missing built-in font.
TEST_F(ManagedGUIStyleTest, AManagedContentIsMeasuredByItsImageAndWithoutTextOrImageByTheFont)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    ASSERT_TRUE(texture->Allocate(6, 9, kTexFormatRGBA32, 0, 1, -1, nullptr));
    Font* font = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    // A line height of 15 differs from the image height of 9, so each expected size tells which of
    // the two was measured.
    font->m_LineSpacing = 15.0f;
    auto content = [](System::String* text, VE::Texture* image, System::String* tooltip) {
        Managed::Ref<VE::GUIContent> made = Managed::New<VE::GUIContent>();
        made->SetText(text);
        made->SetImage(image);
        made->SetTooltip(tooltip);
        return made;
    };
    auto* image = static_cast<VE::Texture*>(GetOrCreateScriptingWrapper(texture));
    const Managed::Ref<System::String> empty = System::String::New("");
    const Managed::Ref<System::String> tip = System::String::New("tip");
    const Managed::Ref<VE::GUIContent> withoutText[] = {VE::GUIContent::GetNone(), content(nullptr, nullptr, nullptr),
                                                        content(empty.Get(), nullptr, tip.Get())};
    const Managed::Ref<VE::GUIContent> withImage[] = {content(nullptr, image, nullptr), content(empty.Get(), image, tip.Get())};
    Managed::Ref<VE::GUIStyle> style = Managed::New<VE::GUIStyle>();
    // Padding adds 1 + 2 = 3 to widths and 3 + 4 = 7 to heights in the sizes expected below.
    SetEdges(*style->GetPadding(), 1, 2, 3, 4);
    const int32_t previousDefault = GetDefaultGUIFontID();
    {
        GUILogCapture log;
        // With no default font a line has no height, so only the padding of 7 is left. The three
        // contents are measured once each, which gives the three log entries.
        SetDefaultGUIFont(0);
        for (const Managed::Ref<VE::GUIContent>& c : withoutText)
            EXPECT_EQ(7.0f, style->CalcSize(c.Get()).y);
        EXPECT_EQ(3, log.Count("Couldn't load default font or font material!"));
    }
    SetDefaultGUIFont(font->GetInstanceID());
    for (const Managed::Ref<VE::GUIContent>& c : withoutText)
    {
        const VE::Vector2 size = style->CalcSize(c.Get());
        EXPECT_EQ(3.0f, size.x);
        EXPECT_EQ(22.0f, size.y);
        // The limit of 1 by 1 does not squeeze the height: one line of 15 plus the padding of 7 is
        // still 22.
        EXPECT_EQ(22.0f, style->CalcSizeWithConstraints(c.Get(), VE::Vector2{1, 1}).y);
    }
    for (const Managed::Ref<VE::GUIContent>& c : withImage)
    {
        const VE::Vector2 size = style->CalcSize(c.Get());
        // The 6 by 9 image with the padding gives 6 + 3 = 9 by 9 + 7 = 16. The height stays 16
        // when 100 points of width are offered, so the image is not scaled up to fill them.
        EXPECT_EQ(9.0f, size.x);
        EXPECT_EQ(16.0f, size.y);
        EXPECT_EQ(16.0f, style->CalcHeight(c.Get(), 100.0f));
    }
    // The default goes back before the font is destroyed; in the other order the default ID would
    // for a moment name an object that no longer exists.
    SetDefaultGUIFont(previousDefault);
    DestroySingleObject(font);
    DestroySingleObject(texture);
}

TEST_F(ManagedGUIStyleTest, OwnedOffsetsRemoveTheirEdgesAndScreenSizesRoundUp)
{
    Managed::Ref<VE::RectOffset> edges = Managed::New<VE::RectOffset>();
    edges->ConstructWithEdges(1, 2, 3, 4);
    // The near edges move the origin and both edges of an axis shrink it: x is 0 + 1, y is 0 + 3,
    // the width 100 - 1 - 2 = 97 and the height 50 - 3 - 4 = 43.
    const VE::Rect removed = edges->Remove(MakeRect(0, 0, 100, 50));
    EXPECT_EQ(1.0f, removed.x);
    EXPECT_EQ(3.0f, removed.y);
    EXPECT_EQ(97.0f, removed.width);
    EXPECT_EQ(43.0f, removed.height);

    Managed::Ref<VE::GUIStyle> style = Managed::New<VE::GUIStyle>();
    SetEdges(*style->GetPadding(), 2, 2, 2, 2);
    // The padding is added before rounding: 10.2 + 4 = 14.2 goes up to 15, while 5 + 4 = 9 is
    // whole already and stays.
    const VE::Vector2 size = style->CalcScreenSize(VE::Vector2{10.2f, 5});
    EXPECT_EQ(15.0f, size.x);
    EXPECT_EQ(9.0f, size.y);
    style->SetFixedWidth(40);
    // A fixed width replaces the computed one, so neither the content nor the padding counts
    // towards the 40.
    EXPECT_EQ(40.0f, style->CalcScreenSize(VE::Vector2{10.2f, 5}).x);
}

TEST_F(ManagedGUIStyleTest, StateObjectsAreKeptPerControlUntilAnotherClassIsAsked)
{
    System::Type* contentType = VE::GUIContent::StaticClass().GetTypeObject();
    // Keeping a reference matters for the last check: once the slot of control 41 is taken over,
    // an unreferenced object could be collected and its address reused, and the comparison of
    // addresses would mean nothing.
    Managed::Ref<System::Object> first = VE::GUIStateObjects::GetStateObject(contentType, 41);
    EXPECT_EQ(first.Get(), VE::GUIStateObjects::GetStateObject(contentType, 41));
    EXPECT_NE(first.Get(), VE::GUIStateObjects::GetStateObject(contentType, 42));
    // Asking for another class under the same control replaces the kept object. Going back to the
    // first class afterwards therefore makes a new one, and the earlier state is lost.
    System::Object* other = VE::GUIStateObjects::GetStateObject(VE::GUISettings::StaticClass().GetTypeObject(), 41);
    EXPECT_EQ(&VE::GUISettings::StaticClass(), &other->GetClass());
    EXPECT_NE(first.Get(), VE::GUIStateObjects::GetStateObject(contentType, 41));
}

struct KeyCase
{
    const char* description;
    int32_t keyCode;
    uint16_t character;
    int32_t modifiers;
};

TEST_F(ManagedGUIStyleTest, KeyDescriptionsBuildKeyDownEvents)
{
    // The prefixes are # for shift, ^ for control, % for command and & for alt, and they combine.
    // A letter with a prefix carries no character, but return keeps its 10 under control. Upper
    // case alone does not mean shift: "A" gives the same event as "a". The short name "up" brings
    // the function key modifier with it, whereas "LeftArrow" does not.
    const KeyCase cases[] = {
        {"#a", 97, 0, VE::kModifierShift},
        {"a", 97, 97, 0},
        {"A", 97, 97, 0},
        {"#A", 97, 0, VE::kModifierShift},
        {"^return", 13, 10, VE::kModifierControl},
        {"%#&up", 273, 0, VE::kModifierCommand | VE::kModifierShift | VE::kModifierAlt | VE::kModifierFunctionKey},
        {"[5]", 261, '5', 0},
        {"pgup", 280, 0, VE::kModifierFunctionKey},
        {"page down", 281, 0, VE::kModifierFunctionKey},
        {"[=]", 272, '=', 0},
        {"f15", 296, 0, VE::kModifierFunctionKey},
        {"space", 32, 32, 0},
        {"LeftArrow", 276, 0, 0},
        {"", 0, 0, 0},
        {"$a", 0, 0, 0},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.description);
        // Made anew for each case, so a message logged for one description is not counted against
        // another.
        GUILogCapture log;
        Managed::Ref<VE::Event> event = VE::Event::FromKeyDescription(ManagedText(c.description));
        EXPECT_EQ(VE::kEventKeyDown, event->GetRawType());
        EXPECT_EQ(c.keyCode, event->GetKeyCode());
        EXPECT_EQ(c.character, event->GetCharacter());
        EXPECT_EQ(c.modifiers, event->GetModifiers());
        EXPECT_EQ(std::string(c.description) == "$a" ? 1 : 0, log.Count("Unable to find key name that matches '$a'"));
    }
    EXPECT_EQ(0, VE::Event::FromKeyDescription(nullptr)->GetKeyCode());
}

TEST_F(ManagedGUIStyleTest, EventsCompareAndHashByValueIgnoringCapsLock)
{
    Managed::Ref<VE::Event> a = VE::Event::FromKeyDescription(ManagedText("#x"));
    Managed::Ref<VE::Event> b = VE::Event::FromKeyDescription(ManagedText("#x"));
    // Only b gets caps lock, so the two events now differ in their raw modifiers. They must still
    // be equal and, being equal, must share a hash to work as keys in a hashed collection.
    b->SetModifiers(b->GetModifiers() | VE::kModifierCapsLock);
    EXPECT_TRUE(a->Equals(b.Get()));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(VE::Event::FromKeyDescription(ManagedText("#y")).Get()));

    Managed::Ref<VE::Event> repaint = Managed::New<VE::Event>();
    repaint->SetType(VE::kEventRepaint);
    Managed::Ref<VE::Event> another = Managed::New<VE::Event>();
    another->SetType(VE::kEventRepaint);
    EXPECT_TRUE(repaint->Equals(repaint.Get()));
    // Two repaint events with the same fields are not equal; such an event equals only itself.
    // Comparing by value applies to the key events above.
    EXPECT_FALSE(repaint->Equals(another.Get()));
    EXPECT_EQ(37, repaint->GetHashCode());
    EXPECT_FALSE(repaint->Equals(nullptr));
    EXPECT_EQ("Event:KeyDown   Modifiers:1   KeyCode:120", System::String::ToUTF8(a->ToText().Get()));
    EXPECT_EQ("Repaint", System::String::ToUTF8(repaint->ToText().Get()));
}

TEST_F(ManagedGUIStyleTest, TheMasterEventIsMadeOnceAndBecomesTheCurrentEventOfTheDisplay)
{
    VE::Event::Internal_MakeMasterEventCurrent(0);
    VE::Event* master = VE::Event::GetCurrent();
    ASSERT_NE(nullptr, master);
    VE::Event::Internal_MakeMasterEventCurrent(0);
    EXPECT_EQ(master, VE::Event::GetCurrent());
    // The wrapper points at the event inside the state of display 0 and not at a copy, so managed
    // code reads and changes the event that the engine itself works on.
    EXPECT_EQ(master->GetNativePtr(), static_cast<void*>(&GetGUIState(0).GetEvent()));
}

TEST_F(ManagedGUIStyleTest, PopEventCopiesTheOldestQueuedEventUntilTheQueueIsEmpty)
{
    GetInputEventQueue().PushEvent(Key('q', 113));
    GetInputEventQueue().PushEvent(Event(kInputEventMouseDown, 3, 4));
    // One object receives both events, so the second pop has to overwrite what the first left in
    // it. The pops that should succeed use ASSERT because after a failed one the fields would say
    // nothing about the queue.
    Managed::Ref<VE::Event> popped = Managed::New<VE::Event>();
    ASSERT_TRUE(VE::Event::PopEvent(popped.Get()));
    EXPECT_EQ(VE::kEventKeyDown, popped->GetRawType());
    EXPECT_EQ(113, popped->GetKeyCode());
    ASSERT_TRUE(VE::Event::PopEvent(popped.Get()));
    EXPECT_EQ(VE::kEventMouseDown, popped->GetRawType());
    EXPECT_FALSE(VE::Event::PopEvent(popped.Get()));
}

TEST_F(ManagedGUIStyleTest, AZeroBlinkPeriodKeepsTheCursorVisibleAndANegativeOneIsTheEngines)
{
    Managed::Ref<VE::GUISkin> skin = MakeSkin("Cursor Skin");
    Managed::Ref<VE::GUISkin> previous = VE::GUISkin::GetCurrent();
    // The cursor colour is asked for through a static function without a skin argument, so the
    // skin under test has to be the current one.
    VE::GUISkin::s_Current = skin;
    VE::GUISettings& settings = *skin->GetSettings();
    // Nothing has been set on these settings yet, so they answer with the engine's flash speed.
    EXPECT_EQ(VE::GUISettings::Internal_GetCursorFlashSpeed(), settings.GetCursorFlashSpeed());
    settings.SetCursorColor(VE::Color{0.1f, 0.2f, 0.3f, 1});
    // With blinking off the colour does not depend on the moment of the call; with a running blink
    // the alpha checked below could vary with the clock.
    settings.SetCursorFlashSpeed(0);
    const VE::Color color = VE::GUIStyle::CursorColorNow();
    EXPECT_EQ(0.1f, color.r);
    EXPECT_EQ(1.0f, color.a);
    VE::GUISkin::s_Current = previous;
}
}
