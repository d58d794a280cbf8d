// The GUI's internal calls through their registered names, as the managed classes call them:
// every group's count, wrapped records with "GetRef", checked state and offset indices, style
// copies, display indices outside 0-7, IDs outside OnGUI and the copy buffer.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindings.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

namespace imguibindingtest
{
VORNA_DECLARE_ASSEMBLY(BindingTestAssembly)
VORNA_ASSEMBLY(BindingTestAssembly, "IMGUIBindingTests.dll")

// Stands for the managed Event, GUIStyle and GUIStyleState: the native pointer is the first field.
class NativeHolder : public System::Object
{
    VORNA_CLASS(NativeHolder, System::Object)
public:
    void* m_Ptr;
};
}

using namespace Managed;
VORNA_CLASS_BEGIN(imguibindingtest::NativeHolder, "IMGUITests", "NativeHolder", imguibindingtest::BindingTestAssembly, kClassPublic)
VORNA_CLASS_END

namespace
{
using imguibindingtest::NativeHolder;
using Holder = System::Object*;

// The observer lambda captures nothing and reaches the set it fills through this pointer, which is
// set just before a group registers its calls and cleared right after.
std::set<std::string>* s_Names = nullptr;

template<class Signature>
Managed::InternalCall<Signature> Call(const char* name)
{
    return Managed::InternalCall<Signature>(name);
}

// Answers the text of the managed exception that the body raised, or an empty string when it
// raised none. Searching the empty string for "GetRef" finds nothing, so a call that wrongly
// succeeds fails the expectation. Exceptions of other types pass through to googletest.
std::string ManagedExceptionText(const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (const Managed::ManagedException& e)
    {
        return e.what();
    }
    return "";
}

class IMGUIBindingTest : public GUITest
{
protected:
    // The reference stays in m_Holders for the whole test, which keeps the managed object alive
    // while the test and the calls use the bare pointer. Growth of the vector moves the
    // references, not the objects, so pointers handed out earlier stay valid.
    Holder NewHolder() { return Managed::AsObject(m_Holders.emplace_back(Managed::New<NativeHolder>()).Get()); }
    std::vector<Managed::Ref<NativeHolder>> m_Holders;
};

TEST(IMGUIBindings, EachGroupRegistersEveryCallOfItsClass)
{
    struct Group
    {
        void (*registerCalls)();
        const char* prefix;
        size_t count;
    };
    const Group groups[] = {
        {&RegisterEventBindings, "VornaEngine.Event::", 20},
        {&RegisterGUIBindings, "VornaEngine.GUI::", 15},
        {&RegisterGUIClipBindings, "VornaEngine.GUIClip::", 2},
        {&RegisterGUILayoutUtilityBindings, "VornaEngine.GUILayoutUtility::", 2},
        {&RegisterGUISettingsBindings, "VornaEngine.GUISettings::", 1},
        {&RegisterGUIStyleStateBindings, "VornaEngine.GUIStyleState::", 6},
        {&RegisterGUIStyleBindings, "VornaEngine.GUIStyle::", 53},
        {&RegisterGUIUtilityBindings, "VornaEngine.GUIUtility::", 14},
    };
    size_t total = 0;
    for (const Group& group : groups)
    {
        // Being a set, it counts distinct names: a call registered twice under one name counts
        // once, and a name missing from the group shows up as a lower count.
        std::set<std::string> names;
        s_Names = &names;
        SetInternalCallRegistrationObserver([](const char* name) { s_Names->insert(name); });
        group.registerCalls();
        SetInternalCallRegistrationObserver(nullptr);
        s_Names = nullptr;
        EXPECT_EQ(group.count, names.size()) << group.prefix;
        // A search backwards from position 0 can match only at the start, so a result of 0 means
        // that the name begins with the group's prefix.
        for (const std::string& name : names)
            EXPECT_EQ(0u, name.rfind(group.prefix, 0)) << name;
        total += names.size();
    }
    EXPECT_EQ(113u, total);
}

TEST_F(IMGUIBindingTest, WrappedRecordsWithoutANativeRecordRaiseGetRef)
{
    // This holder never goes through Init, so it has no native record. The four checks cover the
    // ways a call can lack one: a wrapper with nothing inside (for two classes), a null wrapper,
    // and a null native pointer passed directly.
    Holder empty = NewHolder();
    EXPECT_NE(std::string::npos, ManagedExceptionText([&] { Call<int32_t(Holder)>("VornaEngine.Event::get_rawType")(empty); }).find("GetRef"));
    EXPECT_NE(std::string::npos, ManagedExceptionText([&] { Call<int32_t(Holder)>("VornaEngine.GUIStyle::get_fontSize")(empty); }).find("GetRef"));
    EXPECT_NE(std::string::npos,
              ManagedExceptionText([&] { Call<void(Holder, Holder)>("VornaEngine.GUIStyleState::SetBackgroundInternal")(nullptr, nullptr); })
                  .find("GetRef"));
    EXPECT_NE(std::string::npos, ManagedExceptionText([&] { Call<float(void*)>("VornaEngine.GUIStyle::Internal_GetLineHeight")(nullptr); })
                                     .find("GetRef"));
}

TEST_F(IMGUIBindingTest, StateAndOffsetIndicesOutOfRangeRaiseAnArgumentException)
{
    Holder style = NewHolder();
    Call<void(Holder)>("VornaEngine.GUIStyle::Init")(style);
    void* pointer = nullptr;
    auto getState = Call<void(Holder, int32_t, void**)>("VornaEngine.GUIStyle::INTERNAL_CALL_GetStyleStatePtr");
    // 7 is the last valid state index and answers the address of m_OnFocused inside the native
    // style itself, not of a copy. One further, 8, is refused, and the text of the exception names
    // the valid range.
    getState(style, 7, &pointer);
    EXPECT_EQ(&static_cast<GUIStyle*>(static_cast<NativeHolder*>(style)->m_Ptr)->m_OnFocused, pointer);
    EXPECT_NE(std::string::npos, ManagedExceptionText([&] { getState(style, 8, &pointer); }).find("outside 0-7"));
    auto getOffset = Call<void(Holder, int32_t, void**)>("VornaEngine.GUIStyle::INTERNAL_CALL_GetRectOffsetPtr");
    EXPECT_NE(std::string::npos, ManagedExceptionText([&] { getOffset(style, -1, &pointer); }).find("outside 0-3"));
    // Index 2 is within 0-3, so it is the null source offset that raises here, with the error of a
    // missing native record.
    EXPECT_NE(std::string::npos,
              ManagedExceptionText([&] { Call<void(Holder, int32_t, void*)>("VornaEngine.GUIStyle::AssignRectOffset")(style, 2, nullptr); })
                  .find("GetRef"));
    Call<void(Holder)>("VornaEngine.GUIStyle::Cleanup")(style);
}

TEST_F(IMGUIBindingTest, ACopiedStyleKeepsEverythingAndChangesStaySeparate)
{
    Holder original = NewHolder();
    Holder copy = NewHolder();
    Call<void(Holder)>("VornaEngine.GUIStyle::Init")(original);
    auto native = [](Holder h) { return static_cast<GUIStyle*>(static_cast<NativeHolder*>(h)->m_Ptr); };
    // Some values are written straight into the native record and others go through the registered
    // setters, so the copy is checked for both ways in.
    native(original)->m_Name = "button";
    native(original)->m_Hover.textColor = ColorRGBAf(1, 0, 0, 1);
    native(original)->m_Padding.left = 4;
    Call<void(Holder, int32_t)>("VornaEngine.GUIStyle::set_fontSize")(original, 17);
    Call<void(Holder, bool)>("VornaEngine.GUIStyle::set_wordWrap")(original, true);
    Call<void(Holder, Holder)>("VornaEngine.GUIStyle::InitCopy")(copy, original);
    EXPECT_EQ("button", native(copy)->m_Name);
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), native(copy)->m_Hover.textColor);
    EXPECT_EQ(4, native(copy)->m_Padding.left);
    EXPECT_EQ(17, Call<int32_t(Holder)>("VornaEngine.GUIStyle::get_fontSize")(copy));
    EXPECT_TRUE(Call<bool(Holder)>("VornaEngine.GUIStyle::get_wordWrap")(copy));
    // The copy goes from 17 to 9 while the original stays at 17, which shows that the two wrappers
    // do not share one native record.
    Call<void(Holder, int32_t)>("VornaEngine.GUIStyle::set_fontSize")(copy, 9);
    EXPECT_EQ(17, native(original)->m_FontSize);
    Call<void(Holder)>("VornaEngine.GUIStyle::Cleanup")(original);
    Call<void(Holder)>("VornaEngine.GUIStyle::Cleanup")(copy);
    // A second clean-up (the finaliser after disposing) finds nothing to free.
    Call<void(Holder)>("VornaEngine.GUIStyle::Cleanup")(copy);
}

