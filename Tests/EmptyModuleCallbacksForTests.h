// The engine's module callbacks (before initialize, create interface, cleanup) emptied for a
// scope, so that a case sees only what the modules it registers add; the end puts back what was
// there.
#pragma once

#include "Runtime/Utilities/EngineCallbackRegistry.h"

class EmptyModuleCallbacksForTests
{
public:
    EmptyModuleCallbacksForTests()
        : m_Registry(GetEngineCallbackRegistry()), m_Before(m_Registry.moduleBeforeInitialize),
          m_Create(m_Registry.moduleCreateInterface), m_Cleanup(m_Registry.moduleCleanup)
    {
        m_Registry.moduleBeforeInitialize = CallbackArray<>();
        m_Registry.moduleCreateInterface = CallbackArray<>();
        m_Registry.moduleCleanup = CallbackArray<>();
    }
    ~EmptyModuleCallbacksForTests()
    {
        m_Registry.moduleBeforeInitialize = m_Before;
        m_Registry.moduleCreateInterface = m_Create;
        m_Registry.moduleCleanup = m_Cleanup;
    }
    EmptyModuleCallbacksForTests(const EmptyModuleCallbacksForTests&) = delete;
    EmptyModuleCallbacksForTests& operator=(const EmptyModuleCallbacksForTests&) = delete;

private:
    EngineCallbackRegistry& m_Registry;
    const CallbackArray<> m_Before;
    const CallbackArray<> m_Create;
    const CallbackArray<> m_Cleanup;
};
