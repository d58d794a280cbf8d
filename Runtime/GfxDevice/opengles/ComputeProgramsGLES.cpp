// The compute programs of the GLES device: building them from one compute-shader text, reflecting
// what they read and write into the kernel's lists, their uniforms and their dispatch.
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/opengles/ComputeGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslReflectionGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// What the opaque program pointer handed to callers points to. NewComputeProgram allocates it and
// DeleteComputeProgram frees it with the same memory label.
struct ComputeProgramGLES
{
    GLuint program;
};

// Does not test for null; the methods that take a program pointer do so before they get here.
GLuint ProgramName(void* program)
{
    return static_cast<ComputeProgramGLES*>(program)->program;
}

// Covers float, signed and unsigned images in the 2D, 3D, cube and 2D-array shapes. A uniform of
// another image type is not recorded by ReflectComputeProgram.
bool IsImageType(GLenum type)
{
    switch (type)
    {
        case GL_IMAGE_2D: case GL_IMAGE_3D: case GL_IMAGE_CUBE: case GL_IMAGE_2D_ARRAY:
        case GL_INT_IMAGE_2D: case GL_INT_IMAGE_3D: case GL_INT_IMAGE_CUBE: case GL_INT_IMAGE_2D_ARRAY:
        case GL_UNSIGNED_INT_IMAGE_2D: case GL_UNSIGNED_INT_IMAGE_3D: case GL_UNSIGNED_INT_IMAGE_CUBE:
        case GL_UNSIGNED_INT_IMAGE_2D_ARRAY: return true;
        default: return false;
    }
}

// Columns and rows of a float matrix type; false for anything else.
bool MatrixShape(GLenum type, int32_t& columns, int32_t& rows)
{
    // GL names a matrix type by columns and then rows, so GL_FLOAT_MAT2x3 has 2 columns of 3 rows.
    // The order matters to SetComputeUniform, which picks its call from both numbers.
    static const struct
    {
        GLenum gl;
        int32_t columns, rows;
    } kShapes[] = {{GL_FLOAT_MAT2, 2, 2},   {GL_FLOAT_MAT3, 3, 3},   {GL_FLOAT_MAT4, 4, 4},
                   {GL_FLOAT_MAT2x3, 2, 3}, {GL_FLOAT_MAT2x4, 2, 4}, {GL_FLOAT_MAT3x2, 3, 2},
                   {GL_FLOAT_MAT3x4, 3, 4}, {GL_FLOAT_MAT4x2, 4, 2}, {GL_FLOAT_MAT4x3, 4, 3}};
    for (const auto& shape : kShapes)
        if (shape.gl == type)
        {
            columns = shape.columns;
            rows = shape.rows;
            return true;
        }
    // The outputs are left alone for other types, so the caller's defaults remain.
    return false;
}

// The pointer leads into the array and is good only until the array grows.
ComputeResourceInfo* FindByName(dynamic_array<ComputeResourceInfo>& list, int32_t nameId)
{
    for (ComputeResourceInfo& entry : list)
        if (entry.nameId == nameId)
            return &entry;
    return nullptr;
}

// Appended anew, or with update the entry of the same name takes the values (the fallback list is
// searched when the first has none).
void Record(dynamic_array<ComputeResourceInfo>& list, const ComputeResourceInfo& info, bool update,
            dynamic_array<ComputeResourceInfo>* fallback = nullptr)
{
    if (!update)
    {
        list.push_back(info);
        return;
    }
    // An update never adds an entry: a name found in neither list is dropped, so the lists keep
    // the length and order of the first reflection.
    ComputeResourceInfo* entry = FindByName(list, info.nameId);
    if (entry == nullptr && fallback != nullptr)
        entry = FindByName(*fallback, info.nameId);
    if (entry != nullptr)
        *entry = info;
}

// An atomic counter waiting for its buffer. Counters turn up among the uniforms, before the
// storage blocks are listed, so they are kept by buffer name until the blocks can be matched to
// them.
struct PendingCounter
{
    int32_t nameId;
    int32_t binding;
    int32_t offset;
};
} // namespace

