/*
 * Deletes through the base pointer, relying on its virtual destructor.
 */
#include "Runtime/GfxDevice/ShaderSubProgram.h"

#include "Runtime/Memory/Allocation.h"

void DeleteShaderSubProgram(ShaderSubProgram* subProgram)
{
    if (subProgram != nullptr)
        VORNA_DELETE(subProgram, kMemShader);
}
