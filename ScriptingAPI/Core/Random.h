// VornaEngine.Random: the engine's one seeded generator (the same seed gives the same values).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
struct Vector2;
struct Vector3;
struct Quaternion;

class Random : public System::Object
{
    VORNA_CLASS(Random, System::Object)
public:
    static void InitState(int32_t seed);
    // The draws are inline: scripts make many of them a frame.
    // Between min and max, both included, either order.
    static float Range(float min, float max)
    {
        static Managed::InternalCall<float(float, float)> s_Call("VornaEngine.Random::Range(System.Single,System.Single)");
        return s_Call(min, max);
    }
    // From min included towards max excluded; min itself (no draw) when they are equal.
    static int32_t RandomRangeInt(int32_t min, int32_t max)
    {
        static Managed::InternalCall<int32_t(int32_t, int32_t)> s_Call("VornaEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
        return s_Call(min, max);
    }
    // The integer form of Range: min included, max excluded.
    static int32_t RangeInt(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
    static float GetValue()
    {
        static Managed::InternalCall<float()> s_Call("VornaEngine.Random::get_value()");
        return s_Call();
    }
    static void GetRandomUnitCircle(Vector2& result);
    static Vector2 PointInUnitCircle();
    static Vector3 PointOnUnitSphere();
    static Quaternion GetRotation();
};
}