// Returns null when there is no code, or when compiling or linking fails; otherwise the caller
// owns the result and gives it to DeleteComputeProgram.
void* ComputeGLES::NewComputeProgram(const uint8_t* code, uint32_t size)
{
    if (code == nullptr || size == 0)
        return nullptr;
    ApiGLES& api = m_Device.GetApi();
    const char* text = reinterpret_cast<const char*>(code);
    // The text ends at its first zero byte or at size, whichever comes first. Copying it into a
    // string supplies the terminator that the compile call needs even when the input has none.
    const core::string source(text, strnlen(text, size));
    GLuint shader = api.CompileShader(5, source.c_str());
    if (!api.CheckShader(shader))
        return nullptr;
    GLuint program = api.CreateComputeProgram(shader);
    api.LinkProgram(program);
    // A linked program no longer depends on the shader object, so the object can go whatever the
    // link result was.
    api.DeleteShader(shader);
    if (!api.CheckProgram(program))
    {
        ErrorString("ERROR: Unable to link compute shader!");
        return nullptr;
    }
    return VORNA_NEW(ComputeProgramGLES, kMemGfxDevice){program};
}

void ComputeGLES::DeleteComputeProgram(void* program)
{
    if (program == nullptr)
        return;
    ComputeProgramGLES* record = static_cast<ComputeProgramGLES*>(program);
    // The GL name has to be read out of the record before the record is freed.
    m_Device.GetApi().DeleteProgram(record->program);
    VORNA_DELETE(record, kMemGfxDevice);
}

