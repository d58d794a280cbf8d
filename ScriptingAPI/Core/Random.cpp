/*
 * Hands the seeded generator's calls to the engine through internal calls, each named by its
 * managed signature and held in a function-local static. The values that are records (vectors, a
 * quaternion) come back through a pointer: the getter zero-fills a local, passes its address and
 * returns it by value. The registration at the end also lists the draws whose bodies are inline in
 * the header.
 */
#include "ScriptingAPI/Core/Random.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
void Random::InitState(int32_t seed)
{
    static Managed::InternalCall<void(int32_t)> s_Call("VornaEngine.Random::InitState(System.Int32)");
    s_Call(seed);
}

void Random::GetRandomUnitCircle(Vector2& result)
{
    static Managed::InternalCall<void(Vector2*)> s_Call("VornaEngine.Random::GetRandomUnitCircle(VornaEngine.Vector2&)");
    s_Call(&result);
}

Vector2 Random::PointInUnitCircle()
{
    // The engine call fills a record the caller owns, so the property form needs this local to
    // turn that into a returned value.
    Vector2 result{};
    GetRandomUnitCircle(result);
    return result;
}

Vector3 Random::PointOnUnitSphere()
{
    static Managed::InternalCall<void(Vector3*)> s_Call("VornaEngine.Random::INTERNAL_get_onUnitSphere(VornaEngine.Vector3&)");
    Vector3 result{};
    s_Call(&result);
    return result;
}

Quaternion Random::GetRotation()
{
    static Managed::InternalCall<void(Quaternion*)> s_Call("VornaEngine.Random::INTERNAL_get_rotation(VornaEngine.Quaternion&)");
    Quaternion result{};
    s_Call(&result);
    return result;
}
}

VORNA_CLASS_BEGIN(VornaEngine::Random, "VornaEngine", "Random", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(InitState);
    VORNA_METHOD(Range);
    VORNA_METHOD(RandomRangeInt);
    VORNA_METHOD(RangeInt);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_METHOD(GetRandomUnitCircle);
    VORNA_NAMED_METHOD("get_insideUnitCircle", PointInUnitCircle);
    VORNA_NAMED_METHOD("get_onUnitSphere", PointOnUnitSphere);
    VORNA_NAMED_METHOD("get_rotation", GetRotation);
VORNA_CLASS_END
