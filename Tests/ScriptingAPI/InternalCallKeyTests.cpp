// The managed members look their internal calls up by the full key with the parameter list and
// hand the engine a zero-filled result record. Spies registered under the full keys before any
// test runs take precedence over the engine's names without the list; they check the result
// record and pass the call on to the engine.
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

namespace
{
// Counts the calls that came through one full key and remembers whether the result record was
// still zero on arrival.
struct KeySpy
{
    int calls = 0;
    bool resultsZeroFilled = true;

    void Saw(const void* result, size_t size)
    {
        ++calls;
        static const unsigned char kZeros[64] = {};
        // Once false, the flag stays false, so one bad call is not hidden by later good ones. The
        // size may not exceed the 64 bytes of kZeros.
        resultsZeroFilled = resultsZeroFilled && std::memcmp(result, kZeros, size) == 0;
    }
};

KeySpy s_SlerpSpy;
KeySpy s_InverseSpy;
KeySpy s_TRSSpy;

template<class F>
F* EngineCall(const char* name)
{
    // Looks up the name without a parameter list. The full key would lead back to the spy and
    // recurse without end. F has to match the engine function's signature, as the cast checks
    // nothing.
    return reinterpret_cast<F*>(const_cast<void*>(Managed::ResolveInternalCall(name)));
}

void SpySlerp(const float* a, const float* b, float t, float* result)
{
    // The record has to be checked before the call is passed on, because the engine writes its
    // answer into it. The sizes are those of the float results: 3 floats make 12 bytes, a
    // quaternion 16 and a matrix 64.
    s_SlerpSpy.Saw(result, 12);
    EngineCall<void(const float*, const float*, float, float*)>("VornaEngine.Vector3::INTERNAL_CALL_Slerp")(a, b, t, result);
}

void SpyInverse(const float* q, float* result)
{
    s_InverseSpy.Saw(result, 16);
    EngineCall<void(const float*, float*)>("VornaEngine.Quaternion::INTERNAL_CALL_Inverse")(q, result);
}

void SpyTRS(const float* position, const float* rotation, const float* scale, float* result)
{
    s_TRSSpy.Saw(result, 64);
    EngineCall<void(const float*, const float*, const float*, float*)>("VornaEngine.Matrix4x4::INTERNAL_CALL_TRS")(position, rotation,
                                                                                                                   scale, result);
}

class InternalCallKeyEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The keys must match the managed signature to the letter, including the & of reference
        // parameters and the absence of spaces.
        Managed::RegisterInternalCall(
            "VornaEngine.Vector3::INTERNAL_CALL_Slerp(VornaEngine.Vector3&,VornaEngine.Vector3&,System.Single,VornaEngine.Vector3&)",
            reinterpret_cast<const void*>(&SpySlerp));
        Managed::RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_Inverse(VornaEngine.Quaternion&,VornaEngine.Quaternion&)",
                                      reinterpret_cast<const void*>(&SpyInverse));
        Managed::RegisterInternalCall("VornaEngine.Matrix4x4::INTERNAL_CALL_TRS(VornaEngine.Vector3&,VornaEngine.Quaternion&,"
                                      "VornaEngine.Vector3&,VornaEngine.Matrix4x4&)",
                                      reinterpret_cast<const void*>(&SpyTRS));
    }
};

// This initializer runs before main, so GoogleTest knows the environment by the time it starts the
// tests. It also takes ownership of the object, so nothing here deletes it.
testing::Environment* const s_KeyEnvironment = testing::AddGlobalTestEnvironment(new InternalCallKeyEnvironment);
}

TEST(InternalCallKeys, MembersResolveTheFullKeyAndPassZeroFilledResults)
{
    // The spies stay registered for the whole program and other tests may go through them as well,
    // so calls are measured as differences and not as totals.
    const int slerpCalls = s_SlerpSpy.calls;
    const int inverseCalls = s_InverseSpy.calls;
    const int trsCalls = s_TRSSpy.calls;

    const VornaEngine::Vector3 halfway = VornaEngine::Vector3::Slerp({1, 0, 0}, {0, 1, 0}, 0.5f);
    const VornaEngine::Quaternion inverse = VornaEngine::Quaternion::Inverse({1, 2, 3, 4});
    const VornaEngine::Matrix4x4 trs = VornaEngine::Matrix4x4::TRS({1, 2, 3}, VornaEngine::Quaternion::GetIdentity(), {1, 1, 1});

    EXPECT_EQ(s_SlerpSpy.calls, slerpCalls + 1);
    EXPECT_EQ(s_InverseSpy.calls, inverseCalls + 1);
    EXPECT_EQ(s_TRSSpy.calls, trsCalls + 1);
    EXPECT_TRUE(s_SlerpSpy.resultsZeroFilled);
    EXPECT_TRUE(s_InverseSpy.resultsZeroFilled);
    EXPECT_TRUE(s_TRSSpy.resultsZeroFilled);
    // The engine's answers come through.
    EXPECT_NEAR(halfway.x, halfway.y, 1e-6f);
    // The engine negates x, y and z and keeps w, without dividing by the squared length, which is
    // 30 for this input.
    EXPECT_EQ(inverse.x, -1.0f);
    EXPECT_EQ(inverse.w, 4.0f);
    // Row 1, column 3 holds the y part of the translation (1, 2, 3).
    EXPECT_EQ(trs.m13, 2.0f);
}
