// The environment of a test program that runs managed code and needs nothing else brought up:
// its classes registered, then the script host started under the program's name; the host
// stops at the end.
#pragma once

#include <gtest/gtest.h>

#include "Tests/ScriptHostForTests.h"

class ScriptHostEnvironmentForTests : public testing::Environment
{
public:
    // testAssembly, when given, follows "VornaEngine.dll".
    ScriptHostEnvironmentForTests(const char* programName, void (*registerClasses)(), const char* testAssembly = nullptr)
        : m_ProgramName(programName), m_RegisterClasses(registerClasses), m_TestAssembly(testAssembly)
    {
    }

    void SetUp() override
    {
        m_RegisterClasses();
        if (m_TestAssembly != nullptr)
            m_Host.Start(m_ProgramName, {m_TestAssembly});
        else
            m_Host.Start(m_ProgramName, {});
    }
    void TearDown() override { m_Host.Stop(); }

private:
    const char* m_ProgramName;
    void (*m_RegisterClasses)();
    const char* m_TestAssembly;
    ScriptHostForTests m_Host;
};
