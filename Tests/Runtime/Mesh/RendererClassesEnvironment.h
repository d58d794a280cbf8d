// A test program's engine for renderer tests: the job system (unless one runs), the core
// classes with the program's own registrations, the core transfer functions and the vertex
// formats; torn down in reverse order.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

class RendererClassesEnvironment : public testing::Environment
{
public:
    explicit RendererClassesEnvironment(void (*invokeRegistrations)()) : m_InvokeRegistrations(invokeRegistrations) {}
    void SetUp() override
    {
        m_Jobs.Acquire();
        BringUpClasses(m_InvokeRegistrations);
        RegisterCoreTransferFunctions();
        InitializeMeshVertexFormatManager();
        StaticVertexFormat::InitializeAll();
    }
    void TearDown() override
    {
        CleanupMeshVertexFormatManager();
        UnregisterCoreTransferFunctions();
        CleanupAllClasses();
        m_Jobs.Release();
    }

private:
    void (*m_InvokeRegistrations)();
    MainJobSystemForTests m_Jobs;
};
