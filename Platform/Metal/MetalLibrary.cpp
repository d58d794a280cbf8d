#include "Platform/Metal/MetalLibrary.h"

#include <shaderc/shaderc.h>

#include "Platform/Metal/MetalFunction.h"
#include "Platform/Metal/MetalShaderSections.h"

// Compiles one section to SPIR-V; false with error set to the compiler's messages.
static bool CompileSection(shaderc_compiler_t compiler, shaderc_compile_options_t options, const MetalShaderSection& section,
    std::vector<uint32_t>& spirv, std::string& error)
{
    // The line directive keeps the compiler's line numbers those of the whole source.
    std::string text = "#version 450\n#line " + std::to_string(section.firstLine) + "\n" + section.body;
    shaderc_shader_kind kind = section.stage == MetalShaderStage::Vertex ? shaderc_glsl_vertex_shader : shaderc_glsl_fragment_shader;
    shaderc_compilation_result_t result =
        shaderc_compile_into_spv(compiler, text.data(), text.size(), kind, section.name.c_str(), "main", options);
    bool ok = result && shaderc_result_get_compilation_status(result) == shaderc_compilation_status_success;
    if (ok)
    {
        const uint32_t* words = reinterpret_cast<const uint32_t*>(shaderc_result_get_bytes(result));
        spirv.assign(words, words + shaderc_result_get_length(result) / sizeof(uint32_t));
    }
    else
    {
        error = result ? shaderc_result_get_error_message(result) : "the shader compiler failed to start";
        if (error.empty())
            error = section.name + ": compiling failed";
    }
    if (result)
        shaderc_result_release(result);
    return ok;
}

// The process's one compiler and its options. Making a compiler starts the GLSL front end, and
// releasing the last one stops it, so that each library compiled with a compiler of its own had
// the front end build its built-in symbol tables again (most of a library's compile time). Both
// are only read by compiles, which may run on several threads at once; they stay for the
// process's life.
struct SharedShaderCompiler
{
    shaderc_compiler_t compiler = nullptr;
    shaderc_compile_options_t options = nullptr;
};

static const SharedShaderCompiler& GetSharedShaderCompiler()
{
    static const SharedShaderCompiler shared = [] {
        SharedShaderCompiler made;
        made.compiler = shaderc_compiler_initialize();
        made.options = shaderc_compile_options_initialize();
        if (made.options)
            shaderc_compile_options_set_target_env(made.options, shaderc_target_env_vulkan, shaderc_env_version_vulkan_1_3);
        return made;
    }();
    return shared;
}

std::shared_ptr<MetalLibrary> MetalLibrary::Create(const std::shared_ptr<MetalDevice>& device, const std::string& source, std::string& error)
{
    std::vector<MetalShaderSection> sections;
    if (!SplitMetalShaderSections(source, sections, error))
        return nullptr;
    const SharedShaderCompiler& shared = GetSharedShaderCompiler();
    if (!shared.compiler || !shared.options)
    {
        error = "the shader compiler failed to start";
        return nullptr;
    }
    std::shared_ptr<MetalLibrary> library(new MetalLibrary());
    for (const MetalShaderSection& section : sections)
    {
        std::vector<uint32_t> spirv;
        if (!CompileSection(shared.compiler, shared.options, section, spirv, error))
        {
            library.reset();
            break;
        }
        std::shared_ptr<MetalFunction> function = MetalFunction::Create(device, section.name, section.stage, spirv);
        if (!function)
        {
            error = section.name + ": Vulkan refused the compiled module";
            library.reset();
            break;
        }
        library->m_Functions.push_back(function);
    }
    return library;
}

std::shared_ptr<MetalFunction> MetalLibrary::NewFunctionWithName(const std::string& name) const
{
    for (const std::shared_ptr<MetalFunction>& function : m_Functions)
        if (function->GetName() == name)
            return function;
    return nullptr;
}

std::vector<std::string> MetalLibrary::GetFunctionNames() const
{
    std::vector<std::string> names;
    for (const std::shared_ptr<MetalFunction>& function : m_Functions)
        names.push_back(function->GetName());
    return names;
}
