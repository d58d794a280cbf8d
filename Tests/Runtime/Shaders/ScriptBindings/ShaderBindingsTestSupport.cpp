/*
 * Builds what the binding tests stand on: a managed runtime registered once for the test program
 * and, for each test, a shader parsed from text with a script mapper that knows it by name. SetUp
 * parses and adopts the shader, then swaps the mapper into the manager context. TearDown puts the
 * previous mapper back before it destroys anything. Materials made in between are collected in a
 * list, so that they can be destroyed ahead of their shader.
 */
#include "Tests/Runtime/Shaders/ScriptBindings/ShaderBindingsTestSupport.h"

#include <algorithm>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostEnvironmentForTests.h"
#include "Tests/ScriptedGraphicsClassesForTests.h"

namespace
{
// Runs during static initialisation, before gtest starts its environments. gtest owns the object
// from then on, so nothing here deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "ShaderBindingsTests",
    &RegisterScriptedGraphicsClassesForTests));
}

namespace shaderbindingtest
{
int32_t Id(const char* name)
{
    int32_t id = -1;
    ShaderPropertyName::Init(&id, name);
    return id;
}

Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}
}

void ShaderBindingsTest::SetUp()
{
    m_Shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::string text =
        "Shader \"Test/Bindings\" { Properties { _Color (\"c\", Color) = (1, 0.5, 0, 1) _F (\"f\", Float) = 1.5 "
        "_MainTex (\"t\", 2D) = \"white\" { } } SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { "
        "Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } } } }";
    dynamic_array<int32_t> dependencies(kMemShader);
    Lumisyn::ShaderErrors errors;
    Lumisyn::ParsedShader* parsed = nullptr;
    m_Shader->AdoptParsedRuntimeShader(
        Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false, &parsed, errors, 4, nullptr));
    // The shader has taken the runtime form by now; the parsed tree is a separate result that the
    // caller has to destroy.
    Lumisyn::DestroyParsedShader(parsed);
    m_Shader->PostLoad();
    ASSERT_NE(nullptr, m_Shader->GetRuntimeShader());

    // Read before the slot is overwritten, as TearDown needs it.
    m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
    m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kScriptMapperSlot, m_Mapper);
    m_Mapper->AddShader(m_Shader, "Test/Bindings");
}

void ShaderBindingsTest::TearDown()
{
    SetManagerInContext(kScriptMapperSlot, m_PreviousMapper);
    // Materials go first, since they were created on m_Shader.
    for (Object* made : m_Made)
        DestroySingleObject(made);
    DestroySingleObject(m_Mapper);
    DestroySingleObject(m_Shader);
}

Material& ShaderBindingsTest::NewMaterial()
{
    Material* material = Material::NewForShader(m_Shader, 0);
    m_Made.push_back(material);
    return *material;
}

void* ShaderBindingsTest::GetOrCreateScriptingWrapperFor(Object& native)
{
    return GetOrCreateScriptingWrapper(&native);
}

size_t ShaderBindingsTest::LogCount(const std::string& text) const
{
    return size_t(std::count(m_Log.messages.begin(), m_Log.messages.end(), text));
}
