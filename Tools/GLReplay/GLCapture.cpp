// The GL capture: a library preloaded into the player (LD_PRELOAD) that records every GL call
// from the start up to the end of one frame, with its parameters and the data it uploads, for
// the replay to draw that frame again through GL alone. The player reaches GL through the
// program's symbols, so the wrappers here stand before the driver's.
//   VORNA_GL_CAPTURE=<trace>        where the trace goes (nothing is recorded without it)
//   VORNA_GL_CAPTURE_FRAME=<n>      the last frame recorded (counted from 0 by buffer swaps)
//   VORNA_GL_CAPTURE_SIZE=<w>x<h>   the frame's size, read back at its end
//   VORNA_GL_CAPTURE_PNG=<png>      the frame as drawn, read back from the bound frame buffer
#include <dlfcn.h>

#include <EGL/egl.h>
// Has to be defined ahead of the GL headers: gl2ext.h declares the extension functions as
// prototypes when it finds this set.
#define GL_GLEXT_PROTOTYPES 1
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Tools/GLReplay/GLPng.h"
#include "Tools/GLReplay/GLTexelBytes.h"
#include "Tools/GLReplay/GLTrace.h"

// Keeps a wrapper visible to the dynamic linker even in a build that hides symbols by default; a
// hidden wrapper would not stand before the driver's function.
#define VORNA_GL_EXPORT __attribute__((visibility("default")))

namespace
{
// The state the wrappers share. An open file is the switch for recording, and the writing helpers
// below expect the mutex to be held and the file to be open.
struct Capture
{
    // In the GL wrappers it is held from the record's first byte until the driver has returned, so
    // records of calls from several threads stay whole and follow the order of the calls.
    std::mutex mutex;
    // Null when no trace was asked for or it could not be opened, and null again once the last
    // frame is written.
    FILE* file = nullptr;
    long frame = 0;
    long lastFrame = 0;
    // Both stay 0 when no size was given; the frame is then not read back. They also go into the
    // header, where the replay takes its pbuffer's size from them.
    uint32_t width = 0;
    uint32_t height = 0;
    std::string png;
    bool failed = false;
    // The mapped ranges by buffer: where the player writes and what it asked for.
    struct Mapping
    {
        // The address the driver returned, which already stands at the offset of the mapping;
        // later offsets count from here, not from the start of the buffer.
        uint8_t* pointer;
        GLsizeiptr length;
        GLbitfield access;
    };
    // Keyed by the buffer's name, not the target, because a buffer may be flushed or unmapped
    // through another binding point than the one it was mapped on.
    std::map<GLuint, Mapping> mappings;
};

// Built once, on the first call, which opens the trace and writes its header. The object is not
// deleted, so a GL call made while the process shuts down still finds it.
Capture& GetCapture()
{
    static Capture* s_Capture = [] {
        auto* capture = new Capture();
        const char* path = getenv("VORNA_GL_CAPTURE");
        if (path == nullptr)
            return capture;
        capture->file = fopen(path, "wb");
        if (capture->file == nullptr)
        {
            fprintf(stderr, "GL capture: cannot write %s\n", path);
            return capture;
        }
        // 16 MiB (1 << 24 bytes), static because the stream goes on using it after this function
        // returns. It must be handed over before the first write to the file, so the header comes
        // later.
        static char s_Buffer[1 << 24];
        setvbuf(capture->file, s_Buffer, _IOFBF, sizeof(s_Buffer));
        if (const char* frame = getenv("VORNA_GL_CAPTURE_FRAME"))
            capture->lastFrame = atol(frame);
        // A size that parses in part leaves the rest 0: "1280" gives 1280 by 0, which counts as no
        // size.
        unsigned width = 0, height = 0;
        if (const char* size = getenv("VORNA_GL_CAPTURE_SIZE"))
            sscanf(size, "%ux%u", &width, &height);
        capture->width = width;
        capture->height = height;
        if (const char* png = getenv("VORNA_GL_CAPTURE_PNG"))
            capture->png = png;
        const GLTraceHeader header = {kGLTraceMagic, kGLTraceVersion, width, height};
        fwrite(&header, sizeof(header), 1, capture->file);
        return capture;
    }();
    return *s_Capture;
}

// RTLD_NEXT searches the libraries after this one, so a wrapper gets the driver's function and not
// itself. Functions the driver does not export as symbols are asked from EGL; null means neither
// knows the name.
void* vornaRealFunction(const char* name)
{
    if (void* function = dlsym(RTLD_NEXT, name))
        return function;
    // Taken through dlsym as well: a plain call would reach this library's own eglGetProcAddress,
    // which hands back the wrapper, and the wrapper would then call itself.
    static auto realGetProcAddress =
        reinterpret_cast<__eglMustCastToProperFunctionPointerType (*)(const char*)>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
    return realGetProcAddress != nullptr ? reinterpret_cast<void*>(realGetProcAddress(name)) : nullptr;
}

void vornaWriteBytes(const void* data, size_t size)
{
    fwrite(data, 1, size, GetCapture().file);
}

// Integers of whatever GL type take eight bytes in the trace, so the reader needs no widths. A
// negative value is sign-extended, and the replay's cast back to the GL type restores it.
void vornaWriteScalar(uint64_t value)
{
    vornaWriteBytes(&value, sizeof(value));
}

// Stores the bit pattern, not a converted number: 1.0f goes out as 0x3F800000 in the low half of
// the scalar, and the replay gets exactly the same float back.
void vornaWriteFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    vornaWriteScalar(bits);
}

