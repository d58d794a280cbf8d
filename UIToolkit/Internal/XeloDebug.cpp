/*
 * Shows debug text over the running game. Log and LogObjects feed one shared list of lines, and
 * OnGUI draws what OverlayLines puts together from the event camera's current state and that list.
 * Drawing needs a component in the scene, so Log and SetDebugRaycast create a single host object
 * on demand while playing. Outside play, messages go to the engine's log instead.
 */
#include "UIToolkit/Internal/XeloDebug.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"

using XeloDebugLines = System::Collections::Generic::List<Managed::Ref<System::String>>;

// Null until GetLines is first called, so code here goes through GetLines rather than reading it
// directly.
Managed::Ref<XeloDebugLines> XeloDebug::s_Lines;
Managed::Ref<XeloDebug> XeloDebug::s_Instance;

XeloDebugLines& XeloDebug::GetLines()
{
    if (!s_Lines)
        s_Lines = Managed::New<XeloDebugLines>();
    return *s_Lines;
}

// Set outside play, the flag is stored but no host is made; a later set to true or a Log while
// playing makes it. Setting false leaves the host in place, and OverlayLines just drops the state
// lines.
void XeloDebug::SetDebugRaycast(bool value)
{
    s_DebugRaycast = value;
    if (value && VornaEngine::Application::GetIsPlaying())
        CreateInstance();
}

void XeloDebug::CreateInstance()
{
    if (VornaEngine::Object::OperatorBool(s_Instance.Get()))
        return;
    Managed::Ref<VornaEngine::GameObject> host = XeloTools::NewGameObject(System::String::New(XeloToolkitTexts::kDebugHostName).Get());
    s_Instance = host->AddComponentOfType<XeloDebug>();
    // Without this a scene load would destroy the host, and the overlay would vanish until the
    // next Log or SetDebugRaycast(true).
    VornaEngine::Object::DontDestroyOnLoad(host.Get());
}

void XeloDebug::Log(System::String* text)
{
    // Returns before the list and the host are touched, so logging outside play creates no object.
    if (!VornaEngine::Application::GetIsPlaying())
    {
        VornaEngine::Debug::LogMessage(text);
        return;
    }
    XeloDebugLines& lines = GetLines();
    // The oldest line goes before the new one is added, so adding here never takes the list past
    // kKeptLines.
    if (lines.GetCount() >= kKeptLines)
        lines.RemoveAt(0);
    lines.Add(text);
    CreateInstance();
}

// Joins the objects' formatted texts with the separator and logs them as one line: three objects
// give two separators, an empty array an empty line. A null array or element raises before Log is
// reached, so nothing is logged in part.
void XeloDebug::LogObjects(System::Array* objects)
{
    if (objects == nullptr)
        Managed::Raise<System::NullReferenceException>();
    Managed::Ref<System::String> joined = System::String::New("");
    Managed::Ref<System::String> separator = System::String::New(XeloToolkitTexts::kDebugLogSeparator);
    Managed::Ref<System::String> format = System::String::New("{0}");
    for (int32_t i = 0; i < objects->GetLength(); ++i)
    {
        System::Object* object = objects->GetRef(i);
        if (object == nullptr)
            Managed::Raise<System::NullReferenceException>();
        Managed::Ref<System::Array> argument = System::Array::NewOf<System::Object>(1);
        argument->SetRef(0, object);
        if (i > 0)
            joined = System::String::Concat(joined.Get(), separator.Get());
        joined = System::String::Concat(joined.Get(), System::String::Format(format.Get(), argument.Get()).Get());
    }
    Log(joined.Get());
}

void XeloDebug::Clear()
{
    GetLines().Clear();
}

// Draws the rectangle of the bounds in x and y, flat at the centre's z; the z extent is not used.
// Extents are half sizes: centre x 10 with extent 3 gives edges at 7 and 13.
void XeloDebug::DrawBounds(const VornaEngine::Bounds& bounds)
{
    using VornaEngine::Vector3;
    const Vector3& c = bounds.center;
    const Vector3& e = bounds.extents;
    const float x0 = c.x - e.x, y0 = c.y - e.y, x1 = c.x + e.x, y1 = c.y + e.y, z = c.z;
    const VornaEngine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    VornaEngine::Debug::DrawLineColored(Vector3{x0, y0, z}, Vector3{x1, y0, z}, red);
    VornaEngine::Debug::DrawLineColored(Vector3{x0, y0, z}, Vector3{x0, y1, z}, red);
    VornaEngine::Debug::DrawLineColored(Vector3{x1, y0, z}, Vector3{x1, y1, z}, red);
    VornaEngine::Debug::DrawLineColored(Vector3{x0, y1, z}, Vector3{x1, y1, z}, red);
}