// Fills the kernel's lists in one pass over uniform blocks, then uniforms, then storage blocks, an
// order the later steps rely on. constantBuffers is shared by name, so a block already listed is
// not added twice. With update set, the resource lists are kept and their entries take the values
// of this program.
void ComputeGLES::ReflectComputeProgram(void* handle, ComputeKernelInfo* kernel,
                                        dynamic_array<ComputeConstantBufferInfo>* constantBuffers,
                                        dynamic_array<ComputeValueInfo>* globals, bool update)
{
    if (handle == nullptr || kernel == nullptr || constantBuffers == nullptr || globals == nullptr)
        return;
    ApiGLES& api = m_Device.GetApi();
    const GLuint program = ProgramName(handle);
    if (!update)
    {
        kernel->textures.clear();
        kernel->randomWriteTextures.clear();
        kernel->buffers.clear();
        kernel->samplers.clear();
    }
    // Rebuilt even for an update, because entry i has to describe uniform block i of this very
    // program.
    kernel->constantBufferBindings.clear();
    // The program must be current for the glUniform1i calls further down, which act on the program
    // in use.
    m_Device.GetState().SetProgram(program, false, 0);
    api.glGetProgramiv(program, GL_COMPUTE_WORK_GROUP_SIZE, kernel->threadGroupSize);

    char name[1024];
    GLint blocks = 0;
    api.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint index = 0; index < blocks; ++index)
    {
        GLsizei length = 0;
        api.glGetActiveUniformBlockName(program, GLuint(index), sizeof(name), &length, name);
        GLint size = 0;
        api.glGetActiveUniformBlockiv(program, GLuint(index), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        // Each block is bound to the binding point equal to its index, so the index recorded below
        // is also the binding to use for the buffer.
        api.glUniformBlockBinding(program, GLuint(index), GLuint(index));
        const int32_t nameId = InternShaderPropertyName(name);
        // Several kernels can declare the same block; only the first one adds it.
        bool known = false;
        for (const ComputeConstantBufferInfo& existing : *constantBuffers)
            known = known || existing.nameId == nameId;
        if (!known)
            constantBuffers->push_back(ComputeConstantBufferInfo{nameId, size, dynamic_array<ComputeValueInfo>(kMemShader)});
        kernel->constantBufferBindings.push_back(ComputeResourceInfo{nameId, index});
    }
    // Per uniform block: the shared constant buffer whose fields it fills (null: filled before).
    std::vector<ComputeConstantBufferInfo*> filling(kernel->constantBufferBindings.size(), nullptr);
    // Decided before any field is added, as a buffer stops being empty with its first field. If an
    // earlier kernel already filled the block, its entry here stays null and this kernel's fields
    // are skipped instead of being listed twice. The pointers hold because nothing is appended to
    // constantBuffers after this.
    for (size_t i = 0; i < filling.size(); ++i)
        for (ComputeConstantBufferInfo& existing : *constantBuffers)
            if (existing.nameId == kernel->constantBufferBindings[i].nameId && existing.fields.empty())
                filling[i] = &existing;

    const dynamic_array<int32_t> atomicBindings = GlslAtomicBufferBindings(api, program);
    std::vector<PendingCounter> counters;
    int32_t textureUnits = 0;
    GLint uniforms = 0;
    api.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint index = 0; index < uniforms; ++index)
    {
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        api.glGetActiveUniform(program, GLuint(index), sizeof(name), &length, &arraySize, &type, name);
        // Built-in variables are not the application's to set.
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        // Arrays are reported by their first element. "Values[0]" with length 9 becomes "Values"
        // with length 6, the name under which the property is interned.
        if (length > 3 && std::strcmp(name + length - 3, "[0]") == 0)
            name[length -= 3] = 0;
        const GLuint uniform = GLuint(index);
        GLint location = api.glGetUniformLocation(program, name);
        GLint block = -1;
        // Members of uniform blocks and atomic counters have no location. For them the variable
        // takes the byte offset instead, and block tells the two apart: it stays -1 unless the
        // uniform belongs to a block.
        if (location == -1)
        {
            api.glGetActiveUniformsiv(program, 1, &uniform, GL_UNIFORM_OFFSET, &location);
            api.glGetActiveUniformsiv(program, 1, &uniform, GL_UNIFORM_BLOCK_INDEX, &block);
        }
        // Counters end here in every case; only those named after a buffer and backed by a known
        // atomic buffer are kept.
        if (type == GL_UNSIGNED_INT_ATOMIC_COUNTER)
        {
            const GLenum property = GL_ATOMIC_COUNTER_BUFFER_INDEX;
            GLint atomicBuffer = -1;
            api.glGetProgramResourceiv(program, GL_UNIFORM, uniform, 1, &property, 1, nullptr, &atomicBuffer);
            // "<buffer>_counter": the hidden counter of that buffer.
            if (length >= 9 && std::strcmp(name + length - 8, "_counter") == 0 && atomicBuffer >= 0 &&
                size_t(atomicBuffer) < atomicBindings.size())
            {
                // Cutting the suffix leaves the buffer's name: "Items_counter" has length 13, so
                // the zero goes to position 5 and "Items" remains. The minimum length of 9
                // guarantees at least one character before the 8-character suffix.
                name[length - 8] = 0;
                counters.push_back(PendingCounter{InternShaderPropertyName(name), atomicBindings[size_t(atomicBuffer)], location});
            }
            continue;
        }
        const int32_t nameId = InternShaderPropertyName(name);
        int32_t valueType = 0, columns = 1, rows = 1;
        if (GlslValueType(type, valueType, rows) || MatrixShape(type, columns, rows))
        {
            // The numbers SetComputeUniform switches on: 0 for float, 2 for unsigned and 1 for the
            // rest.
            const int32_t kind = valueType == kShaderParamFloat ? 0 : valueType == kShaderParamUInt ? 2 : 1;
            // The third value is a uniform location for globals but a byte offset for block
            // members, as set above.
            const ComputeValueInfo value{nameId, kind, location, arraySize, rows, columns};
            if (block < 0)
                globals->push_back(value);
            else if (size_t(block) < filling.size() && filling[size_t(block)] != nullptr)
                filling[size_t(block)]->fields.push_back(value);
            continue;
        }
        if (GlslSamplerDimension(type) != 0)
        {
            // Samplers get texture units in the order the uniforms are listed, starting at 0, and
            // the unit is written into the program at once so that the recorded number holds.
            api.glUniform1i(location, textureUnits);
            Record(kernel->textures, ComputeResourceInfo{nameId, textureUnits++, -1}, update, &kernel->buffers);
        }
        else if (IsImageType(type))
        {
            GLint unit = 0;
            // GLES fixes an image's unit in the shader's layout and does not let glUniform1i
            // change it, so it is read back and not assigned.
            api.glGetUniformiv(program, location, &unit);
            Record(kernel->randomWriteTextures, ComputeResourceInfo{nameId, unit}, update);
        }
    }

    GLint storageBlocks = 0;
    api.glGetProgramInterfaceiv(program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &storageBlocks);
    for (GLint index = 0; index < storageBlocks; ++index)
    {
        GLsizei length = 0;
        api.glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, GLuint(index), sizeof(name), &length, name);
        ComputeResourceInfo info{InternShaderPropertyName(name),
                                 GlslResourceBinding(api, program, GL_SHADER_STORAGE_BLOCK, GLuint(index))};
        // Joins the block with the counter that bears its name, so a single entry carries the
        // storage binding as well as the counter's binding and offset.
        for (size_t c = 0; c < counters.size(); ++c)
            if (counters[c].nameId == info.nameId)
            {
                info.counterBinding = counters[c].binding;
                info.counterOffset = counters[c].offset;
                // A matched counter is removed, which leaves just the unmatched ones for the last
                // loop.
                counters.erase(counters.begin() + std::ptrdiff_t(c));
                break;
            }
        Record(kernel->buffers, info, update);
    }
    // These counters have no storage block in this program. Their storage binding of -1 makes
    // BindComputeBuffer bind the counter alone.
    for (const PendingCounter& counter : counters)
        Record(kernel->buffers, ComputeResourceInfo{counter.nameId, -1, -1, counter.binding, counter.offset}, update);
}

