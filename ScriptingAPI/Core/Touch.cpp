/*
 * Describes the touch record to the managed runtime as a value type, field by field in memory
 * order, followed by its read accessors.
 */
#include "ScriptingAPI/Core/Touch.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Touch, "VornaEngine", "Touch", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_FingerId", m_FingerId);
    VORNA_NAMED_FIELD("m_Position", m_Position);
    VORNA_NAMED_FIELD("m_RawPosition", m_RawPosition);
    VORNA_NAMED_FIELD("m_PositionDelta", m_PositionDelta);
    VORNA_NAMED_FIELD("m_TimeDelta", m_TimeDelta);
    VORNA_NAMED_FIELD("m_TapCount", m_TapCount);
    VORNA_NAMED_FIELD("m_Phase", m_Phase);
    VORNA_NAMED_FIELD("m_Type", m_Type);
    VORNA_NAMED_FIELD("m_Pressure", m_Pressure);
    // The managed name has a small m after the prefix, unlike the C++ member, so the two spellings
    // are not interchangeable.
    VORNA_NAMED_FIELD("m_maximumPossiblePressure", m_MaximumPossiblePressure);
    VORNA_NAMED_FIELD("m_Radius", m_Radius);
    VORNA_NAMED_FIELD("m_RadiusVariance", m_RadiusVariance);
    VORNA_NAMED_FIELD("m_AltitudeAngle", m_AltitudeAngle);
    VORNA_NAMED_FIELD("m_AzimuthAngle", m_AzimuthAngle);
    // The accessors are static functions that take the touch by const reference, which keeps the
    // struct plain data of 68 bytes.
    VORNA_METHOD(GetFingerId);
    VORNA_METHOD(GetPosition);
    VORNA_METHOD(GetDeltaPosition);
    VORNA_METHOD(GetTapCount);
    VORNA_METHOD(GetPhase);
    VORNA_METHOD(GetTouchKind);
    VORNA_METHOD(GetPressure);
VORNA_CLASS_END
