// The error record both JPEG directions share: the library's standard record followed by the
// jump buffer a fatal error returns through, so no library error ends the process.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager
{
    jpeg_error_mgr library;
    jmp_buf jump;
    // Receives the library's message of a fatal error; may be null.
    void (*report)(void* context, const char* message);
    void* context;
};

// Standard routines, with a fatal-error routine that reports and jumps back, and messages sent
// to the engine's log.
void InitJpegErrorManager(JpegErrorManager& manager, void (*report)(void*, const char*), void* context);
