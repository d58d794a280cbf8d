/*
 * Opens FFmpeg's shared libraries at run time and fills a table of function pointers from them.
 * LoadFFmpegLibraries runs Load once for the process and reports its result, and FFmpeg then hands
 * out the table without checking it. A caller therefore needs a successful load before it uses
 * FFmpeg.
 */
#include "Platform/Video/FFmpegLibraries.h"

#include <dlfcn.h>

#include <iterator>
#include <mutex>

extern "C"
{
#include <libavformat/version_major.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswresample/version_major.h>
#include <libswscale/version_major.h>
}

namespace ffmpeglibraries
{
FFmpegLibraries s_Libraries;
// Set as the last step of a complete load, so a null here means failure and s_Failure holds the
// reason.
const FFmpegLibraries* s_Loaded = nullptr;
std::string s_Failure;
std::once_flag s_Once;

// The libraries of the versions the layer was built against, each opened with the ones it needs
// before it (their symbols stay the libraries' own: RTLD_LOCAL).
constexpr const char* kLibraryFiles[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),     "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),   "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

void Load()
{
    void* handles[std::size(kLibraryFiles)] = {};
    for (size_t i = 0; i < std::size(kLibraryFiles); ++i)
    {
        // The array's order matters: a library listed later finds those it depends on already
        // open. The handles are not closed, because the function pointers must stay valid for the
        // rest of the process.
        handles[i] = dlopen(kLibraryFiles[i], RTLD_NOW | RTLD_LOCAL);
        if (handles[i] == nullptr)
        {
            const char* reason = dlerror();
            s_Failure = std::string("FFmpeg's ") + kLibraryFiles[i] + " could not be opened: " + (reason != nullptr ? reason : "no reason given");
            return;
        }
    }
    // Each function from the first library that has it (their names do not repeat across them).
    auto find = [&handles](const char* name) -> void* {
        for (void* handle : handles)
            if (void* function = dlsym(handle, name))
                return function;
        return nullptr;
    };
    // Filled locally and copied out only when complete, so a missing function leaves the shared
    // table all null rather than half filled.
    FFmpegLibraries libraries;
// The member's name doubles as the symbol to look up, and its declared type gives the cast, so a
// function added to the list needs no further code here.
#define VORNA_FFMPEG_FIND(name)                                                                                                            \
    libraries.name = reinterpret_cast<decltype(libraries.name)>(find(#name));                                                              \
    if (libraries.name == nullptr)                                                                                                         \
    {                                                                                                                                      \
        s_Failure = "FFmpeg's libraries lack " #name;                                                                                      \
        return;                                                                                                                            \
    }
    VORNA_FFMPEG_FUNCTIONS(VORNA_FFMPEG_FIND)
#undef VORNA_FFMPEG_FIND
    s_Libraries = libraries;
    s_Loaded = &s_Libraries;
}
}

const FFmpegLibraries* LoadFFmpegLibraries(std::string& failure)
{
    using namespace ffmpeglibraries;
    // Concurrent first callers wait here until Load has returned. A failed load also counts as
    // done and is not tried again.
    std::call_once(s_Once, &Load);
    if (s_Loaded == nullptr)
        failure = s_Failure;
    return s_Loaded;
}

const FFmpegLibraries& FFmpeg()
{
    return ffmpeglibraries::s_Libraries;
}
