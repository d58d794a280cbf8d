// Shader lookup by name: the script mapper with its legacy names and hide-flags rule, its
// stored form with the transfer flag that keeps the names, and the converter's lookup in
// both modes.
#include <gtest/gtest.h>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Tests/Runtime/Shaders/ConsoleCapture.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"

namespace
{
using namespace shadertest;

// A shader whose parsed name is the given one.
Shader* NewNamedShader(const char* name)
{
    Shader* shader = NewShader();
    GetCurrentShaderName() = name;
    Lumisyn::RuntimeShader* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
    runtime->AddSubShader(MakeSubShader({MakePass(nullptr)}));
    shader->AdoptParsedRuntimeShader(runtime);
    GetCurrentShaderName().clear();
    return shader;
}

// Installs a mapper in slot 4 and destroys it with its shaders afterwards.
class ScriptMapperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        BringUpShaderClasses();
        m_Previous = GetManagerFromContext(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(
            Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
    }
    void TearDown() override
    {
        SetManagerInContext(kScriptMapperSlot, m_Previous);
        DestroySingleObject(m_Mapper);
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
    }
    Shader* Add(const char* name, uint32_t hideFlags = 0)
    {
        Shader* shader = NewNamedShader(name);
        shader->SetHideFlags(hideFlags);
        m_Mapper->AddShader(shader, name);
        m_Shaders.push_back(shader);
        return shader;
    }

    ScriptMapper* m_Mapper = nullptr;
    Object* m_Previous = nullptr;
    std::vector<Shader*> m_Shaders;
};

TEST_F(ScriptMapperTest, LegacyNamesAreRetriedUnderTheirCurrentNames)
{
    Shader* diffuse = Add("Legacy Shaders/Diffuse");
    Shader* specular = Add("Legacy Shaders/Specular");
    Shader* skybox = Add("Skybox/6 Sided");
    struct Case
    {
        const char* name;
        Shader* expected;
    };
    const Case cases[] = {
        {"Diffuse", diffuse},        {"Legacy Shaders/Diffuse", diffuse}, {" Glossy", specular},
        {"Glossy", nullptr},         {"RenderFX/Skybox", skybox},         {"diffuse", nullptr},
        {" Diffuse", diffuse},       {"Specular", specular},              {"Bumped Diffuse", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, m_Mapper->LookupShaderByName(c.name)) << "'" << c.name << "'";
    EXPECT_EQ(nullptr, m_Mapper->FindShader("Diffuse"));
    EXPECT_STREQ("Legacy Shaders/Transparent/Cutout/Soft Edge Unlit",
                 FindLegacyShaderName("Transparent/Cutout/Soft Edge Unlit"));
    EXPECT_EQ(nullptr, FindLegacyShaderName("Legacy Shaders/Diffuse"));
}

TEST_F(ScriptMapperTest, HiddenBuiltinDuplicatesDoNotReplaceTheFirst)
{
    // Entries of one name are walked in instance-id order; "second" is the later one there.
    for (uint32_t hideFlags : {61u, 1u})
    {
        const std::string name = "Custom/Same" + std::to_string(hideFlags);
        Shader* x = Add(name.c_str());
        Shader* y = Add(name.c_str());
        Shader* first = x->GetInstanceID() < y->GetInstanceID() ? x : y;
        Shader* second = first == x ? y : x;
        second->SetHideFlags(hideFlags);
        EXPECT_EQ(hideFlags == 61u ? first : second, m_Mapper->FindShader(name)) << hideFlags;
    }
}

TEST_F(ScriptMapperTest, StoredNamesAndTheFlagThatKeepsThem)
{
    Shader* a = Add("Custom/A");
    Add("Custom/B");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*m_Mapper, bytes, 0);

    ScriptMapper* copy =
        static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromMemory(*copy, bytes, 0);
    EXPECT_EQ(2u, copy->GetObjectToName().size());
    EXPECT_EQ(a, copy->FindShader("Custom/A"));

    // With the flag and no preloading only the bool is stored and read: the names stay.
    dynamic_array<uint8_t> flagged(kMemTempAlloc);
    WriteObjectToMemory(*m_Mapper, flagged, kTransferScriptMapperKeepsNames);
    EXPECT_LT(flagged.size(), bytes.size());
    ScriptMapper* kept =
        static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Shader* other = Add("Custom/Kept");
    kept->AddShader(other, "Custom/Kept");
    ReadObjectFromMemory(*kept, flagged, kTransferScriptMapperKeepsNames);
    ASSERT_EQ(1u, kept->GetObjectToName().size());
    EXPECT_EQ(other, kept->FindShader("Custom/Kept"));
    EXPECT_FALSE(kept->GetPreloadShaders());
    DestroySingleObject(copy);
    DestroySingleObject(kept);
}

TEST_F(ScriptMapperTest, ConverterLookupInBothModesKeepsTheCurrentName)
{
    Shader* mapped = Add("Custom/Mapped");
    Shader* listed = NewNamedShader("Legacy Shaders/VertexLit");
    m_Shaders.push_back(listed);
    GetCurrentShaderName() = "Test/Converting";

    // List mode: only the list, which never grows; legacy names match the parsed name.
    dynamic_array<int32_t> list(kMemTempAlloc);
    list.push_back(listed->GetInstanceID());
    EXPECT_EQ(listed, FindShaderByName("VertexLit", list, true));
    EXPECT_EQ(nullptr, FindShaderByName("Custom/Mapped", list, true));
    EXPECT_EQ(1u, list.size());

    // Mapper mode: found shaders join the list once.
    EXPECT_EQ(mapped, FindShaderByName("Custom/Mapped", list, false));
    EXPECT_EQ(mapped, FindShaderByName("Custom/Mapped", list, false));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(mapped->GetInstanceID(), list[1]);
    EXPECT_EQ(nullptr, FindShaderByName("Custom/Absent", list, false));
    EXPECT_EQ("Test/Converting", GetCurrentShaderName());

    // The runtime shader's fallback goes through the same lookup.
    Lumisyn::RuntimeShader* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
    runtime->AddSubShader(MakeSubShader({MakePass("Vertex")}));
    runtime->fallbackName = "Custom/Mapped";
    runtime->AppendFallback(list, false);
    EXPECT_EQ(2, runtime->GetSubShaderCount());
    VORNA_DELETE(runtime, kMemShader);
    GetCurrentShaderName().clear();
}
}
