// The GL replay: draws a captured frame again through GL alone, on a pbuffer of the frame's size
// (the player's headless configuration), without the engine. Every call before the captured
// frame runs once (the game's start-up: its uploads, shaders, targets), then the frame's calls
// run the number of frames asked, each ended by a buffer swap as the player ends its frames.
//   vorna-gl-replay <trace> [-frames N] [-png picture.png]   (the picture of the first frame)
//   vorna-gl-replay <trace> -draw-costs [-frames N]           (each draw's share of the frame's CPU time)
//   vorna-gl-replay -compare a.png b.png [-tolerance T]      (differing pixels; fails above T)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Tools/GLReplay/GLPng.h"
#include "Tools/GLReplay/GLTrace.h"

namespace
{
// A cursor over the trace's bytes, which it does not own. Reads are checked against the end; a
// short one gives zeros, moves the cursor to the end and sets a failure flag that stays, so
// callers can read a whole record and test once.
class TraceReader
{
public:
    TraceReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool AtEnd() const { return m_Position >= m_Size; }
    bool Failed() const { return m_Failed; }
    size_t Position() const { return m_Position; }
    // Meant for positions taken from Position() between two records: nothing in the bytes marks
    // where a record starts. It does not clear an earlier failure.
    void Seek(size_t position) { m_Position = position; }
    uint16_t Code()
    {
        uint16_t code = 0;
        Read(&code, sizeof(code));
        return code;
    }
    uint64_t Scalar()
    {
        uint64_t value = 0;
        Read(&value, sizeof(value));
        return value;
    }
    // The counterpart of the capture's float record: the low 32 bits of the scalar are the float's
    // bit pattern, copied and not converted.
    float Float()
    {
        const uint32_t bits = uint32_t(Scalar());
        float value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    // The recorded bytes, in place (null for a null pointer).
    const void* Blob()
    {
        // The pointer handed out leads into the trace itself, so it lives as long as the mapped
        // file and has no particular alignment.
        uint32_t length = 0;
        Read(&length, sizeof(length));
        if (length == kGLTraceNullBlob)
        {
            m_LastBlobSize = 0;
            return nullptr;
        }
        // A length that runs past the end of the trace counts as a failure, and the cursor goes to
        // the end so that loops over records stop.
        if (m_Position + length > m_Size)
        {
            m_Failed = true;
            m_Position = m_Size;
            return nullptr;
        }
        const void* blob = m_Data + m_Position;
        m_Position += length;
        m_LastBlobSize = length;
        return blob;
    }
    // Belongs to the latest blob, so it has to be read before the next one; 0 after a null blob.
    size_t LastBlobSize() const { return m_LastBlobSize; }

private:
    // Copies with memcpy because records are packed: after a two-byte code the eight-byte scalars
    // lie at unaligned addresses.
    void Read(void* destination, size_t size)
    {
        if (m_Position + size > m_Size)
        {
            m_Failed = true;
            m_Position = m_Size;
            // Callers use the value before they test for failure, so it must not stay
            // uninitialised.
            std::memset(destination, 0, size);
            return;
        }
        std::memcpy(destination, m_Data + m_Position, size);
        m_Position += size;
    }
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    size_t m_LastBlobSize = 0;
    bool m_Failed = false;
};

// What the replay has to remember between calls: its own syncs and mapped pointers under the
// values the trace uses for them, the comparison with recorded results, and the count of draws in
// the current frame.
class Replay
{
public:
    // 64 MiB (64 << 20 bytes) that calls with an output can write to when the trace has no place
    // for it, as with the uniform indices.
    Replay() : m_Scratch(64u << 20) {}
    void* Scratch() { return m_Scratch.data(); }
    // Looks up by the pointer value the sync had in the player. A value that was not added gives
    // null.
    GLsync Sync(uint64_t recorded)
    {
        auto found = m_Syncs.find(recorded);
        return found != m_Syncs.end() ? found->second : nullptr;
    }
    // A value seen again replaces the older sync, which happens whenever the captured frame is
    // repeated.
    void AddSync(uint64_t recorded, GLsync sync) { m_Syncs[recorded] = sync; }
    // Mappings by buffer, as the capture keeps them.
    void Map(GLuint buffer, void* pointer) { m_Mappings[buffer] = static_cast<uint8_t*>(pointer); }
    // Null for a buffer that was not mapped, whose map failed, or that has been unmapped since;
    // the caller then skips the write.
    uint8_t* Mapping(GLuint buffer)
    {
        auto found = m_Mappings.find(buffer);
        return found != m_Mappings.end() ? found->second : nullptr;
    }
    // The driver must hand out what it handed the player: the calls name objects by those values.
    void CheckResult(const char* function, uint64_t value, uint64_t recorded)
    {
        if (m_Checking && value != recorded)
            Mismatch(function);
    }
    void CheckNames(const char* function, const GLuint* names, const void* recorded, size_t size)
    {
        // The size is in bytes, not names. A null blob means there is nothing recorded to compare
        // with.
        if (m_Checking && recorded != nullptr && std::memcmp(names, recorded, size) != 0)
            Mismatch(function);
    }
    // Called after the captured frame's first pass. Repeating it can create objects a second time,
    // and the driver then gives them other names than the trace holds.
    void StopChecking() { m_Checking = false; }
    // The draws of a frame by their order in it; the one left out (-1 for none) still reaches GL
    // (its state changes and vertex work stay), but with its rasterisation discarded.
    void BeginFrame(long leftOutDraw)
    {
        m_LeftOutDraw = leftOutDraw;
        m_Draws = 0;
    }
    long Draws() const { return m_Draws; }
    // Counts and compares in one step, so it must be called once for a draw and for nothing else.
    // With 2 left out, the third draw gets true; -1 matches none, since the count starts at 0.
    bool LeavesOutNextDraw() { return m_Draws++ == m_LeftOutDraw; }
    int Mismatches() const { return m_Mismatches; }

private:
    void Mismatch(const char* function)
    {
        // The first five are printed; the rest are still counted for the exit code.
        if (m_Mismatches++ < 5)
            fprintf(stderr, "GL replay: %s gave another value than in the capture\n", function);
    }
    std::vector<uint8_t> m_Scratch;
    std::map<uint64_t, GLsync> m_Syncs;
    std::map<GLuint, uint8_t*> m_Mappings;
    int m_Mismatches = 0;
    bool m_Checking = true;
    long m_LeftOutDraw = -1;
    long m_Draws = 0;
};

#include "GLReplayCalls.inc"

// Must equal the capture's value, as must the mapped write's code below; both follow from the
// number of calls in the shared table.
constexpr int kFrameEnd = kVornaGLCount;

// Decides which calls get a number within the frame. The costs are printed under these numbers,
// and a call that is not listed is played without being counted.
bool IsDraw(int code)
{
    switch (code)
    {
        case kVornaGLId_glDrawArrays:
        case kVornaGLId_glDrawElements:
        case kVornaGLId_glDrawRangeElements:
        case kVornaGLId_glDrawArraysInstanced:
        case kVornaGLId_glDrawElementsInstanced:
        case kVornaGLId_glDrawArraysIndirect:
        case kVornaGLId_glDrawElementsIndirect:
        case kVornaGLId_glDrawElementsBaseVertex:
        case kVornaGLId_glDrawRangeElementsBaseVertex:
        case kVornaGLId_glDrawElementsInstancedBaseVertex:
            return true;
        default:
            return false;
    }
}
constexpr int kMappedWrite = kVornaGLCount + 1;

// Plays records until the end of a frame; false at the end of the trace or on a bad record.
bool PlayFrame(TraceReader& reader, Replay& replay, uint64_t& endFramebuffer)
{
    // One turn plays one record. The hand-written cases match the capture's hand-written wrappers
    // field for field, and the remaining codes go to ReplayCall.
    while (!reader.AtEnd())
    {
        const int code = reader.Code();
        switch (code)
        {
            case kFrameEnd:
                endFramebuffer = reader.Scalar();
                // The normal way out, with the cursor at the first record of the next frame. It is
                // still false if the frame buffer's value was cut off.
                return !reader.Failed();
            case kMappedWrite:
            {
                const GLuint buffer = GLuint(reader.Scalar());
                const uint64_t offset = reader.Scalar();
                const void* bytes = reader.Blob();
                // The bytes reach the driver's memory here, ahead of the flush or unmap record
                // that follows them. The offset counts from the start of the mapping, as the
                // capture wrote it.
                if (uint8_t* mapping = replay.Mapping(buffer); mapping != nullptr && bytes != nullptr)
                    std::memcpy(mapping + offset, bytes, reader.LastBlobSize());
                break;
            }
            case kVornaGLId_glMapBufferRange:
            {
                // Parameters are read into locals one by one: C++ leaves the order in which a
                // call's arguments are evaluated open, while the trace has a fixed order.
                const GLenum target = GLenum(reader.Scalar());
                const GLintptr offset = GLintptr(reader.Scalar());
                const GLsizeiptr length = GLsizeiptr(reader.Scalar());
                const GLbitfield access = GLbitfield(reader.Scalar());
                const GLuint buffer = GLuint(reader.Scalar());
                // A failed map stores null, so the writes recorded for this buffer are skipped
                // instead of going through a bad pointer.
                replay.Map(buffer, glMapBufferRange(target, offset, length, access));
                break;
            }
            case kVornaGLId_glFlushMappedBufferRange:
            {
                const GLenum target = GLenum(reader.Scalar());
                const GLintptr offset = GLintptr(reader.Scalar());
                const GLsizeiptr length = GLsizeiptr(reader.Scalar());
                glFlushMappedBufferRange(target, offset, length);
                break;
            }
            case kVornaGLId_glUnmapBuffer:
            {
                const GLenum target = GLenum(reader.Scalar());
                const GLuint buffer = GLuint(reader.Scalar());
                const GLboolean value = glUnmapBuffer(target);
                // The pointer is dead after the unmap; clearing it keeps a later write from using
                // it.
                replay.Map(buffer, nullptr);
                replay.CheckResult("glUnmapBuffer", value, reader.Scalar());
                break;
            }
            // The three share a layout of object, count and that many strings, so they are read
            // together and part at the call.
            case kVornaGLId_glShaderSource:
            case kVornaGLId_glTransformFeedbackVaryings:
            case kVornaGLId_glGetUniformIndices:
            {
                const GLuint object = GLuint(reader.Scalar());
                const GLsizei count = GLsizei(reader.Scalar());
                std::vector<const GLchar*> strings;
                for (GLsizei i = 0; i < count; ++i)
                    strings.push_back(static_cast<const GLchar*>(reader.Blob()));
                // No lengths are passed, since the capture stored the pieces terminated. The
                // pointers lead into the trace, which stays mapped during the call.
                if (code == kVornaGLId_glShaderSource)
                    glShaderSource(object, count, strings.data(), nullptr);
                else if (code == kVornaGLId_glTransformFeedbackVaryings)
                    glTransformFeedbackVaryings(object, count, strings.data(), GLenum(reader.Scalar()));
                else
                    glGetUniformIndices(object, count, strings.data(), static_cast<GLuint*>(replay.Scratch()));
                break;
            }
            case kVornaGLId_glFenceSync:
            {
                const GLenum condition = GLenum(reader.Scalar());
                const GLbitfield flags = GLbitfield(reader.Scalar());
                // The recorded sync is the record's last field. It is the one argument here that
                // moves the cursor, so the order of evaluation makes no difference.
                replay.AddSync(reader.Scalar(), glFenceSync(condition, flags));
                break;
            }
            default:
            {
                // The test for a draw comes first, so other calls do not advance the draw count.
                const bool leftOut = IsDraw(code) && replay.LeavesOutNextDraw();
                // If the player had already turned rasterisation off for this draw, the state is
                // left alone; turning it on afterwards would change the draws that follow.
                const bool discarding = leftOut && glIsEnabled(GL_RASTERIZER_DISCARD);
                if (leftOut && !discarding)
                    glEnable(GL_RASTERIZER_DISCARD);
                const bool played = ReplayCall(code, reader, replay);
                if (leftOut && !discarding)
                    glDisable(GL_RASTERIZER_DISCARD);
                // Records carry no length, so there is no way to step over an unknown one and the
                // replay has to stop. The position printed counts from the first record, not from
                // the start of the file.
                if (!played)
                {
                    fprintf(stderr, "GL replay: unknown record %d at byte %zu\n", code, reader.Position());
                    return false;
                }
            }
        }
        if (reader.Failed())
            break;
    }
    // Reached when the records run out or one is cut short before the frame's end record.
    fprintf(stderr, "GL replay: the trace ends inside a frame\n");
    return false;
}

bool ReadFramePng(const char* path, uint32_t width, uint32_t height, GLuint framebuffer)
{
    // Multiplied as size_t, so that a large frame does not overflow 32 bits.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return WriteGLFramePng(path, pixels.data(), width, height);
}

// On success the context is current on this thread and is not handed back. The software setting is
// made before the display is opened, and does not replace a value the environment already has.
bool StartContext(uint32_t width, uint32_t height, EGLDisplay& display, EGLSurface& surface)
{
    // The player's display: Mesa's software rasteriser without a window system.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // The API has to be bound before the context is created, because EGL creates the context for
    // whichever API is bound at that moment.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    // The player's configuration: RGBA8, depth 24, stencil 8, an ES 3.0 context on a pbuffer.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call also succeeds when no configuration fits, with a count of 0, so the count is tested
    // as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, EGLint(width), EGL_HEIGHT, EGLint(height), EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context))
        return false;
    // Swaps do not wait for a display's refresh.
    eglSwapInterval(display, 0);
    return true;
}

// Reads in two steps: the first opens the file and gives the size, the second decodes. The format
// set in between makes libpng convert whatever the file holds to RGBA8, so a pixel is four bytes
// for Compare.
bool ReadPng(const char* path, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    width = image.width;
    height = image.height;
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

// Counts the pixels whose channels differ by more than a step of eight: the same calls on the
// same driver draw the same picture, so any difference is a call the capture missed.
int Compare(const char* first, const char* second, double tolerance)
{
    // Returns the program's exit code: 0 within the tolerance, 1 for too many differing pixels or
    // another size, 2 for a file that cannot be read.
    std::vector<uint8_t> a, b;
    uint32_t aw = 0, ah = 0, bw = 0, bh = 0;
    if (!ReadPng(first, a, aw, ah) || !ReadPng(second, b, bw, bh))
    {
        fprintf(stderr, "GL replay: cannot read %s or %s\n", first, second);
        return 2;
    }
    if (aw != bw || ah != bh)
    {
        fprintf(stderr, "GL replay: %ux%u against %ux%u\n", aw, ah, bw, bh);
        return 1;
    }
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < a.size(); i += 4)
    {
        int pixel = 0;
        // A pixel is judged by its worst channel. Green 20 against 29 with the others equal gives
        // 9 and counts as differing; 20 against 28 gives 8 and does not.
        for (int c = 0; c < 4; ++c)
            pixel = std::max(pixel, std::abs(int(a[i + c]) - int(b[i + c])));
        largest = std::max(largest, pixel);
        differing += pixel > 8 ? 1 : 0;
    }
    // A share from 0 to 1, and the tolerance is one too, though the message prints percent. A
    // tolerance of 0.01 on 1280 by 720 lets 9216 of the 921600 pixels differ.
    const double fraction = double(differing) / double(size_t(aw) * ah);
    printf("%zu of %u pixels differ (%.4f %%), the largest difference %d\n", differing, aw * ah, fraction * 100.0, largest);
    return fraction <= tolerance ? 0 : 1;
}

// CPU time of the whole process, summed over its threads; time spent waiting is not in it.
double ProcessMilliseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// Takes a copy because it sorts. An even number of values gives the upper of the middle two: 1, 2,
// 3, 4 gives 3. No values give 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Each draw's cost: the captured frame is played `rounds` times in full and as often with each
// draw left out in turn, one after another (so that a busy machine slows all of them alike), each
// frame finished before the next; a draw's cost is what leaving it out saves of the process's CPU
// time (the driver's threads included), median against median.
bool MeasureDrawCosts(TraceReader& reader, Replay& replay, size_t frameStart, long draws, long rounds, EGLDisplay display, EGLSurface surface)
{
    // Entry 0 holds the full frame and entry n + 1 the frame without draw n, which is why -1 can
    // stand for leaving nothing out. With 10 draws and 5 rounds, 55 frames are played.
    std::vector<std::vector<double>> times(size_t(draws) + 1);
    uint64_t endFramebuffer = 0;
    for (long round = 0; round < rounds; ++round)
        for (long leftOut = -1; leftOut < draws; ++leftOut)
        {
            // Back to the frame's first record; BeginFrame then restarts the draw count, so the
            // numbers mean the same draws in each pass.
            reader.Seek(frameStart);
            replay.BeginFrame(leftOut);
            const double start = ProcessMilliseconds();
            if (!PlayFrame(reader, replay, endFramebuffer))
                return false;
            eglSwapBuffers(display, surface);
            // The driver may put work off, so the time is taken after it has finished; otherwise
            // part of this frame would be charged to the next.
            glFinish();
            times[size_t(leftOut + 1)].push_back(ProcessMilliseconds() - start);
        }
    const double whole = Median(times[0]);
    printf("the frame: %.3f ms of CPU (median of %ld)\n", whole, rounds);
    // A difference of two medians, so a cheap draw can come out slightly below zero from noise.
    for (long draw = 0; draw < draws; ++draw)
        printf("draw %3ld: %7.3f ms\n", draw, whole - Median(times[size_t(draw + 1)]));
    return true;
}
}

int main(int argc, char** argv)
{
    // Tested first, as the first argument is otherwise taken for a trace. The tolerance is
    // recognised right after the two pictures; without it a single differing pixel fails.
    if (argc >= 4 && strcmp(argv[1], "-compare") == 0)
        return Compare(argv[2], argv[3], argc >= 6 && strcmp(argv[4], "-tolerance") == 0 ? atof(argv[5]) : 0.0);
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s <trace> [-frames N] [-png picture.png] [-draw-costs] | -compare a.png b.png [-tolerance T]\n", argv[0]);
        return 2;
    }
    // Counts the captured frame's first pass too, so 1 means no repeats. With -draw-costs it is
    // the number of rounds instead.
    long frames = 1;
    const char* png = nullptr;
    bool drawCosts = false;
    // An option that needs a value is taken when one follows it; arguments that match nothing are
    // ignored.
    for (int i = 2; i < argc; ++i)
    {
        if (strcmp(argv[i], "-draw-costs") == 0)
            drawCosts = true;
        else if (i + 1 < argc && strcmp(argv[i], "-frames") == 0)
            frames = atol(argv[++i]);
        else if (i + 1 < argc && strcmp(argv[i], "-png") == 0)
            png = argv[++i];
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat info = {};
    // The size is checked here so that the header can be copied out whole.
    if (fd < 0 || fstat(fd, &info) != 0 || size_t(info.st_size) < sizeof(GLTraceHeader))
    {
        fprintf(stderr, "GL replay: cannot read %s\n", argv[1]);
        return 2;
    }
    // Stays mapped until the process ends, because blobs are handed to GL as pointers into it.
    const auto* data = static_cast<const uint8_t*>(mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0));
    GLTraceHeader header = {};
    std::memcpy(&header, data, sizeof(header));
    if (data == MAP_FAILED || header.magic != kGLTraceMagic || header.version != kGLTraceVersion)
    {
        fprintf(stderr, "GL replay: %s is not a GL trace\n", argv[1]);
        return 2;
    }
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    if (!StartContext(header.width, header.height, display, surface))
    {
        fprintf(stderr, "GL replay: no ES 3.0 context on a %ux%u pbuffer\n", header.width, header.height);
        return 2;
    }
    // Positions count from just after the header, so 0 is the first record.
    TraceReader reader(data + sizeof(header), size_t(info.st_size) - sizeof(header));
    Replay replay;
    // The frames before the captured one, once; the captured frame is the last in the trace.
    uint64_t endFramebuffer = 0;
    size_t lastStart = 0;
    while (true)
    {
        // Noted before the frame is played: which frame is the last shows when its end record is
        // also the end of the trace, and this is then where repeats start.
        const size_t start = reader.Position();
        replay.BeginFrame(-1);
        if (!PlayFrame(reader, replay, endFramebuffer))
            return 1;
        eglSwapBuffers(display, surface);
        if (reader.AtEnd())
        {
            lastStart = start;
            break;
        }
    }
    // Read after the swap, which works because swapping a pbuffer has no effect on its contents.
    if (png != nullptr && !ReadFramePng(png, header.width, header.height, GLuint(endFramebuffer)))
        fprintf(stderr, "GL replay: cannot write %s\n", png);
    replay.StopChecking();
    // The count of the captured frame's first pass, taken before the next BeginFrame sets it back
    // to 0.
    const long draws = replay.Draws();
    if (drawCosts)
        return MeasureDrawCosts(reader, replay, lastStart, draws, frames, display, surface) ? 0 : 1;
    // Starts at 1 because the captured frame has been played once already.
    for (long frame = 1; frame < frames; ++frame)
    {
        reader.Seek(lastStart);
        replay.BeginFrame(-1);
        if (!PlayFrame(reader, replay, endFramebuffer))
            return 1;
        eglSwapBuffers(display, surface);
    }
    glFinish();
    // These come from the first pass through the trace, as the repeats are not checked. A
    // difference makes the run fail even though it drew to the end, since later calls may have
    // named the wrong objects.
    if (replay.Mismatches() > 0)
    {
        fprintf(stderr, "GL replay: %d values differ from the capture's\n", replay.Mismatches());
        return 1;
    }
    return 0;
}
