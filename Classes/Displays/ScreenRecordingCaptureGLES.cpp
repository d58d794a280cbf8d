/*
 * Reads each recorded frame back from the GPU without waiting for the newest one. A capture starts
 * a read of the current frame into one of two pixel buffers, then hands the other, filled at the
 * call before, to the recorder, so frames arrive one call late. Both buffers live in one static
 * state shared by the capture, the flush and the release. A flush before the recording stops
 * delivers the last frame, and a release has to come while the device still exists for the buffers
 * to be deleted.
 */
#include "Classes/Displays/ScreenRecordingCaptureGLES.h"

#include <utility>
#include <vector>

#include "Classes/VornaAppControllerRendering.h"
#include "Platform/GameServices/ShellScreenRecorder.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"

namespace recordingcapturegles
{
struct Slot
{
    GLuint buffer = 0;
    size_t capacity = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool pending = false;
};

struct Capture
{
    Slot slots[2];
    // The slot the next frame is read into; the other holds the frame read before.
    int next = 0;
};

Capture& State()
{
    static Capture s_Capture;
    return s_Capture;
}

void HandOver(ApiGLES& api, Slot& slot)
{
    if (!slot.pending)
        return;
    // Cleared before the mapping, so a buffer that fails to map loses its frame instead of being
    // tried again.
    slot.pending = false;
    // Four bytes a pixel: 1920 x 1080 gives rows of 7680 bytes and 8294400 bytes in all. Such rows
    // need no padding under GL's default pack alignment of 4.
    const size_t row = size_t(slot.width) * 4, bytes = row * size_t(slot.height);
    api.glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (const void* mapped = api.glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT))
    {
        // GL's rows run bottom up; the recorder takes the top row first (one copy, no clearing).
        std::vector<uint8_t> rgba;
        rgba.reserve(bytes);
        const uint8_t* source = static_cast<const uint8_t*>(mapped);
        for (int32_t y = slot.height - 1; y >= 0; --y)
            rgba.insert(rgba.end(), source + size_t(y) * row, source + size_t(y + 1) * row);
        api.glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        ShellScreenRecorder::Shared().SubmitFrame(slot.width, slot.height, std::move(rgba));
    }
    api.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}
}

void CaptureRecordedFrameGLES(ApiGLES& api, int32_t width, int32_t height)
{
    using namespace recordingcapturegles;
    Capture& capture = State();
    ShellScreenRecorder& recorder = ShellScreenRecorder::Shared();
    if (!recorder.IsRecording() || width <= 0 || height <= 0)
    {
        // Frames read for a recording that has ended are not handed over.
        capture.slots[0].pending = capture.slots[1].pending = false;
        return;
    }
    recorder.SetFrameRate(GetDisplayLinkFrameRate());
    Slot& slot = capture.slots[capture.next];
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (slot.buffer == 0)
        api.glGenBuffers(1, &slot.buffer);
    api.glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (slot.capacity != bytes)
    {
        api.glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_READ);
        slot.capacity = bytes;
    }
    GLES::BindShellFramebuffer(1, GetShellGLESHostFramebuffer());
    // With a pack buffer bound, the null pointer means offset 0 in that buffer, not client memory.
    api.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    api.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // The size stays with the slot because the frame is handed over a call later, when the screen
    // may have another size.
    slot.width = width;
    slot.height = height;
    slot.pending = true;
    // The first frame goes into slot 0 and next becomes 1, where nothing is pending yet; the
    // second goes into slot 1 and slot 0 is handed over.
    capture.next = 1 - capture.next;
    HandOver(api, capture.slots[capture.next]);
}

void FlushRecordedFrameGLES()
{
    using namespace recordingcapturegles;
    Capture& capture = State();
    GfxDeviceGLES* device = GLES::GetShellSurfaceDevice();
    if (device == nullptr || !(capture.slots[0].pending || capture.slots[1].pending))
        return;
    GfxDeviceContextScope ownership;
    // The older frame first.
    HandOver(device->GetApi(), capture.slots[capture.next]);
    HandOver(device->GetApi(), capture.slots[1 - capture.next]);
}

void ReleaseRecordedFrameCaptureGLES()
{
    using namespace recordingcapturegles;
    Capture& capture = State();
    GfxDeviceGLES* device = GLES::GetShellSurfaceDevice();
    for (Slot& slot : capture.slots)
    {
        if (slot.buffer != 0 && device != nullptr)
            device->GetApi().glDeleteBuffers(1, &slot.buffer);
        // Reset without a device too, so the next capture makes new buffers.
        slot = Slot();
    }
    capture.next = 0;
}
