// The GL functions the device reaches, as X-macro lists: one slot per name in ApiGLES.
// Slots of names the ES headers declare take the declared type; the desktop-only ones are
// typed below.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
// Supplies the list of GL functions from which ApiGLES generates its function-pointer members, so
// that a name is added in one place. Each list applies a macro given by the includer to its
// entries: the core list passes just a name, whose type is taken from the header prototype with
// decltype, while the other two pass a name and a pointer type. The define has to precede the GL
// includes, since the extension header declares its prototypes only when it is set. The typedefs
// cover functions for which the lists need a pointer type of their own, and each must match the
// driver's signature exactly, as the looked-up address carries no type to check against.
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

// Delivers a query result in 64 bits, which matters for timer queries counted in nanoseconds: 32
// bits hold only about 4.29 seconds, so a result of 5,000,000,000 would not fit. The caller's
// params must point to a full GLuint64.
typedef void (*VornaGLGetQueryObjectui64vProc)(GLuint id, GLenum pname, GLuint64* params);
// Takes a single buffer enum, unlike glDrawBuffers in the core list, which takes a count and an
// array. The two slots are therefore not interchangeable.
typedef void (*VornaGLDrawBufferProc)(GLenum buffer);
// ES has no core polygon mode, so this slot can be empty on an ES driver and has to be tested
// before a call. Desktop core profiles accept only GL_FRONT_AND_BACK as the face.
typedef void (*VornaGLPolygonModeProc)(GLenum face, GLenum mode);
// The depth is a double here but a float in glClearDepthf. Storing one function's address in the
// other's slot would make the driver misread the argument, so each has its own slot and type.
typedef void (*VornaGLClearDepthProc)(double depth);
// Fills the whole buffer bound to target by repeating one element. The data pointer refers to that
// single element, laid out as format and type say, and not to an array of the buffer's size;
// ApiGLES::ClearBuffer passes the address of one uint32_t. With null data GL fills with zeros.
typedef void (*VornaGLClearBufferDataProc)(GLenum target, GLenum internalformat, GLenum format, GLenum type,
                                           const void* data);
// The ranged form of the clear above. Offset and size are in bytes, and both must be multiples of
// the element size of internalformat: with a 4-byte element, offset 8 and size 64 write 16
// elements, while an offset of 6 is a GL error. ApiGLES::ClearBufferRange tests a capability flag
// as well as the slot before it calls this, and otherwise falls back to mapping.
typedef void (*VornaGLClearBufferSubDataProc)(GLenum target, GLenum internalformat, GLintptr offset, GLsizeiptr size,
                                              GLenum format, GLenum type, const void* data);
// The number of floats read depends on pname: four for GL_PATCH_DEFAULT_OUTER_LEVEL and two for
// GL_PATCH_DEFAULT_INNER_LEVEL, so a shorter array is read past its end. The vertex count of a
// patch is an integer and goes through glPatchParameteri instead.
typedef void (*VornaGLPatchParameterfvProc)(GLenum pname, const GLfloat* values);
// Creates immutable storage: size and flags are fixed for the life of the buffer, and a later
// glBufferData on the same name fails with GL_INVALID_OPERATION. A buffer allocated this way
// therefore cannot be resized through ApiGLES::BufferData. The flags also decide which kinds of
// mapping are allowed later.
typedef void (*VornaGLBufferStorageProc)(GLenum target, GLsizeiptr size, const void* data, GLbitfield flags);
// Commits or releases the memory behind a region of a sparse texture, acting on whichever texture
// is bound to target. Offsets and sizes are in texels and must be multiples of the page size,
// except where the region ends at the edge of the level: with pages of 128 by 128, an xoffset of
// 128 is valid and 64 is an error. Newly committed pages hold undefined texels until they are
// written.
typedef void (*VornaGLTexPageCommitmentProc)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset,
                                             GLsizei width, GLsizei height, GLsizei depth, GLboolean commit);

