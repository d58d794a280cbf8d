/*
 * Maps fixed indices to names and to the CRC-32 IDs of those names. The names are a constant
 * array; the IDs are hashed from it in one go on the first valid request and then kept. Both
 * lookups check the index first, so a bad one gives a neutral value and reads nothing outside the
 * arrays.
 */
#include "Runtime/Animation/Kinetra/GenericValueNames.h"

#include <cstring>

#include "Runtime/Utilities/CRC32.h"

namespace Kinetra
{
namespace
{
// The position is the index, so entries must stay in step with GenericValueIndex: GravityWeight is
// entry 43, PositionX entry 92. Renaming an entry changes its ID, and a list shorter than the
// count would leave null pointers for strlen.
const char* const kGenericValueNames[kGenericValueCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax", "MaxMin",
    "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC", "WeightD", "WeightE",
    "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime", "PreviousValue", "GravityWeight",
    "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed",
    "StateExitTime", "DoTransition", "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime",
    "StateMachineWeight", "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT",
    "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX",
    "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ",
    "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX",
    "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX",
    "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve",
};

// Wraps the array so that the builder lambda can return it by value.
struct GenericValueIDTable
{
    uint32_t ids[kGenericValueCount];
};

// A function-local static: built once under the language's thread-safe guard.
const GenericValueIDTable& GetGenericValueIDTable()
{
    static const GenericValueIDTable table = [] {
        GenericValueIDTable built{};
        // The terminating zero is not part of the hash.
        for (int32_t i = 0; i < kGenericValueCount; ++i)
            built.ids[i] = ComputeCRC32(kGenericValueNames[i], std::strlen(kGenericValueNames[i]));
        return built;
    }();
    return table;
}
}

uint32_t GetGenericValueID(int32_t index)
{
    return index >= 0 && index < kGenericValueCount ? GetGenericValueIDTable().ids[index] : 0;
}

// The result is a string literal the caller must not free; out of range it is empty, not null.
const char* GetGenericValueName(int32_t index)
{
    return index >= 0 && index < kGenericValueCount ? kGenericValueNames[index] : "";
}
}
