// Managed classes the runtime tests run against (assembly "ManagedRuntimeTests.dll").
#pragma once

#include <atomic>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Core/Object.h"

namespace System
{
class String;
}

namespace Tests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

struct Vector3
{
    float x, y, z;
};

// The values skip 1, so Angry is second in position but has the value 2; code that mixed up
// position and value would show it here.
enum class Mood : int32_t
{
    Calm = 0,
    Angry = 2,
};

class FormerlyNamedAttribute : public System::Object
{
    VORNA_CLASS(FormerlyNamedAttribute, System::Object)
};

// Has no C++ virtual Draw: the method and the interface and abstract flags exist only in the
// registration.
class IDrawable : public System::Object
{
    VORNA_CLASS(IDrawable, System::Object)
};

// Counts live instances so tests can watch destruction.
class Node : public System::Object
{
    VORNA_CLASS(Node, System::Object)
public:
    // Adds one per destroyed Node, a SpecialNode included, since the base destructor runs for it
    // too.
    ~Node() override { ++s_Destroyed; }
    static std::atomic<int> s_Destroyed;
    static Managed::Ref<Node> s_Shared;

    void Construct() { m_Value = 42; }
    // The float is cut toward zero before the sum: after Construct, Add(1, 2.9f) gives 1 + 2 + 42
    // = 45.
    int32_t Add(int32_t a, float b) { return a + static_cast<int32_t>(b) + m_Value; }
    // Works through the reference, so the caller's own vector changes.
    void Scale(Vector3& v, float factor)
    {
        v.x *= factor;
        v.y *= factor;
        v.z *= factor;
    }
    Managed::Ref<Node> GetNext() const { return m_Next; }
    static int32_t Twice(int32_t v) { return v * 2; }
    void Fail();
    // Lets go of what m_Other holds (a test's last reference to the delegate calling this).
    int32_t DropOther()
    {
        m_Other = nullptr;
        // Touches this object after the release, so the Node must outlive whatever m_Other held.
        // The first call after Construct returns 43.
        return ++m_Value;
    }
    virtual int32_t Kind() const { return 1; }
    void Draw() {}

    int32_t m_Value;
    Managed::Ref<Node> m_Next;
    Managed::Ref<System::Object> m_Other;
    Vector3 m_Position;
    Mood m_Mood;
};

class SpecialNode : public Node
{
    VORNA_CLASS(SpecialNode, Node)
public:
    int32_t Kind() const override { return 2; }
    // Hides the two-argument Add for C++ callers using a SpecialNode; after Construct, Add(8)
    // leaves m_Value at 50.
    void Add(int32_t a) { m_Value += a; }

    struct Inner
    {
    };
};

// Sits at namespace scope in C++; only its registration nests it in SpecialNode.
class NestedThing : public System::Object
{
    VORNA_CLASS(NestedThing, System::Object)
};

class Finalizable : public System::Object
{
    VORNA_CLASS(Finalizable, System::Object)
public:
    void Finalize() override { ++s_Finalized; }
    static int s_Finalized;
    // Typed as the base object, so two Finalizables can refer to each other and form a cycle.
    Managed::Ref<System::Object> m_Partner;
};

class WaitForSeconds : public System::Object
{
    VORNA_CLASS(WaitForSeconds, System::Object)
public:
    // Just stores the number, unchecked; Walk passes 0 for its first step.
    explicit WaitForSeconds(float seconds) : m_Seconds(seconds) {}
    float m_Seconds;
};

// Its C++ constructor runs a collection, as one on another thread may run while an object is made.
class CollectsWhileMade : public System::Object
{
    VORNA_CLASS(CollectsWhileMade, System::Object)
public:
    explicit CollectsWhileMade(int32_t marker);
    ~CollectsWhileMade() override { ++s_Destroyed; }
    static std::atomic<int> s_Destroyed;
    int32_t m_Marker;
};

class Catcher : public System::Object
{
    VORNA_CLASS(Catcher, System::Object)
public:
    void OnUnhandled(System::Object* sender, System::UnhandledExceptionEventArgs* args);
    void Throw();

    Managed::Ref<System::Object> m_Caught;
    int32_t m_Calls;
    bool m_Terminating;
};

// Derives from the engine's Object, unlike the other classes here, which have System::Object at
// their root.
class Walker : public VornaEngine::Object
{
    VORNA_CLASS(Walker, VornaEngine::Object)
public:
    Managed::Enumerator Walk(int32_t steps);
    Managed::Enumerator Explode();
    int32_t m_Steps;
};
}

VORNA_DECLARE_VALUE_TYPE(Tests::Vector3)
VORNA_DECLARE_VALUE_TYPE(Tests::Mood)
