// Script curves over the engine curve: made from keys (non-finite dropped, sorted), keys added
// at their sorted place or refused at an equal time, read by index and as fresh arrays, and
// released so that later calls raise "GetRef"; keyframes built flat or with slopes.
#include <gtest/gtest.h>

#include <limits>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
using ScriptKey = VornaEngine::Keyframe;

// Builds the managed array in the order given, without sorting or filtering, so that the tests can
// hand unsorted and non-finite keys to the curve.
Managed::Ref<System::Array> CurveKeyArray(std::initializer_list<ScriptKey> keys)
{
    Managed::Ref<System::Array> array = System::Array::New(Managed::ClassOf<ScriptKey>::Get(), int32_t(keys.size()));
    int32_t i = 0;
    for (const ScriptKey& key : keys)
        array->At<ScriptKey>(i++) = key;
    return array;
}

Managed::Ref<VornaEngine::AnimationCurve> NewCurve(System::Array* keys)
{
    // The object is created first and constructed by the explicit call after it, which lets the
    // tests choose the constructor that takes keys.
    Managed::Ref<VornaEngine::AnimationCurve> curve(
        static_cast<VornaEngine::AnimationCurve*>(ScriptingObjectNew(&VornaEngine::AnimationCurve::StaticClass())));
    curve->ConstructWithKeys(keys);
    return curve;
}
}

TEST(AnimationCurveBindings, KeysAreCopiedWithoutNonFiniteOnesAndSortedByTime)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Managed::Ref<System::Array> keys =
        CurveKeyArray({ScriptKey::ConstructTimeValue(2.0f, 20.0f), ScriptKey::ConstructTimeValue(1.0f, 10.0f),
                       ScriptKey::ConstructTimeValue(nan, 5.0f), ScriptKey::ConstructTimeValue(3.0f, infinity),
                       ScriptKey::ConstructWithSlopes(0.0f, 0.0f, 1.0f, 2.0f)});
    // Five keys go in. The one with a NaN time and the one with an infinite value are dropped, and
    // the remaining times 2, 1, 0 come out as 0, 1, 2.
    Managed::Ref<VornaEngine::AnimationCurve> curve = NewCurve(keys.Get());
    ASSERT_EQ(3, curve->GetLength());
    const float times[] = {0.0f, 1.0f, 2.0f};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(times[i], curve->GetItem(i).time) << i;
    // The key passed last now sits at index 0 and still has its out slope of 2, so slopes move
    // along with their key when sorting.
    EXPECT_EQ(2.0f, curve->GetKey_Internal(0).outSlope);
    // The curve keeps its own copy of the array, and hands out fresh ones.
    keys->At<ScriptKey>(0).value = 99.0f;
    // Element 0 of the source array was the key at time 2, which the curve holds at index 2. Its
    // value is still 20, not the 99 written to the array.
    EXPECT_EQ(20.0f, curve->GetItem(2).value);
    Managed::Ref<System::Array> read = curve->GetKeys();
    ASSERT_EQ(3, read->GetLength());
    read->At<ScriptKey>(1).value = -1.0f;
    EXPECT_EQ(10.0f, curve->GetItem(1).value);
    // Time 1.5 lies between two keys, so this compares interpolation through the script call with
    // that of the native curve behind the same object.
    EXPECT_EQ(curve->Evaluate(1.5f), static_cast<::AnimationCurve*>(curve->GetNativePtr())->Evaluate(1.5f));
    // The native curve starts with clamped ends.
    EXPECT_EQ(2, static_cast<::AnimationCurve*>(curve->GetNativePtr())->GetPreInfinity());
    curve->Finalize();
}

TEST(AnimationCurveBindings, AddedKeysTakeTheirSortedPlaceAndAnEqualTimeIsRefused)
{
    Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
    // A curve made without keys already owns a native curve, so it can be queried at once: it has
    // length 0, an empty key array and evaluates to 0.
    ASSERT_NE(nullptr, curve->GetNativePtr());
    EXPECT_EQ(0, curve->GetLength());
    EXPECT_EQ(0, curve->GetKeys()->GetLength());
    EXPECT_EQ(0.0f, curve->Evaluate(0.5f));
    // The result is the index the key ends up at. Time 1 lands at 0 in the empty curve, then time
    // 0 goes in front of it and also returns 0, moving the first key to index 1. A second key at
    // time 1 returns -1 and leaves the stored value at 1, not 5.
    EXPECT_EQ(0, curve->AddKey(ScriptKey::ConstructTimeValue(1.0f, 1.0f)));
    EXPECT_EQ(0, curve->AddKey_Internal(ScriptKey::ConstructTimeValue(0.0f, 0.0f)));
    EXPECT_EQ(-1, curve->AddKey(ScriptKey::ConstructTimeValue(1.0f, 5.0f)));
    EXPECT_EQ(2, curve->GetLength());
    EXPECT_EQ(1.0f, curve->GetItem(1).value);

    // Two keys make 0 and 1 the valid indices, so 2 is the first one past the end; a negative
    // index raises the same exception.
    EXPECT_EQ("GetKey", MessageRaisedBy<System::IndexOutOfRangeException>([&] { curve->GetItem(2); }));
    EXPECT_EQ("GetKey", MessageRaisedBy<System::IndexOutOfRangeException>([&] { curve->GetItem(-1); }));
    curve->Finalize();
}

TEST(AnimationCurveBindings, CleanUpClearsThePointerSoLaterCallsRaiseGetRef)
{
    Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
    curve->Cleanup();
    EXPECT_EQ(nullptr, curve->GetNativePtr());
    curve->Cleanup();  // nothing left to free
    // Evaluating, counting, reading and adding all raise the same exception once the pointer is
    // cleared, whatever their arguments are.
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { curve->Evaluate(0.0f); }));
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { curve->GetLength(); }));
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { curve->GetKeys(); }));
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { curve->AddKey(ScriptKey{}); }));
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { curve->GetItem(0); }));
    // Calling the registered entry point directly allows a null script object, which raises the
    // same message as an object whose native pointer is cleared.
    auto* length = RegisteredCall<int32_t(ScriptingObjectPtr)>("VornaEngine.AnimationCurve::get_length");
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { length(nullptr); }));
    auto* cleanup = RegisteredCall<void(ScriptingObjectPtr)>("VornaEngine.AnimationCurve::Cleanup");
    // Unlike the queries, cleanup accepts a null object without raising.
    cleanup(nullptr);
    // Finalize runs here on a curve already cleaned up, so it has to cope with a cleared pointer
    // as well.
    curve->Finalize();
}

TEST(KeyframeMembers, AFlatKeyHasZeroSlopesAndTheTangentModeStaysZero)
{
    ScriptKey key = ScriptKey::ConstructTimeValue(1.5f, 2.0f);
    EXPECT_EQ(1.5f, key.GetTime());
    EXPECT_EQ(2.0f, key.GetValue());
    EXPECT_EQ(0.0f, key.GetInSlope());
    EXPECT_EQ(0.0f, key.GetOutSlope());
    // The setter accepts 3 but the mode still reads 0, whereas the slope setter below does change
    // its field.
    key.SetTangentMode(3);
    EXPECT_EQ(0, key.GetTangentMode());
    key.SetOutSlope(4.0f);
    EXPECT_EQ(4.0f, key.outSlope);
}
