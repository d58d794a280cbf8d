#include "ScriptingAPI/GUI/RectOffset.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"

namespace VornaEngine
{
// The edges' cached internal calls: their members are inline in the header.
RectOffset::EdgeGetter RectOffset::s_GetLeft("VornaEngine.RectOffset::get_left()");
RectOffset::EdgeGetter RectOffset::s_GetRight("VornaEngine.RectOffset::get_right()");
RectOffset::EdgeGetter RectOffset::s_GetTop("VornaEngine.RectOffset::get_top()");
RectOffset::EdgeGetter RectOffset::s_GetBottom("VornaEngine.RectOffset::get_bottom()");
RectOffset::EdgeSetter RectOffset::s_SetLeft("VornaEngine.RectOffset::set_left(System.Int32)");
RectOffset::EdgeSetter RectOffset::s_SetRight("VornaEngine.RectOffset::set_right(System.Int32)");
RectOffset::EdgeSetter RectOffset::s_SetTop("VornaEngine.RectOffset::set_top(System.Int32)");
RectOffset::EdgeSetter RectOffset::s_SetBottom("VornaEngine.RectOffset::set_bottom(System.Int32)");

// One wrapper per other member: the cached internal call with this object first.
#define RECT_OFFSET_GETTER(Member, Name)                                                        \
    int32_t RectOffset::Member()                                                                \
    {                                                                                           \
        static Managed::InternalCall<int32_t(RectOffset*)> s_Call("VornaEngine.RectOffset::" Name "()"); \
        return s_Call(this);                                                                    \
    }
RECT_OFFSET_GETTER(GetHorizontal, "get_horizontal")
RECT_OFFSET_GETTER(GetVertical, "get_vertical")
#undef RECT_OFFSET_GETTER

RectOffset::RectOffset(System::Object* sourceStyle, void* record) : m_Ptr(record), m_SourceStyle(sourceStyle)
{
}

void RectOffset::Construct()
{
    Init();
}

void RectOffset::ConstructForStyle(System::Object* sourceStyle, void* record)
{
    m_SourceStyle = sourceStyle;
    m_Ptr = record;
}

void RectOffset::ConstructWithEdges(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    Init();
    SetLeft(left);
    SetRight(right);
    SetTop(top);
    SetBottom(bottom);
}

// A borrowed record belongs to its style.
void RectOffset::Finalize()
{
    Managed::FinalizeAfter(*this, [&] {
        if (!m_SourceStyle)
            Cleanup();
    });
}

Rect RectOffset::Remove(const Rect& rect)
{
    static Managed::InternalCall<void(RectOffset*, Rect*, Rect*)> s_Call(
        "VornaEngine.RectOffset::INTERNAL_CALL_Remove(VornaEngine.RectOffset,VornaEngine.Rect&,VornaEngine.Rect&)");
    return CallForRecord<Rect>(s_Call, this, rect);
}

Managed::Ref<System::String> RectOffset::ToText()
{
    return System::String::New("RectOffset (l:" + std::to_string(GetLeft()) + " r:" + std::to_string(GetRight()) +
                               " t:" + std::to_string(GetTop()) + " b:" + std::to_string(GetBottom()) + ")");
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
    VORNA_NAMED_FIELD("m_SourceStyle", m_SourceStyle);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructForStyle);
    VORNA_CONSTRUCTOR(ConstructWithEdges);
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
    VORNA_NAMED_METHOD("ToString", ToText);
    VORNA_METHOD(Init);
    VORNA_METHOD(Cleanup);
VORNA_CLASS_END
