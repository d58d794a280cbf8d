// What the device knows of one compiled shader variant: the shader runtime derives its
// sub-programs from this base (label Shader), so a device's DestroySubProgram can delete one
// once it is done with it.
#pragma once

struct ShaderSubProgram
{
    ShaderSubProgram() = default;
    virtual ~ShaderSubProgram() = default;
    ShaderSubProgram(const ShaderSubProgram&) = delete;
    ShaderSubProgram& operator=(const ShaderSubProgram&) = delete;
};

// Deletes a sub-program made under label Shader; null is ignored.
void DeleteShaderSubProgram(ShaderSubProgram* subProgram);