TEST_F(IMGUIBindingTest, ADisabledGUIShowsTheEventTypeGetterOnlyRepaintLayoutAndUsed)
{
    Holder event = NewHolder();
    Call<void(Holder, int32_t)>("VornaEngine.Event::Init")(event, 0);
    Call<void(Holder, int32_t)>("VornaEngine.Event::set_type")(event, kInputEventMouseDown);
    Call<void(bool)>("VornaEngine.GUI::set_enabled")(false);
    // Disabling the GUI changes only what the type getter answers. The stored type is still the
    // press, which the raw getter shows on the next line.
    EXPECT_EQ(kInputEventIgnore, Call<int32_t(Holder)>("VornaEngine.Event::get_type")(event));
    EXPECT_EQ(kInputEventMouseDown, Call<int32_t(Holder)>("VornaEngine.Event::get_rawType")(event));
    Call<void(bool)>("VornaEngine.GUI::set_enabled")(true);
    Call<void(Holder)>("VornaEngine.Event::Use")(event);
    EXPECT_EQ(kInputEventUsed, Call<int32_t(Holder)>("VornaEngine.Event::get_type")(event));
    Call<void(Holder)>("VornaEngine.Event::Cleanup")(event);
}

TEST_F(IMGUIBindingTest, ADisplayIndexOutsideTheEightDisplaysReadsDisplayZero)
{
    Holder event = NewHolder();
    Call<void(Holder, int32_t)>("VornaEngine.Event::Init")(event, 1000);
    // Display 0 is disabled to make it recognisable: the key press reads as ignore only if the
    // getter looked at the state of display 0. The event's index is 1000 for the first reading and
    // -5 for the second, so both sides of the range are covered.
    GetGUIState(0).m_Enabled = 0;
    Call<void(Holder, int32_t)>("VornaEngine.Event::set_type")(event, kInputEventKeyDown);
    EXPECT_EQ(kInputEventIgnore, Call<int32_t(Holder)>("VornaEngine.Event::get_type")(event));
    Call<void(Holder, int32_t)>("VornaEngine.Event::set_displayIndex")(event, -5);
    EXPECT_EQ(kInputEventIgnore, Call<int32_t(Holder)>("VornaEngine.Event::get_type")(event));
    // The master event of a display may be set from any record; display 0's takes this one.
    Call<void(void*)>("VornaEngine.Event::Internal_SetNativeEvent")(static_cast<NativeHolder*>(event)->m_Ptr);
    EXPECT_EQ(static_cast<NativeHolder*>(event)->m_Ptr, &GetGUIState(0).GetEvent());
    Call<void(Holder)>("VornaEngine.Event::Cleanup")(event);
    // Freed with its wrapper: the state works on an event of its own again.
    EXPECT_EQ(kInputEventIgnore, GetGUIState(0).GetEvent().type);
    GetGUIState(0).m_Enabled = 1;
}

