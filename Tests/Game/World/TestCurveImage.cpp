/*
 * Builds the managed fixtures for the curve animator tests: a linear curve, and stored calls that
 * route an event to the counting image by method name. The registration block at the end is what
 * makes Started and Finished findable by that name, so a name passed to AddCurveCall has to match
 * one listed there.
 */
#include "Tests/Game/World/TestCurveImage.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Events/PersistentEventBase.h"
#include "ScriptingAPI/Events/StoredCalls.h"

namespace curvetest
{
VORNA_ASSEMBLY(GetCurveTestAssembly, "GameWorldTests.dll")

Managed::Ref<VornaEngine::AnimationCurve> RisingCurve()
{
    Managed::Ref<System::Array> keys = System::Array::NewOf<VornaEngine::Keyframe>(2);
    // Both tangents are 1, the slope from (0, 0) to (1, 1), so the curve stays straight, with 0.25
    // at time 0.25.
    keys->At<VornaEngine::Keyframe>(0) = VornaEngine::Keyframe{0.0f, 0.0f, 1.0f, 1.0f};
    keys->At<VornaEngine::Keyframe>(1) = VornaEngine::Keyframe{1.0f, 1.0f, 1.0f, 1.0f};
    Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
    curve->ConstructWithKeys(keys.Get());
    return curve;
}

void AddCurveCall(VornaEngine::Events::PersistentEvent& event, TestCurveImage& target, const char* method)
{
    Managed::Ref<VornaEngine::Events::StoredCall> call = Managed::New<VornaEngine::Events::StoredCall>();
    call->m_CallTarget = &target;
    call->m_CallMethodName = System::String::New(method);
    call->m_CallMode = VornaEngine::Events::kStoredCallNoArgument;
    call->m_CallState = 2;
    event.GetStoredCallGroup()->m_StoredCalls->Add(call);
}
}

VORNA_CLASS_BEGIN(curvetest::TestCurveImage, "CurveTests", "TestCurveImage", curvetest::GetCurveTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Started);
    VORNA_METHOD(Finished);
VORNA_CLASS_END