// A 32-bit length and then the bytes, so 5 bytes of data take 9 in the trace. A null pointer is
// written as the marker length alone, which keeps it apart from an empty blob.
void vornaWriteBlob(const void* data, size_t size)
{
    if (data == nullptr)
    {
        const uint32_t null = kGLTraceNullBlob;
        vornaWriteBytes(&null, sizeof(null));
        return;
    }
    const uint32_t length = uint32_t(size);
    vornaWriteBytes(&length, sizeof(length));
    vornaWriteBytes(data, size);
}

// The terminator is stored too, so the replay can pass the bytes to GL in place: "main" is a blob
// of length 5.
void vornaWriteString(const char* text)
{
    vornaWriteBlob(text, text != nullptr ? strlen(text) + 1 : 0);
}

// Prints the first reason alone and sets a flag that is not cleared. Recording goes on, and the
// end of the capture reports the trace as incomplete.
void vornaFail(const char* what)
{
    Capture& capture = GetCapture();
    if (!capture.failed)
        fprintf(stderr, "GL capture: %s; the trace cannot be replayed\n", what);
    capture.failed = true;
}

// Asks the driver directly: a query made in the middle of a record must not add a record of its
// own, nor wait for the mutex its caller already holds. The result stays 0 if GL rejects the name.
GLint vornaRealInteger(GLenum name)
{
    static auto real = reinterpret_cast<void (*)(GLenum, GLint*)>(vornaRealFunction("glGetIntegerv"));
    GLint value = 0;
    real(name, &value);
    return value;
}

// Draws and attribute pointers are recorded as offsets: the replay has no client memory.
void vornaCheckBound(GLenum binding, const char* function)
{
    if (vornaRealInteger(binding) == 0)
    {
        const std::string what = std::string(function) + " reads client memory";
        vornaFail(what.c_str());
    }
}

size_t vornaTexelBytes(GLenum format, GLenum type, GLsizei width, GLsizei height, GLsizei depth)
{
    // With a pixel buffer bound, the upload's pointer is an offset into that buffer and not an
    // address whose bytes could be copied.
    if (vornaRealInteger(GL_PIXEL_UNPACK_BUFFER_BINDING) != 0)
        vornaFail("a texture upload reads a pixel buffer");
    // Both settings change how much GL reads, so they are asked at the moment of the upload. With
    // an alignment of 4, a row of 5 RGB8 texels has 15 bytes but takes 16.
    return GLUploadBytes(format, type, width, height, depth, vornaRealInteger(GL_UNPACK_ALIGNMENT),
                         vornaRealInteger(GL_UNPACK_ROW_LENGTH));
}

