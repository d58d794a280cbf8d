/*
 * Defines the test classes' statics and longer method bodies, then describes the classes to the
 * managed runtime in one registration block per type, all under TestAssembly. C++ inheritance and
 * the registration are separate: interface links, nesting, visibility, virtual slots and
 * attributes are stated only in the blocks. A change to a member in the header therefore has to be
 * matched in its block here.
 */
#include "Tests/Platform/ManagedRuntime/TestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"

namespace Tests
{
VORNA_ASSEMBLY(TestAssembly, "ManagedRuntimeTests.dll")

std::atomic<int> Node::s_Destroyed{0};
Managed::Ref<Node> Node::s_Shared;
int Finalizable::s_Finalized = 0;
std::atomic<int> CollectsWhileMade::s_Destroyed{0};

CollectsWhileMade::CollectsWhileMade(int32_t marker) : m_Marker(marker)
{
    // Runs before the caller has received the new object, so no reference of the caller's protects
    // it yet. m_Marker is already stored by then.
    Managed::CollectGarbage();
}

void Node::Fail()
{
    Managed::Raise<System::InvalidOperationException>("node failed");
}

void Catcher::OnUnhandled(System::Object*, System::UnhandledExceptionEventArgs* args)
{
    // A second call replaces the stored exception and flag, while m_Calls keeps the total.
    m_Caught = args->GetExceptionObject();
    m_Terminating = args->GetIsTerminating();
    ++m_Calls;
}

void Catcher::Throw()
{
    Managed::Raise<System::NotSupportedException>();
}

Managed::Enumerator Walker::Walk(int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i)
    {
        // Counted before the wait is yielded. Walk(3) yields waits of 0, 1 and 2 seconds and then
        // a null, leaving m_Steps three higher; zero or negative steps yield just the null.
        ++m_Steps;
        co_yield WaitForSeconds(static_cast<float>(i));
    }
    co_yield nullptr;
}

Managed::Enumerator Walker::Explode()
{
    co_yield nullptr;
    // Sits behind the first yield, so the exception appears only once the enumerator is resumed
    // past it.
    Managed::Raise<System::ArgumentException>("boom");
}
}

using namespace Managed;

VORNA_VALUE_TYPE_BEGIN(Tests::Vector3, "Tests", "Vector3", Tests::TestAssembly, kClassPublic | kClassSerializable)
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(z).Public();
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(Tests::Mood, "Tests", "Mood", Tests::TestAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::FormerlyNamedAttribute, "Tests", "FormerlyNamedAttribute", Tests::TestAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::IDrawable, "Tests", "IDrawable", Tests::TestAssembly, kClassPublic | kClassInterface | kClassAbstract)
    c.AbstractMethod<void()>("Draw");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::Node, "Tests", "Node", Tests::TestAssembly, kClassPublic | kClassSerializable)
    VORNA_IMPLEMENTS(Tests::IDrawable);
    VORNA_FIELD(m_Value).Public();
    VORNA_FIELD(m_Next).Public().Attribute<Tests::FormerlyNamedAttribute>("next", 3);
    VORNA_FIELD(m_Other);
    VORNA_FIELD(m_Position).Public();
    VORNA_FIELD(m_Mood);
    VORNA_STATIC_FIELD(s_Shared).Public();
    // Construct, not a C++ constructor, is the managed constructor, and it is what sets m_Value to
    // 42.
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Add);
    VORNA_METHOD(Scale);
    VORNA_METHOD(GetNext);
    VORNA_METHOD(Twice);
    VORNA_METHOD(Fail);
    VORNA_METHOD(DropOther);
    VORNA_METHOD(Kind).Virtual();
    // Node does not derive from IDrawable in C++; this method stands beside VORNA_IMPLEMENTS and
    // shares the name and signature of the interface's Draw.
    VORNA_METHOD(Draw);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::SpecialNode, "Tests", "SpecialNode", Tests::TestAssembly, kClassPublic | kClassSerializable)
    VORNA_METHOD(Kind).Override();
    // Same name as Node's Add but with one parameter, and not marked as an override.
    VORNA_METHOD(Add);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::NestedThing, "Tests", "NestedThing", Tests::TestAssembly, kClassPublic)
    VORNA_NESTED_IN(Tests::SpecialNode);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::Finalizable, "Tests", "Finalizable", Tests::TestAssembly, kClassPublic)
    VORNA_FINALIZER();
    VORNA_FIELD(m_Partner);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::WaitForSeconds, "Tests", "WaitForSeconds", Tests::TestAssembly, kClassPublic)
    VORNA_FIELD(m_Seconds);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::CollectsWhileMade, "Tests", "CollectsWhileMade", Tests::TestAssembly, kClassPublic)
    VORNA_FIELD(m_Marker);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::Catcher, "Tests", "Catcher", Tests::TestAssembly, kClassPublic)
    VORNA_FIELD(m_Caught);
    VORNA_METHOD(OnUnhandled);
    VORNA_METHOD(Throw);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::Walker, "Tests", "Walker", Tests::TestAssembly, kClassPublic)
    VORNA_FIELD(m_Steps);
    VORNA_METHOD(Walk);
VORNA_CLASS_END
