// The screen recorder's frames on GLES: while it records, each presented frame is read from the
// host's default frame buffer (after the shell's views are drawn, before the swap) into one of
// two pixel-pack buffers, and the one read at the frame before is mapped and handed to the
// recorder, so the read has finished by then and no present waits for it.
#pragma once

#include <cstdint>

class ApiGLES;

// With the host's frame buffer of width x height as the one drawn into.
void CaptureRecordedFrameGLES(ApiGLES& api, int32_t width, int32_t height);
// The frame read last reaches the recorder now (before a stop), in the device's context.
void FlushRecordedFrameGLES();
// The buffers deleted (before the context goes).
void ReleaseRecordedFrameCaptureGLES();