// Holds the capture while a call is recorded, and writes the call's id when it is.
class VornaRecordLock
{
public:
    VornaRecordLock() : m_Lock(GetCapture().mutex) {}
    // On true the id is already in the trace, and the caller must write the parameters in the
    // order the replay reads them, since a record has no length to skip by. On false nothing was
    // written, but the lock is held all the same.
    bool Recording(int id)
    {
        Capture& capture = GetCapture();
        if (capture.file == nullptr)
            return false;
        const uint16_t code = uint16_t(id);
        vornaWriteBytes(&code, sizeof(code));
        return true;
    }

private:
    std::lock_guard<std::mutex> m_Lock;
};

}

#include "GLCaptureCalls.inc"

namespace
{
// The two records that are no GL calls take the codes just after the table of calls. The replay
// declares the same two values, and both sides must agree.
constexpr int kFrameEnd = kVornaGLCount;
constexpr int kMappedWrite = kVornaGLCount + 1;

GLuint BoundBuffer(GLenum target)
{
    const GLenum query = GLBufferBindingQuery(target);
    return query != 0 ? GLuint(vornaRealInteger(query)) : 0;
}

// Writes bytes of a mapping as a record of its own, with the offset counted from the mapping's
// start. The caller has checked that the file is open; a buffer without a noted mapping writes
// nothing.
void WriteMapped(GLuint buffer, GLintptr offset, GLsizeiptr length)
{
    Capture& capture = GetCapture();
    auto found = capture.mappings.find(buffer);
    if (found == capture.mappings.end())
        return;
    const uint16_t code = kMappedWrite;
    vornaWriteBytes(&code, sizeof(code));
    vornaWriteScalar(buffer);
    vornaWriteScalar(uint64_t(offset));
    vornaWriteBlob(found->second.pointer + offset, size_t(length));
}

// Runs before the real swap, because a window's back buffer is undefined after it. It calls the
// driver directly, so none of its calls get into the trace, and it puts back the state it changes.
void ReadBackFrame(Capture& capture)
{
    if (capture.png.empty() || capture.width == 0 || capture.height == 0)
        return;
    static auto bindFramebuffer = reinterpret_cast<void (*)(GLenum, GLuint)>(vornaRealFunction("glBindFramebuffer"));
    static auto readPixels =
        reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>(vornaRealFunction("glReadPixels"));
    const GLint read = vornaRealInteger(GL_READ_FRAMEBUFFER_BINDING);
    const GLint pack = vornaRealInteger(GL_PIXEL_PACK_BUFFER_BINDING);
    // A bound pack buffer would turn the pixel pointer into an offset, so the picture is given up
    // and the binding left alone.
    if (pack != 0)
        return;
    bindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(vornaRealInteger(GL_DRAW_FRAMEBUFFER_BINDING)));
    std::vector<uint8_t> pixels(size_t(capture.width) * capture.height * 4);
    static auto pixelStore = reinterpret_cast<void (*)(GLenum, GLint)>(vornaRealFunction("glPixelStorei"));
    const GLint alignment = vornaRealInteger(GL_PACK_ALIGNMENT);
    // RGBA8 rows are multiples of 4 bytes, so this adds no padding. An alignment of 8 would
    // stretch a row of 5 pixels from 20 to 24 bytes and overrun the vector.
    pixelStore(GL_PACK_ALIGNMENT, 4);
    readPixels(0, 0, GLsizei(capture.width), GLsizei(capture.height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    pixelStore(GL_PACK_ALIGNMENT, alignment);
    bindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    if (!WriteGLFramePng(capture.png.c_str(), pixels.data(), capture.width, capture.height))
        fprintf(stderr, "GL capture: cannot write %s\n", capture.png.c_str());
}
}

extern "C" VORNA_GL_EXPORT void* glMapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    static auto real = reinterpret_cast<void* (*)(GLenum, GLintptr, GLsizeiptr, GLbitfield)>(vornaRealFunction("glMapBufferRange"));
    VornaRecordLock lock;
    const bool recording = lock.Recording(kVornaGLId_glMapBufferRange);
    if (recording)
    {
        vornaWriteScalar(target);
        vornaWriteScalar(uint64_t(offset));
        vornaWriteScalar(uint64_t(length));
        vornaWriteScalar(access);
        // The buffer the mapping belongs to, which the replay keys its own by.
        vornaWriteScalar(BoundBuffer(target));
    }
    void* pointer = real(target, offset, length, access);
    // A failed map is not noted, so a later flush or unmap has no address to read from.
    if (recording && pointer != nullptr)
        GetCapture().mappings[BoundBuffer(target)] = {static_cast<uint8_t*>(pointer), length, access};
    return pointer;
}

