// A post-effect's shader for the benchmarks: its template's passes compiled for the GLES device,
// full-screen, kept by the benchmark's scene.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

// The scene makes the shader, while the caller's deque holds the program texts, so both must be
// kept for as long as the shader is in use.
inline VornaEngine::Shader* PostEffectBenchmarkShader(forwardlooptest::ForwardLoopScene& scene, std::deque<std::string>& sources, const char* name)
{
    // Starts at the first template, which stands when no name matches; the list must not be empty.
    const ShaderTemplate* found = GetPostEffectShaders().front();
    for (const ShaderTemplate* shader : GetPostEffectShaders())
        if (std::string(shader->name) == name)
            found = shader;
    std::vector<forwardlooptest::PassDescription> passes;
    for (const ShaderTemplatePass& pass : found->passes)
    {
        // A deque's push_back leaves earlier strings where they are, so each c_str pointer already
        // given to a description stays valid while later passes are added.
        sources.push_back(MakeGlesProgramText(pass, {}));
        forwardlooptest::PassDescription description{sources.back().c_str(), Lumisyn::kLightModeAlways, false};
        description.fullScreen = true;
        passes.push_back(description);
    }
    return static_cast<VornaEngine::Shader*>(GetOrCreateScriptingWrapper(&scene.NewShader(passes)));
}
