/*
 * Forwards a style state's background and text colour to engine calls looked up by name, and
 * registers the class with the managed runtime. Construct has the engine set up a new record,
 * while the two-argument constructor takes an existing record and remembers its style. Finalize
 * later reads that style to decide whether the record is released. SetBackground writes to the
 * engine and also keeps a managed reference, which is all GetBackground reads.
 */
#include "ScriptingAPI/GUI/GUIStyleState.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace VornaEngine
{
// m_Background starts out null, so GetBackground returns null until SetBackgroundCache or
// SetBackground runs, even if the record already has a texture.
GUIStyleState::GUIStyleState(GUIStyle* source, void* record) : m_Ptr(record), m_SourceStyle(source)
{
}

void GUIStyleState::Construct()
{
    static Managed::InternalCall<void(GUIStyleState*)> s_Call("VornaEngine.GUIStyleState::Init()");
    s_Call(this);
}

void GUIStyleState::Finalize()
{
    static Managed::InternalCall<void(GUIStyleState*)> s_Call("VornaEngine.GUIStyleState::Cleanup()");
    Managed::FinalizeAfter(*this, [&] {
        // m_SourceStyle doubles as the ownership mark. Clearing it on a bound state would make
        // this release a record that belongs to the style.
        if (!m_SourceStyle)
            s_Call(this);
    });
}

void GUIStyleState::SetBackground(Texture2D* background)
{
    static Managed::InternalCall<void(GUIStyleState*, Texture2D*)> s_Call(
        "VornaEngine.GUIStyleState::SetBackgroundInternal(VornaEngine.Texture2D)");
    s_Call(this, background);
    // Without this GetBackground would go on returning the previous texture, since it never asks
    // the engine.
    m_Background = background;
}

void GUIStyleState::SetTextColor(const Color& color)
{
    static Managed::InternalCall<void(GUIStyleState*, const Color*)> s_Call(
        "VornaEngine.GUIStyleState::INTERNAL_set_textColor(VornaEngine.Color&)");
    s_Call(this, &color);
}

Managed::Ref<Texture2D> GUIStyleState::GetBackgroundInternal()
{
    static Managed::InternalCall<System::Object*(GUIStyleState*)> s_Call("VornaEngine.GUIStyleState::GetBackgroundInternal()");
    return Managed::Cast<Texture2D>(s_Call(this));
}

Managed::Ref<Texture2D> GUIStyleState::GetBackgroundInternalFromDeserialization()
{
    static Managed::InternalCall<System::Object*(GUIStyleState*)> s_Call(
        "VornaEngine.GUIStyleState::GetBackgroundInternalFromDeserialization()");
    return Managed::Cast<Texture2D>(s_Call(this));
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUIStyleState, "VornaEngine", "GUIStyleState", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    VORNA_NAMED_FIELD("m_SourceStyle", m_SourceStyle);
    VORNA_NAMED_FIELD("m_Background", m_Background);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FINALIZER();
    VORNA_NAMED_METHOD("get_background", GetBackground);
    VORNA_NAMED_METHOD("set_background", SetBackground);
    VORNA_NAMED_METHOD("set_textColor", SetTextColor);
    VORNA_METHOD(GetBackgroundInternal);
    VORNA_METHOD(GetBackgroundInternalFromDeserialization);
VORNA_CLASS_END
