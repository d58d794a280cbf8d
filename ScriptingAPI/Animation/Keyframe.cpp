#include "ScriptingAPI/Animation/Keyframe.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Keyframe, "VornaEngine", "Keyframe", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(time);
    VORNA_FIELD(value);
    VORNA_FIELD(inSlope);
    VORNA_FIELD(outSlope);
    VORNA_METHOD(ConstructTimeValue);
    VORNA_METHOD(ConstructWithSlopes);
    VORNA_NAMED_METHOD("get_time", GetTime);
    VORNA_NAMED_METHOD("set_time", SetTime);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_inTangent", GetInSlope);
    VORNA_NAMED_METHOD("set_inTangent", SetInSlope);
    VORNA_NAMED_METHOD("get_outTangent", GetOutSlope);
    VORNA_NAMED_METHOD("set_outTangent", SetOutSlope);
    VORNA_NAMED_METHOD("get_tangentMode", GetTangentMode);
    VORNA_NAMED_METHOD("set_tangentMode", SetTangentMode);
VORNA_CLASS_END