TEST_F(IMGUIBindingTest, OutsideOnGUIControlIDsAreFreshAndTheCopyBufferKeepsItsText)
{
    auto getID = Call<int32_t(int32_t, int32_t)>("VornaEngine.GUIUtility::GetControlID");
    // Outside OnGUI the hint does not lead back to an earlier ID: the same hint 5 asked twice
    // gives two IDs, the second one higher than the first.
    const int32_t first = getID(5, 1);
    EXPECT_EQ(first + 1, getID(5, 1));
    auto setBuffer = Call<void(System::String*)>("VornaEngine.GUIUtility::set_systemCopyBuffer");
    auto getBuffer = Call<System::String*(void)>("VornaEngine.GUIUtility::get_systemCopyBuffer");
    // The bytes c3 a9 are one character, é, in UTF-8 and one unit in UTF-16, so the text is 8
    // units long. Text that was handled byte by byte on the way would come back with another
    // length.
    Managed::Ref<System::String> text = System::String::New("copied \xc3\xa9");
    setBuffer(text.Get());
    Managed::Ref<System::String> back(getBuffer());
    EXPECT_EQ(text->GetLength(), back->GetLength());
    // Compares exactly as many units as the original has; the lengths were compared on the line
    // before, but that check does not stop the test.
    EXPECT_EQ(0, std::char_traits<char16_t>::compare(text->GetChars(), back->GetChars(), size_t(text->GetLength())));
    // Empties the buffer again so that the text does not stay behind after the test.
    setBuffer(System::String::New("").Get());
}

TEST_F(IMGUIBindingTest, TheClipStackCallsWorkOnTheCurrentStateAndItsEvent)
{
    GUIState& state = GetGUIState(0);
    state.GetEvent().mousePosition = Vector2f(30, 30);
    // The clip stack is opened for the event before the push and closed after the pop, so that the
    // two calls work within an open stack, as they would during OnGUI.
    state.m_Clip.BeginOnGUI(state.GetEvent());
    Rectf rect(10, 10, 100, 100);
    Vector2f zero;
    Call<void(const Rectf*, const Vector2f*, const Vector2f*, bool)>("VornaEngine.GUIClip::INTERNAL_CALL_Push")(&rect, &zero, &zero, false);
    // The clip starts at (10, 10), so the pointer at (30, 30) reads as (20, 20) inside it. Push
    // rewrites the position in the event itself, and Pop puts the outer one back.
    EXPECT_EQ(Vector2f(20, 20), state.GetEvent().mousePosition);
    Call<void()>("VornaEngine.GUIClip::Pop")();
    EXPECT_EQ(Vector2f(30, 30), state.GetEvent().mousePosition);
    state.m_Clip.EndOnGUI(state.GetEvent());
    EXPECT_EQ(2.0f, Call<float()>("VornaEngine.GUISettings::Internal_GetCursorFlashSpeed")());
    EXPECT_TRUE(Call<bool()>("VornaEngine.GUI::get_usePageScrollbars")());
}
}
