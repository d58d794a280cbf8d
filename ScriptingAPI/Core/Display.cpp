/*
 * Keeps the list of display objects and answers size and mouse queries through native calls. The
 * list getters first make sure a list exists. The engine replaces it with RecreateDisplayList and
 * announces the change with FireDisplaysUpdated, a separate step that the rebuild does not run
 * itself. The list and the main display are separate statics that must change together, because
 * GetMain reads its own static and not entry 0 of the list.
 */
#include "ScriptingAPI/Core/Display.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
Managed::Ref<System::Array> Display::s_Displays;
Managed::Ref<Display> Display::s_MainDisplay;
Managed::Ref<System::MulticastDelegate> Display::s_OnDisplaysUpdated;

Managed::Ref<Display> Display::MakeDisplay(void* native)
{
    Managed::Ref<Display> display = Managed::New<Display>();
    display->m_NativeDisplay = native;
    return display;
}

void Display::EnsureDisplayList()
{
    // The list alone is the guard: once RecreateDisplayList has stored one, this returns at once
    // and the one-display default cannot overwrite it.
    if (s_Displays)
        return;
    Managed::Ref<System::Array> displays = System::Array::New(StaticClass(), 1);
    Managed::Ref<Display> main = MakeDisplay(nullptr);
    displays->SetRef(0, main.Get());
    s_Displays = displays;
    s_MainDisplay = main;
}

Managed::Ref<System::Array> Display::GetDisplays()
{
    EnsureDisplayList();
    return s_Displays;
}

Managed::Ref<Display> Display::GetMain()
{
    EnsureDisplayList();
    return s_MainDisplay;
}

namespace
{
using DisplaySizeCall = Managed::InternalCall<void(void*, int32_t*, int32_t*)>;

// The native call reports both sizes at once and the side not asked for is dropped, so reading
// width and height takes two calls. Both start at 0, which is the answer if the call writes
// nothing.
int32_t DisplaySizeComponent(DisplaySizeCall& call, void* native, bool height)
{
    int32_t width = 0;
    int32_t heightValue = 0;
    call(native, &width, &heightValue);
    return height ? heightValue : width;
}

// These stand outside the methods because the width and height getters share them.
DisplaySizeCall s_DisplayRenderingSize("VornaEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
DisplaySizeCall s_DisplaySystemSize("VornaEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
}

int32_t Display::GetRenderingWidth()
{
    return DisplaySizeComponent(s_DisplayRenderingSize, m_NativeDisplay, false);
}

int32_t Display::GetRenderingHeight()
{
    return DisplaySizeComponent(s_DisplayRenderingSize, m_NativeDisplay, true);
}

int32_t Display::GetSystemWidth()
{
    return DisplaySizeComponent(s_DisplaySystemSize, m_NativeDisplay, false);
}

int32_t Display::GetSystemHeight()
{
    return DisplaySizeComponent(s_DisplaySystemSize, m_NativeDisplay, true);
}

Vector3 Display::RelativeMouseAt(Vector3 inputMouseCoordinates)
{
    static Managed::InternalCall<int32_t(int32_t, int32_t, int32_t*, int32_t*)> s_Call(
        "VornaEngine.Display::RelativeMouseAtImpl(System.Int32,System.Int32,System.Int32&,System.Int32&)");
    int32_t relativeX = 0;
    int32_t relativeY = 0;
    // Truncated towards zero, as a cast does.
    const int32_t index = s_Call(int32_t(inputMouseCoordinates.x), int32_t(inputMouseCoordinates.y), &relativeX, &relativeY);
    // The display index travels in z as a float: relative position (120, 45) on display 1 comes
    // back as (120, 45, 1). The z of the input is ignored.
    return Vector3{float(relativeX), float(relativeY), float(index)};
}

void Display::RecreateDisplayList(System::Array* nativeDisplays)
{
    if (nativeDisplays == nullptr)
        Managed::ThrowNullReference();
    const int32_t count = nativeDisplays->GetLength();
    Managed::Ref<System::Array> displays = System::Array::New(StaticClass(), count);
    for (int32_t i = 0; i < count; ++i)
        displays->SetRef(i, MakeDisplay(nativeDisplays->At<void*>(i)).Get());
    // Entry 0 is read before the statics are assigned, so an empty array raises here and leaves
    // the old list and main display in place.
    Managed::Ref<Display> main(static_cast<Display*>(displays->GetRef(0)));
    s_Displays = displays;
    s_MainDisplay = main;
}

void Display::FireDisplaysUpdated()
{
    // The local reference keeps the handler alive if, while running, it replaces or clears the
    // static through SetOnDisplaysUpdated.
    const Managed::Ref<System::MulticastDelegate> handler = s_OnDisplaysUpdated;
    if (handler)
        handler->Invoke(nullptr);
}

// Replaces the stored handler and does not add to it, so several listeners must arrive as one
// combined delegate.
void Display::SetOnDisplaysUpdated(System::MulticastDelegate* handler)
{
    s_OnDisplaysUpdated = handler;
}
}

VORNA_CLASS_BEGIN(VornaEngine::Display, "VornaEngine", "Display", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("nativeDisplay", m_NativeDisplay);
    c.Static("displays", &Self::s_Displays);
    c.Static("_mainDisplay", &Self::s_MainDisplay);
    c.Static("onDisplaysUpdated", &Self::s_OnDisplaysUpdated);
    VORNA_NAMED_METHOD("get_displays", GetDisplays);
    VORNA_NAMED_METHOD("get_main", GetMain);
    VORNA_NAMED_METHOD("get_renderingWidth", GetRenderingWidth);
    VORNA_NAMED_METHOD("get_renderingHeight", GetRenderingHeight);
    VORNA_NAMED_METHOD("get_systemWidth", GetSystemWidth);
    VORNA_NAMED_METHOD("get_systemHeight", GetSystemHeight);
    VORNA_METHOD(RelativeMouseAt);
    VORNA_METHOD(RecreateDisplayList);
    VORNA_METHOD(FireDisplaysUpdated);
    VORNA_NAMED_METHOD("set_onDisplaysUpdated", SetOnDisplaysUpdated);
VORNA_CLASS_END
