// The test executable's one EGL display: every test makes the shell's ES 3 context current.
#pragma once

#include <gtest/gtest.h>

#include "Platform/Shell/ShellGLES.h"

class GLESContextTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SetupGLESContextFromShell(3)); }
};

#include <vector>

#include "Runtime/Utilities/CommandLine.h"

// Parses the given arguments for one scope, then the process's own command line again (the
// parser keeps the argument array, so both must outlive their use).
class ScopedGLESTestCommandLine
{
public:
    explicit ScopedGLESTestCommandLine(std::vector<const char*> arguments)
        : m_SavedArgc(GetCommandLineArgc()), m_SavedArgv(GetCommandLineArgv()), m_Arguments(std::move(arguments))
    {
        ParseCommandLine((int)m_Arguments.size(), m_Arguments.data());
    }
    ~ScopedGLESTestCommandLine() { ParseCommandLine(m_SavedArgc, m_SavedArgv); }

private:
    int m_SavedArgc;
    const char* const* m_SavedArgv;
    std::vector<const char*> m_Arguments;
};