extern "C" VORNA_GL_EXPORT void glFlushMappedBufferRange(GLenum target, GLintptr offset, GLsizeiptr length)
{
    static auto real = reinterpret_cast<void (*)(GLenum, GLintptr, GLsizeiptr)>(vornaRealFunction("glFlushMappedBufferRange"));
    VornaRecordLock lock;
    // The bytes go before the flush record, so the replay has them in its mapping when it flushes.
    // The file is tested here because WriteMapped writes without asking.
    if (GetCapture().file != nullptr)
        WriteMapped(BoundBuffer(target), offset, length);
    if (lock.Recording(kVornaGLId_glFlushMappedBufferRange))
    {
        vornaWriteScalar(target);
        vornaWriteScalar(uint64_t(offset));
        vornaWriteScalar(uint64_t(length));
    }
    real(target, offset, length);
}

// The data is read while the mapping still exists: the pointer is dead once the driver has
// unmapped. The replay needs the same order, first the bytes, then the unmap.
extern "C" VORNA_GL_EXPORT GLboolean glUnmapBuffer(GLenum target)
{
    static auto real = reinterpret_cast<GLboolean (*)(GLenum)>(vornaRealFunction("glUnmapBuffer"));
    VornaRecordLock lock;
    Capture& capture = GetCapture();
    const GLuint buffer = capture.file != nullptr ? BoundBuffer(target) : 0;
    if (capture.file != nullptr)
    {
        auto found = capture.mappings.find(buffer);
        // Explicitly flushed ranges were written at their flush.
        if (found != capture.mappings.end() && (found->second.access & GL_MAP_WRITE_BIT) != 0 &&
            (found->second.access & GL_MAP_FLUSH_EXPLICIT_BIT) == 0)
            WriteMapped(buffer, 0, found->second.length);
    }
    const bool recording = lock.Recording(kVornaGLId_glUnmapBuffer);
    if (recording)
    {
        vornaWriteScalar(target);
        vornaWriteScalar(buffer);
    }
    capture.mappings.erase(buffer);
    const GLboolean value = real(target);
    // The result is known after the call and closes the record; the lock still held keeps another
    // thread's record from getting in between.
    if (recording)
        vornaWriteScalar(vornaResultBits(value));
    return value;
}

extern "C" VORNA_GL_EXPORT void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)
{
    static auto real =
        reinterpret_cast<void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*)>(vornaRealFunction("glShaderSource"));
    VornaRecordLock lock;
    if (lock.Recording(kVornaGLId_glShaderSource))
    {
        vornaWriteScalar(shader);
        vornaWriteScalar(uint64_t(count));
        // A null length array or a negative entry means a terminated string. "void main" with
        // length 4 is stored as "void" in 5 bytes, and the replay then passes no lengths at all.
        for (GLsizei i = 0; i < count; ++i)
        {
            // Each piece as a terminated string, whatever lengths the call gave.
            std::string piece = length != nullptr && length[i] >= 0 ? std::string(string[i], size_t(length[i])) : std::string(string[i]);
            vornaWriteBlob(piece.c_str(), piece.size() + 1);
        }
    }
    real(shader, count, string, length);
}

extern "C" VORNA_GL_EXPORT void glTransformFeedbackVaryings(GLuint program, GLsizei count, const GLchar* const* varyings, GLenum bufferMode)
{
    static auto real = reinterpret_cast<void (*)(GLuint, GLsizei, const GLchar* const*, GLenum)>(
        vornaRealFunction("glTransformFeedbackVaryings"));
    VornaRecordLock lock;
    if (lock.Recording(kVornaGLId_glTransformFeedbackVaryings))
    {
        vornaWriteScalar(program);
        vornaWriteScalar(uint64_t(count));
        for (GLsizei i = 0; i < count; ++i)
            vornaWriteString(varyings[i]);
        // Comes after the strings, as the replay reads it once it has collected them.
        vornaWriteScalar(bufferMode);
    }
    real(program, count, varyings, bufferMode);
}

