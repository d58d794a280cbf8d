// Windows through the managed GUI: a window function draws inside its window, a press on its
// title strip and drags move it with the pointer, and the moved rectangle comes back from the
// next declaration; CallWindowDelegate begins the window's layout group with or without its size.
// Also the display masks that GUITargetAttribute gives OnGUI methods.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutGroup.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUITargetAttribute.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"

namespace managedguiwindows
{
VORNA_DECLARE_ASSEMBLY(WindowTestAssembly)
VORNA_ASSEMBLY(WindowTestAssembly, "ManagedGUIWindowTests.dll")

// The window function: a drag strip across the top and a count of its runs per event type.
class WindowContents : public System::Object
{
    VORNA_CLASS(WindowContents, System::Object)
public:
    void DoWindow(int32_t id)
    {
        lastID = id;
        ++runs;
        VornaEngine::GUI::DragWindow(VornaEngine::Rect{0, 0, 200, 20});
        if (VornaEngine::Event::GetCurrent()->GetType() == VornaEngine::kEventLayout && topLevelWidth != nullptr)
            *topLevelWidth = VornaEngine::GUILayoutUtility::Current().m_TopLevel->m_MinWidth;
    }
    int32_t lastID = 0;
    int32_t runs = 0;
    float* topLevelWidth = nullptr;
};

// OnGUI on displays 1 and 2; the subclass inherits it; the plain one has no attribute.
class TargetedGUI : public System::Object
{
    VORNA_CLASS(TargetedGUI, System::Object)
public:
    void OnGUI() {}
};

class InheritedTargetGUI : public TargetedGUI
{
    VORNA_CLASS(InheritedTargetGUI, TargetedGUI)
};

class UntargetedGUI : public System::Object
{
    VORNA_CLASS(UntargetedGUI, System::Object)
public:
    void OnGUI() {}
};
}

VORNA_CLASS_BEGIN(managedguiwindows::WindowContents, "ManagedGUIWindowTests", "WindowContents", managedguiwindows::WindowTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(DoWindow);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(managedguiwindows::TargetedGUI, "ManagedGUIWindowTests", "TargetedGUI", managedguiwindows::WindowTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnGUI).Attribute<VornaEngine::GUITargetAttribute>(1, 2);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(managedguiwindows::InheritedTargetGUI, "ManagedGUIWindowTests", "InheritedTargetGUI",
                  managedguiwindows::WindowTestAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(managedguiwindows::UntargetedGUI, "ManagedGUIWindowTests", "UntargetedGUI", managedguiwindows::WindowTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnGUI);
VORNA_CLASS_END

namespace
{
using managedguiwindows::WindowContents;
using VornaEngine::GUI;

class ManagedGUIWindowTest : public GUITest
{
protected:
    Managed::Ref<GUI::WindowFunction> FunctionOf(WindowContents& contents)
    {
        const Managed::Method* method = WindowContents::StaticClass().FindMethod("DoWindow", 1);
        return Managed::Cast<GUI::WindowFunction>(System::MulticastDelegate::Create(GUI::WindowFunction::StaticClass(), &contents, *method).Get());
    }
};

TEST_F(ManagedGUIWindowTest, APressOnTheStripAndDragsMoveTheWindowWithThePointer)
{
    MakeProbe("windows");
    Managed::Ref<WindowContents> contents = Managed::New<WindowContents>();
    Managed::Ref<GUI::WindowFunction> function = FunctionOf(*contents);
    VornaEngine::Rect windowRect = MakeRect(50, 50, 200, 100);
    GUIProbeActions()["windows"] = [&](GUIState&) {
        windowRect = GUI::WindowWithContent(7, windowRect, function.Get(), VornaEngine::GUIContent::TempFromText(ManagedText("Tools")),
                                            VornaEngine::GUIStyle::GetNone());
    };
    Repaint();
    EXPECT_EQ(7, contents->lastID);
    ASSERT_GT(contents->runs, 0);

    // Grab 10 right and 5 below the window's corner, then drag twice.
    SendInput(Event(kInputEventMouseDown, 60, 55));
    SendInput(Event(kInputEventMouseDrag, 90, 75));
    EXPECT_EQ(80.0f, windowRect.x);
    EXPECT_EQ(70.0f, windowRect.y);
    SendInput(Event(kInputEventMouseDrag, 100, 100));
    EXPECT_EQ(90.0f, windowRect.x);
    EXPECT_EQ(95.0f, windowRect.y);
    EXPECT_EQ(200.0f, windowRect.width);
    SendInput(Event(kInputEventMouseUp, 100, 100));
    EXPECT_EQ(0, GetGUIState().GetIDs().hotControl);

    // After the release drags no longer move it; a press below the strip does not grab it.
    SendInput(Event(kInputEventMouseDrag, 150, 150));
    SendInput(Event(kInputEventMouseDown, 100, 160));
    SendInput(Event(kInputEventMouseDrag, 120, 170));
    EXPECT_EQ(90.0f, windowRect.x);
    EXPECT_EQ(95.0f, windowRect.y);
}

TEST_F(ManagedGUIWindowTest, CallWindowDelegateSizesTheWindowGroupOnlyWithForceRect)
{
    MakeProbe("delegate");
    Managed::Ref<WindowContents> contents = Managed::New<WindowContents>();
    float width = -1;
    contents->topLevelWidth = &width;
    Managed::Ref<GUI::WindowFunction> function = FunctionOf(*contents);
    int32_t forceRect = 1;
    GUIProbeActions()["delegate"] = [&](GUIState&) {
        if (VornaEngine::Event::GetCurrent()->GetType() == VornaEngine::kEventLayout)
            GUI::CallWindowDelegate(function.Get(), 3, GUI::GetCurrentSkin(), forceRect, 120, 80, VornaEngine::GUIStyle::GetNone());
    };
    Repaint();
    EXPECT_EQ(120.0f, width);
    forceRect = 0;
    Repaint();
    EXPECT_EQ(0.0f, width);
}
}

namespace
{
TEST(ManagedGUITargetAttribute, TheDisplayMaskComesFromTheExactAttributeOrIsMinusOne)
{
    using VornaEngine::GUITargetAttribute;
    auto mask = [](const Managed::Class& klass, const char* method) {
        return GUITargetAttribute::GetGUITargetAttrValue(klass.GetTypeObject(), ManagedText(method));
    };
    EXPECT_EQ(6, mask(managedguiwindows::TargetedGUI::StaticClass(), "OnGUI"));
    EXPECT_EQ(6, mask(managedguiwindows::InheritedTargetGUI::StaticClass(), "OnGUI"));
    EXPECT_EQ(-1, mask(managedguiwindows::UntargetedGUI::StaticClass(), "OnGUI"));
    EXPECT_EQ(-1, mask(managedguiwindows::TargetedGUI::StaticClass(), "Update"));
}
}