// Core functions, looked up unconditionally in this order (the slot takes whatever is found).
#define VORNA_GLES_CORE_ENTRY_POINTS(X)                                                                             \
    X(glActiveTexture) X(glAttachShader) X(glBindAttribLocation) X(glBindBuffer) X(glBindFramebuffer)                \
    X(glBindRenderbuffer) X(glBindTexture) X(glBlendEquation) X(glBlendEquationSeparate) X(glBlendFuncSeparate)      \
    X(glBufferData) X(glBufferSubData) X(glCheckFramebufferStatus) X(glClear) X(glClearColor) X(glClearDepthf)       \
    X(glClearStencil) X(glColorMask) X(glCompileShader) X(glCompressedTexImage2D) X(glCompressedTexSubImage2D)       \
    X(glCopyTexImage2D) X(glCopyTexSubImage2D) X(glCreateProgram) X(glCreateShader) X(glCullFace)                    \
    X(glDeleteBuffers) X(glDeleteFramebuffers) X(glDeleteProgram) X(glDeleteRenderbuffers) X(glDeleteShader)         \
    X(glDeleteTextures) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDisableVertexAttribArray) X(glDrawArrays)     \
    X(glDrawElements) X(glIsEnabled) X(glEnable) X(glEnableVertexAttribArray) X(glFinish) X(glFlush)                 \
    X(glFramebufferRenderbuffer) X(glFramebufferTexture2D) X(glFrontFace) X(glGenBuffers) X(glGenerateMipmap)        \
    X(glGenFramebuffers) X(glGenRenderbuffers) X(glGenTextures) X(glGetActiveAttrib) X(glGetActiveUniform)           \
    X(glGetAttribLocation) X(glGetError) X(glGetFramebufferAttachmentParameteriv) X(glGetIntegerv) X(glGetProgramiv) \
    X(glGetProgramInfoLog) X(glValidateProgram) X(glGetShaderiv) X(glGetShaderSource) X(glGetShaderInfoLog)          \
    X(glGetShaderPrecisionFormat) X(glGetString) X(glGetTexParameteriv) X(glGetUniformiv) X(glGetUniformLocation)    \
    X(glGetVertexAttribfv) X(glGetVertexAttribiv) X(glGetVertexAttribPointerv) X(glLinkProgram) X(glPixelStorei)     \
    X(glPolygonOffset) X(glReadPixels) X(glRenderbufferStorage) X(glScissor) X(glShaderSource) X(glStencilFunc)      \
    X(glStencilFuncSeparate) X(glStencilMask) X(glStencilOp) X(glStencilOpSeparate) X(glTexImage2D)                  \
    X(glTexParameterf) X(glTexParameteri) X(glTexParameteriv) X(glTexSubImage2D) X(glUniform1fv) X(glUniform1i)      \
    X(glUniform1iv) X(glUniform2fv) X(glUniform2iv) X(glUniform3fv) X(glUniform3iv) X(glUniform4fv) X(glUniform4iv)  \
    X(glUniformMatrix3fv) X(glUniformMatrix4fv) X(glUseProgram) X(glVertexAttrib4f) X(glVertexAttribPointer)         \
    X(glViewport) X(glGenQueries) X(glDeleteQueries) X(glBeginQuery) X(glEndQuery) X(glBindVertexArray)              \
    X(glIsVertexArray) X(glDeleteVertexArrays) X(glGenVertexArrays) X(glBeginTransformFeedback)                      \
    X(glEndTransformFeedback) X(glTransformFeedbackVaryings) X(glBindTransformFeedback)                              \
    X(glDeleteTransformFeedbacks) X(glGenTransformFeedbacks) X(glTexImage3D) X(glTexSubImage3D)                      \
    X(glCompressedTexSubImage3D) X(glTexStorage2D) X(glTexStorage3D) X(glBlitFramebuffer)                            \
    X(glRenderbufferStorageMultisample) X(glGetStringi) X(glGetIntegeri_v) X(glMapBufferRange) X(glUnmapBuffer)      \
    X(glFlushMappedBufferRange) X(glInvalidateFramebuffer) X(glDrawArraysInstanced) X(glDrawElementsInstanced)       \
    X(glCopyBufferSubData) X(glDrawBuffers) X(glReadBuffer) X(glFramebufferTextureLayer) X(glFramebufferTexture)     \
    X(glBindBufferBase) X(glGetActiveUniformsiv) X(glGetUniformBlockIndex) X(glGetActiveUniformBlockiv)              \
    X(glGetActiveUniformBlockName) X(glUniformBlockBinding) X(glVertexAttribIPointer) X(glGetProgramBinary)          \
    X(glProgramBinary) X(glProgramParameteri) X(glGenSamplers) X(glDeleteSamplers) X(glBindSampler)                  \
    X(glSamplerParameteri) X(glGetInternalformativ) X(glFenceSync) X(glClientWaitSync) X(glDeleteSync)               \
    X(glProgramUniform1fv) X(glProgramUniform1iv) X(glProgramUniform2fv) X(glProgramUniform2iv)                      \
    X(glProgramUniform3fv) X(glProgramUniform3iv) X(glProgramUniform4fv) X(glProgramUniform4iv)                      \
    X(glProgramUniformMatrix2fv) X(glProgramUniformMatrix3fv) X(glProgramUniformMatrix4fv)                           \
    X(glProgramUniformMatrix2x3fv) X(glProgramUniformMatrix3x2fv) X(glProgramUniformMatrix2x4fv)                     \
    X(glProgramUniformMatrix4x2fv) X(glProgramUniformMatrix3x4fv) X(glProgramUniformMatrix4x3fv)                     \
    X(glProgramUniform1uiv) X(glProgramUniform2uiv) X(glProgramUniform3uiv) X(glProgramUniform4uiv)                  \
    X(glBindImageTexture) X(glDispatchCompute) X(glDispatchComputeIndirect) X(glGetProgramInterfaceiv)               \
    X(glGetProgramResourceName) X(glGetProgramResourceiv) X(glDrawArraysIndirect) X(glMemoryBarrier)                 \
    X(glTexStorage2DMultisample) X(glPatchParameteri) X(glCopyImageSubData) X(glDrawElementsBaseVertex)              \
    X(glDrawElementsInstancedBaseVertex)

