/*
 * Implements a behaviour that appends its operation and label to one file-wide journal whenever a
 * manager calls it. Joining puts one node into each of three managers under the same execution
 * order, and leaving takes all three out again. The journal is shared by all instances, so its
 * order is the order of the calls across them.
 */
#include "BehaviourTestSupport.h"

namespace
{
std::vector<std::string> s_Calls;

// Recorded before main, ahead of the class passes of the shared environment.
const bool s_Registered = [] {
    TestBehaviour::StaticRegisterClassID();
    return true;
}();
}

IMPLEMENT_OBJECT_CLASS(TestBehaviour, nullptr, nullptr, nullptr)

TestBehaviour::TestBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

void TestBehaviour::Record(const char* operation)
{
    s_Calls.push_back(std::string(operation) + " " + m_Label);
}

void TestBehaviour::Update()
{
    // Written before the hook runs, so the entry precedes anything the hook causes.
    Record("update");
    if (m_OnUpdate)
        m_OnUpdate(*this);
}

void TestBehaviour::FixedUpdate()
{
    Record("fixed");
}

void TestBehaviour::LateUpdate()
{
    Record("late");
}

void TestBehaviour::AddToManager()
{
    GetBehaviourManager().AddToList(m_UpdateNode, m_ExecutionOrder);
    GetFixedBehaviourManager().AddToList(m_FixedUpdateNode, m_ExecutionOrder);
    GetLateBehaviourManager().AddToList(m_LateUpdateNode, m_ExecutionOrder);
}

void TestBehaviour::RemoveFromManager()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
}

std::vector<std::string>& BehaviourCalls()
{
    return s_Calls;
}
