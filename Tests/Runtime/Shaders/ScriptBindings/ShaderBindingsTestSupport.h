// The managed runtime over the shader classes, a recording device, and a parsed shader with a
// colour, a float, a texture and one pass, named "Test/Bindings" in the script mapper.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace shaderbindingtest
{
int32_t Id(const char* name);
Managed::Ref<System::String> Text(const char* text);

using ::MessageRaisedBy;
}

class ShaderBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A material on the test shader, destroyed after the test.
    Material& NewMaterial();
    template<class T>
    T* Wrapper(Object& native)
    {
        return static_cast<T*>(GetOrCreateScriptingWrapperFor(native));
    }
    static void* GetOrCreateScriptingWrapperFor(Object& native);
    size_t LogCount(const std::string& text) const;

    ScopedShaderTestDevice m_Device;
    Shader* m_Shader = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
    std::vector<Object*> m_Made;
    LogCapture m_Log;
};