// Core functions of desktop GL only, with their types; looked up after the ES ones above.
#define VORNA_GLES_DESKTOP_ENTRY_POINTS(X)                                                                          \
    X(glPatchParameterfv, VornaGLPatchParameterfvProc) X(glGetQueryObjectui64v, VornaGLGetQueryObjectui64vProc)     \
    X(glDrawBuffer, VornaGLDrawBufferProc) X(glPolygonMode, VornaGLPolygonModeProc)                                 \
    X(glClearDepth, VornaGLClearDepthProc) X(glClearBufferData, VornaGLClearBufferDataProc)                         \
    X(glClearBufferSubData, VornaGLClearBufferSubDataProc)

// Slots filled only from variants, debug and extension functions.
#define VORNA_GLES_EXTRA_ENTRY_POINTS(X)                                                                            \
    X(glBufferStorage, VornaGLBufferStorageProc)                                                                    \
    X(glFramebufferTexture2DMultisample, PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC)                               \
    X(glResolveMultisampleFramebufferAPPLE, PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC)                            \
    X(glDebugMessageControl, PFNGLDEBUGMESSAGECONTROLPROC) X(glDebugMessageCallback, PFNGLDEBUGMESSAGECALLBACKPROC) \
    X(glDebugMessageInsert, PFNGLDEBUGMESSAGEINSERTPROC) X(glObjectLabel, PFNGLOBJECTLABELPROC)                     \
    X(glGetObjectLabel, PFNGLGETOBJECTLABELPROC) X(glPushDebugGroup, PFNGLPUSHDEBUGGROUPPROC)                       \
    X(glPopDebugGroup, PFNGLPOPDEBUGGROUPPROC) X(glPushGroupMarkerEXT, PFNGLPUSHGROUPMARKEREXTPROC)                 \
    X(glPopGroupMarkerEXT, PFNGLPOPGROUPMARKEREXTPROC) X(glLabelObjectEXT, PFNGLLABELOBJECTEXTPROC)                 \
    X(glGetObjectLabelEXT, PFNGLGETOBJECTLABELEXTPROC) X(glMapBuffer, PFNGLMAPBUFFEROESPROC)                        \
    X(glTexPageCommitment, VornaGLTexPageCommitmentProc) X(glBlendBarrier, PFNGLBLENDBARRIERPROC)