// The returned indices are not recorded; the replay lets GL write its own into scratch memory.
extern "C" VORNA_GL_EXPORT void glGetUniformIndices(GLuint program, GLsizei count, const GLchar* const* names, GLuint* indices)
{
    static auto real =
        reinterpret_cast<void (*)(GLuint, GLsizei, const GLchar* const*, GLuint*)>(vornaRealFunction("glGetUniformIndices"));
    VornaRecordLock lock;
    if (lock.Recording(kVornaGLId_glGetUniformIndices))
    {
        vornaWriteScalar(program);
        vornaWriteScalar(uint64_t(count));
        for (GLsizei i = 0; i < count; ++i)
            vornaWriteString(names[i]);
    }
    real(program, count, names, indices);
}

extern "C" VORNA_GL_EXPORT GLsync glFenceSync(GLenum condition, GLbitfield flags)
{
    static auto real = reinterpret_cast<GLsync (*)(GLenum, GLbitfield)>(vornaRealFunction("glFenceSync"));
    VornaRecordLock lock;
    const bool recording = lock.Recording(kVornaGLId_glFenceSync);
    if (recording)
    {
        vornaWriteScalar(condition);
        vornaWriteScalar(flags);
    }
    GLsync sync = real(condition, flags);
    // The sync's value names it in later calls; the replay maps it onto its own.
    if (recording)
        vornaWriteScalar(reinterpret_cast<uintptr_t>(sync));
    return sync;
}

extern "C" VORNA_GL_EXPORT EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    static auto real = reinterpret_cast<EGLBoolean (*)(EGLDisplay, EGLSurface)>(vornaRealFunction("eglSwapBuffers"));
    {
        // The block ends before the real swap, so a swap that waits for the display does not hold
        // up other threads' GL calls.
        std::lock_guard<std::mutex> lock(GetCapture().mutex);
        Capture& capture = GetCapture();
        if (capture.file != nullptr)
        {
            const uint16_t code = kFrameEnd;
            vornaWriteBytes(&code, sizeof(code));
            // The frame buffer the frame ended on: the replay reads its picture from the same one.
            vornaWriteScalar(uint64_t(vornaRealInteger(GL_DRAW_FRAMEBUFFER_BINDING)));
            // Frames count from 0, so a last frame of 2 closes the trace at the third swap.
            if (capture.frame == capture.lastFrame)
            {
                ReadBackFrame(capture);
                if (capture.failed)
                    fprintf(stderr, "GL capture: the trace is incomplete\n");
                fclose(capture.file);
                // Turns recording off for good; the player runs on with the wrappers passing calls
                // through.
                capture.file = nullptr;
            }
        }
        ++capture.frame;
    }
    return real(display, surface);
}

// Functions looked up by name reach the wrappers too.
extern "C" VORNA_GL_EXPORT __eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name)
{
    using Function = __eglMustCastToProperFunctionPointerType;
    static auto real = reinterpret_cast<Function (*)(const char*)>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
    // RTLD_DEFAULT searches from the start of the global order, where a preloaded library stands
    // before the driver, so this finds the wrapper.
    for (int i = 0; i < kVornaGLCount; ++i)
        if (strcmp(name, kVornaGLNames[i]) == 0)
            return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    // An extension's name of an ES 3.2 core function (the debug functions' KHR names, the
    // mapping functions' EXT and OES names) reaches the core one's wrapper.
    std::string core = name;
    // "glMapBufferRangeEXT" becomes "glMapBufferRange", which is then looked up in the table and
    // by symbol under its core name.
    for (const char* suffix : {"KHR", "EXT", "OES"})
        if (core.size() > 3 && core.compare(core.size() - 3, 3, suffix) == 0)
            core.resize(core.size() - 3);
    for (int i = 0; i < kVornaGLCount; ++i)
        if (core == kVornaGLNames[i])
            return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, core.c_str()));
    // Other names, such as those of EGL functions, pass without a message. The driver's own
    // pointer is returned, so calls through it leave no record.
    if (GetCapture().file != nullptr && strncmp(name, "gl", 2) == 0)
        fprintf(stderr, "GL capture: %s is not recorded\n", name);
    return real(name);
}