// Sets the value straight on the given program, which need not be current. The size is in bytes
// and is compared in 4-byte elements. An array of two 4-row vectors expects 2 * 4 * 1 = 8: with 40
// bytes, 10 are supplied, a warning is logged and 8 are used; with 16 bytes, 4 are supplied and
// nothing is set.
void ComputeGLES::SetComputeUniform(void* program, const ComputeValueInfo& p, uint32_t size, const void* data)
{
    if (program == nullptr || data == nullptr)
        return;
    const int32_t expected = p.arraySize * p.rows * p.columns;
    // Rounds down, so 18 bytes count as 4 elements and an incomplete last element is never counted
    // as supplied.
    const int32_t supplied = int32_t(size / 4);
    if (supplied > expected)
        WarningStringMsg("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. The "
                         "excess data is being discarded.",
                         supplied, expected);
    else if (supplied < expected)
    {
        ErrorStringMsg("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could not set "
                       "uniform.",
                       supplied, expected);
        return;
    }
    ApiGLES& api = m_Device.GetApi();
    const GLuint name = ProgramName(program);
    const GLint location = p.location;
    // GL counts whole array elements here, not single numbers, so surplus data is left unread.
    const GLsizei count = p.arraySize;
    const GLfloat* floats = static_cast<const GLfloat*>(data);
    const GLint* ints = static_cast<const GLint*>(data);
    const GLuint* uints = static_cast<const GLuint*>(data);
    if (p.type == 0 && p.columns > 1)
    {
        // Matrices by their columns and rows; a row vector has no call.
        switch (p.columns * 10 + p.rows)
        {
            // The data is passed without transposing, so it must hold one column after another
            // with no padding between them.
            case 22: api.glProgramUniformMatrix2fv(name, location, count, GL_FALSE, floats); break;
            case 33: api.glProgramUniformMatrix3fv(name, location, count, GL_FALSE, floats); break;
            case 44: api.glProgramUniformMatrix4fv(name, location, count, GL_FALSE, floats); break;
            case 23: api.glProgramUniformMatrix2x3fv(name, location, count, GL_FALSE, floats); break;
            case 24: api.glProgramUniformMatrix2x4fv(name, location, count, GL_FALSE, floats); break;
            case 32: api.glProgramUniformMatrix3x2fv(name, location, count, GL_FALSE, floats); break;
            case 34: api.glProgramUniformMatrix3x4fv(name, location, count, GL_FALSE, floats); break;
            case 42: api.glProgramUniformMatrix4x2fv(name, location, count, GL_FALSE, floats); break;
            case 43: api.glProgramUniformMatrix4x3fv(name, location, count, GL_FALSE, floats); break;
            default: break;
        }
        return;
    }
    // The key joins type and row count: a float with 4 rows gives 4 and a signed integer with 3
    // rows gives 13. Unsigned values go to the default branch.
    switch (p.type * 10 + p.rows)
    {
        case 1: api.glProgramUniform1fv(name, location, count, floats); break;
        case 2: api.glProgramUniform2fv(name, location, count, floats); break;
        case 3: api.glProgramUniform3fv(name, location, count, floats); break;
        case 4: api.glProgramUniform4fv(name, location, count, floats); break;
        case 11: api.glProgramUniform1iv(name, location, count, ints); break;
        case 12: api.glProgramUniform2iv(name, location, count, ints); break;
        case 13: api.glProgramUniform3iv(name, location, count, ints); break;
        case 14: api.glProgramUniform4iv(name, location, count, ints); break;
        default:
            // A float or signed integer arriving here has a row count outside 1 to 4. It is left
            // unset and must not fall through to the unsigned calls.
            if (p.type == 0 || p.type == 1)
                break;
            switch (p.rows)
            {
                case 1: api.glProgramUniform1uiv(name, location, count, uints); break;
                case 2: api.glProgramUniform2uiv(name, location, count, uints); break;
                case 3: api.glProgramUniform3uiv(name, location, count, uints); break;
                case 4: api.glProgramUniform4uiv(name, location, count, uints); break;
                default: break;
            }
    }
}

// Runs right before each dispatch, after all resources are bound, because binding is what marks
// barriers as pending. The mask has to be set before IssuePending so that it applies to this
// dispatch. The program pointer must not be null; both dispatch methods check it.
void ComputeGLES::DispatchPrologue(void* program)
{
    m_Device.GetState().SetProgram(ProgramName(program), false, 0);
    MemoryBarriersGLES& barriers = m_Device.GetState().GetBarriers();
    barriers.SetIssueMask(MemoryBarriersGLES::kDispatchMask);
    barriers.IssuePending();
}
