// The object model with the shader asset's classes, brought up once per test program, and
// shader objects made and destroyed through it.
#pragma once

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Tests/Runtime/Shaders/ShaderModelBuilders.h"
#include "Tests/EngineClassesForTests.h"

namespace shadertest
{
// The null renderer accepts every sub-program name (only the hardware-tier rule applies).
constexpr int32_t kNullRenderer = 4;

// The id of a shader property by name.
inline int32_t Property(const char* name)
{
    int32_t id = -1;
    ShaderPropertyName::Init(&id, name);
    return id;
}

// The classes a program that makes shaders from text registers: the core classes, text assets
// and the shader classes.
inline void RegisterShaderClassesForTests()
{
    InvokeCoreClassRegistrations();
    TextAsset::StaticRegisterClassID();
    InvokeShadersClassRegistrations();
}

inline void BringUpShaderClasses()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    RegisterShaderClassesForTests();
    StartRegisteredClassesForTests();
}

inline Shader* NewShader()
{
    BringUpShaderClasses();
    return static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// An error shader whose one pass has a vertex and a fragment program; AdoptErrorShader makes
// its runtime form the default. The destructor unloads it again.
struct ScopedErrorShader
{
    ScopedErrorShader() : shader(NewShader())
    {
        Lumisyn::RuntimeShader* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
        Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
        AddStagePrograms(*pass, "error");
        Lumisyn::SubShader* subShader = VORNA_NEW(Lumisyn::SubShader, kMemShader)();
        subShader->AddPass(pass);
        runtime->AddSubShader(subShader);
        shader->AdoptParsedRuntimeShader(runtime);
        shader->PostLoad();
        Shader::AdoptErrorShader(shader);
    }
    ~ScopedErrorShader()
    {
        Shader::UnloadDefaultShaders();
        Shader::AdoptErrorShader(nullptr);
        DestroySingleObject(shader);
    }
    ScopedErrorShader(const ScopedErrorShader&) = delete;
    ScopedErrorShader& operator=(const ScopedErrorShader&) = delete;

    Shader* shader;
};
}
