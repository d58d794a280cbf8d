#include "ScriptingAPI/GUI/RectOffset.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"

namespace VornaEngine
{
// One wrapper per member: the cached internal call with this object first.
#define RECT_OFFSET_GETTER(Member, Name)                                                        \
    int32_t RectOffset::Member()                                                                \
    {                                                                                           \
        static Managed::InternalCall<int32_t(RectOffset*)> s_Call("VornaEngine.RectOffset::" Name "()"); \
        return s_Call(this);                                                                    \
    }
#define RECT_OFFSET_SETTER(Member, Name)                                                                   \
    void RectOffset::Member(int32_t value)                                                                 \
    {                                                                                                      \
        static Managed::InternalCall<void(RectOffset*, int32_t)> s_Call("VornaEngine.RectOffset::" Name "(System.Int32)"); \
        s_Call(this, value);                                                                               \
    }
RECT_OFFSET_GETTER(GetLeft, "get_left")
RECT_OFFSET_SETTER(SetLeft, "set_left")
RECT_OFFSET_GETTER(GetRight, "get_right")
RECT_OFFSET_SETTER(SetRight, "set_right")
RECT_OFFSET_GETTER(GetTop, "get_top")
RECT_OFFSET_SETTER(SetTop, "set_top")
RECT_OFFSET_GETTER(GetBottom, "get_bottom")
RECT_OFFSET_SETTER(SetBottom, "set_bottom")
RECT_OFFSET_GETTER(GetHorizontal, "get_horizontal")
RECT_OFFSET_GETTER(GetVertical, "get_vertical")
#undef RECT_OFFSET_GETTER
#undef RECT_OFFSET_SETTER

void RectOffset::Construct()
{
    Init();
}

void RectOffset::Finalize()
{
    try
    {
        Cleanup();
    }
    catch (...)
    {
        System::Object::Finalize();
        throw;
    }
    System::Object::Finalize();
}

Rect RectOffset::Remove(const Rect& rect)
{
    static Managed::InternalCall<void(RectOffset*, Rect*, Rect*)> s_Call(
        "VornaEngine.RectOffset::INTERNAL_CALL_Remove(VornaEngine.RectOffset,VornaEngine.Rect&,VornaEngine.Rect&)");
    return CallForRecord<Rect>(s_Call, this, rect);
}

void RectOffset::Init()
{
    static Managed::InternalCall<void(RectOffset*)> s_Call("VornaEngine.RectOffset::Init()");
    s_Call(this);
}

void RectOffset::Cleanup()
{
    static Managed::InternalCall<void(RectOffset*)> s_Call("VornaEngine.RectOffset::Cleanup()");
    s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::RectOffset, "VornaEngine", "RectOffset", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FINALIZER();
    VORNA_NAMED_METHOD("get_left", GetLeft);
    VORNA_NAMED_METHOD("set_left", SetLeft);
    VORNA_NAMED_METHOD("get_right", GetRight);
    VORNA_NAMED_METHOD("set_right", SetRight);
    VORNA_NAMED_METHOD("get_top", GetTop);
    VORNA_NAMED_METHOD("set_top", SetTop);
    VORNA_NAMED_METHOD("get_bottom", GetBottom);
    VORNA_NAMED_METHOD("set_bottom", SetBottom);
    VORNA_NAMED_METHOD("get_horizontal", GetHorizontal);
    VORNA_NAMED_METHOD("get_vertical", GetVertical);
    VORNA_METHOD(Remove);
    VORNA_METHOD(Init);
    VORNA_METHOD(Cleanup);
VORNA_CLASS_END
