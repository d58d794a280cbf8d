/*
 * Fills in a skin's default text-editing settings and registers them for managed code. The flash
 * speed is the one value worked out on reading: a negative stored value hands the question to the
 * engine.
 */
#include "ScriptingAPI/GUI/GUISettings.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

namespace VornaEngine
{
void GUISettings::Construct()
{
    m_DoubleClickSelectsWord = true;
    m_TripleClickSelectsLine = true;
    m_CursorColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Negative means "not set", so a new skin follows the engine until a value of 0 or more is
    // stored.
    m_CursorFlashSpeed = -1.0f;
    m_SelectionColor = Color{0.5f, 0.5f, 1.0f, 1.0f};
}

float GUISettings::GetCursorFlashSpeed() const
{
    // A stored 0 counts as set and is returned as it is. The engine's answer is not stored, so
    // each read with a negative value asks again.
    return m_CursorFlashSpeed >= 0.0f ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed();
}

float GUISettings::Internal_GetCursorFlashSpeed()
{
    // The static is constructed once, on the first call, and reused afterwards.
    static Managed::InternalCall<float()> s_Call("VornaEngine.GUISettings::Internal_GetCursorFlashSpeed()");
    return s_Call();
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUISettings, "VornaEngine", "GUISettings", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("m_DoubleClickSelectsWord", m_DoubleClickSelectsWord).Attribute<VornaEngine::SerializeField>();
    VORNA_NAMED_FIELD("m_TripleClickSelectsLine", m_TripleClickSelectsLine).Attribute<VornaEngine::SerializeField>();
    VORNA_NAMED_FIELD("m_CursorColor", m_CursorColor).Attribute<VornaEngine::SerializeField>();
    // This holds the raw value, so -1 stays -1 here even though get_cursorFlashSpeed answers with
    // the engine's number.
    VORNA_NAMED_FIELD("m_CursorFlashSpeed", m_CursorFlashSpeed).Attribute<VornaEngine::SerializeField>();
    VORNA_NAMED_FIELD("m_SelectionColor", m_SelectionColor).Attribute<VornaEngine::SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_doubleClickSelectsWord", GetDoubleClickSelectsWord);
    VORNA_NAMED_METHOD("get_tripleClickSelectsLine", GetTripleClickSelectsLine);
    VORNA_NAMED_METHOD("get_cursorColor", GetCursorColor);
    VORNA_NAMED_METHOD("set_cursorColor", SetCursorColor);
    VORNA_NAMED_METHOD("get_cursorFlashSpeed", GetCursorFlashSpeed);
    VORNA_NAMED_METHOD("set_cursorFlashSpeed", SetCursorFlashSpeed);
    VORNA_NAMED_METHOD("get_selectionColor", GetSelectionColor);
    VORNA_METHOD(Internal_GetCursorFlashSpeed);
VORNA_CLASS_END