namespace
{
using OverlayList = System::Collections::Generic::List<Managed::Ref<System::String>>;

void XeloDebugAddLine(OverlayList& lines, const char* label, const core::string& value)
{
    lines.Add(System::String::New(core::string(label) + value));
}

core::string XeloDebugPathOf(VornaEngine::GameObject* gameObject)
{
    return VornaEngine::Object::OperatorBool(gameObject) ? System::String::ToUTF8(XeloTools::GetHierarchy(gameObject).Get())
                                                          : core::string(XeloToolkitTexts::kNoObjectName);
}
}

// Builds a new list on each call, so the state lines never enter the kept lines or count against
// their limit. State lines come first, then the logged ones, oldest first.
Managed::Ref<OverlayList> XeloDebug::OverlayLines()
{
    Managed::Ref<OverlayList> shown = Managed::New<OverlayList>();
    if (s_DebugRaycast)
    {
        static constexpr const char* kSchemeNames[] = {"Mouse", "Touch", "Controller"};
        const int32_t scheme = UICamera::GetCurrentScheme();
        // A scheme outside 0 to 2 has no name in the table and is shown as its number.
        XeloDebugAddLine(*shown, XeloToolkitTexts::kDebugSchemeLabel,
                         scheme >= 0 && scheme <= 2 ? core::string(kSchemeNames[scheme]) : std::to_string(scheme));
        XeloDebugAddLine(*shown, XeloToolkitTexts::kDebugHoveredLabel, XeloDebugPathOf(UICamera::GetHoveredObject().Get()));
        XeloDebugAddLine(*shown, XeloToolkitTexts::kDebugSelectedLabel, XeloDebugPathOf(UICamera::GetSelectedObject().Get()));
        XeloDebugAddLine(*shown, XeloToolkitTexts::kDebugNavigationLabel, XeloDebugPathOf(UICamera::GetNavigationTarget().Get()));
        // The count comes first, then the dragging and typing suffixes, either or both.
        core::string touches = std::to_string(UICamera::GetActiveTouches().GetCount());
        if (UICamera::CountDragSources() > 0)
            touches += XeloToolkitTexts::kDebugDraggingSuffix;
        if (UICamera::GetTextInputFocused())
            touches += XeloToolkitTexts::kDebugTypingSuffix;
        XeloDebugAddLine(*shown, XeloToolkitTexts::kDebugTouchesLabel, touches);
    }
    for (Managed::Ref<System::String>& line : GetLines())
        shown->Add(line);
    return shown;
}

void XeloDebug::OnGUI()
{
    // Each line is drawn twice, black and then white one pixel up and left, which leaves a shadow.
    // The net step is 17 down: the black text starts at y 5, the white at 4, and the next black at
    // 4 + 18 = 22, with x back at 5.
    VornaEngine::Rect rect{5.0f, 5.0f, 1000.0f, 22.0f};
    Managed::Ref<OverlayList> shown = OverlayLines();
    for (Managed::Ref<System::String>& line : *shown)
    {
        VornaEngine::GUI::SetColor(VornaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
        VornaEngine::GUI::DrawTextInRect(rect, line.Get());
        rect.x -= 1.0f;
        rect.y -= 1.0f;
        VornaEngine::GUI::SetColor(VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        VornaEngine::GUI::DrawTextInRect(rect, line.Get());
        rect.y += 18.0f;
        rect.x += 1.0f;
    }
}

VORNA_CLASS_BEGIN(XeloDebug, "", "XeloDebug", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Internal/Debug");
    c.Static("debugRaycast", &s_DebugRaycast);
    c.Static("lines", &s_Lines);
    c.Static("instance", &s_Instance);
    VORNA_NAMED_METHOD("get_debugRaycast", GetDebugRaycast);
    VORNA_NAMED_METHOD("set_debugRaycast", SetDebugRaycast);
    VORNA_METHOD(CreateInstance);
    VORNA_METHOD(Log);
    // Shares the managed name Log with the string version; the parameter type tells them apart.
    VORNA_NAMED_METHOD("Log", LogObjects);
    VORNA_METHOD(Clear);
    VORNA_METHOD(DrawBounds);
    VORNA_METHOD(OnGUI);
VORNA_CLASS_END
