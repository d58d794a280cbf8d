// A sound resource: the section of a file an audio clip's stored resource names (its offset and
// size), opened through the engine's file callbacks as the audio manager installs them on the
// sound system, then read as SoundFuzzing.h reads a sound. The input is the section's offset
// and size (two little-endian 32-bit words, zero when missing) and then the file's bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioFMODCallbacks.h"
#include "Runtime/Files/FileSystem.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/SoundFuzzing.h"

namespace
{
uint32_t s_Offset = 0;
uint32_t s_Length = 0;

const std::string& ResourcePath()
{
    // In memory where the system has a memory file system: a disk busy with other work once
    // stalled the file's close past the read's time limit.
    static const std::string s_Path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                      "/vorna-fuzz-sound-resource-" + std::to_string(getpid());
    static const bool s_Removed = (std::atexit([] { std::remove(s_Path.c_str()); }), true);
    (void)s_Removed;
    return s_Path;
}

FMOD::Result Open(uint32_t mode, FMOD::SoundContents& contents)
{
    static FMOD::System* s_System = [] {
        CreateFileSystem();
        FMOD::System* system = new FMOD::System();
        system->setFileSystem(AudioFMODFileOpen, AudioFMODFileClose, AudioFMODFileRead, AudioFMODFileSeek, -1);
        return system;
    }();
    FMOD::SoundOpenRequest request;
    request.mode = mode;
    request.fileName = ResourcePath();
    request.fileOffset = s_Offset;
    request.fileLength = s_Length;
    request.hasExInfo = true;
    request.exInfo.fileOffset = s_Offset;
    request.exInfo.length = s_Length;
    return FMOD::OpenSoundContents(s_System, request, &contents);
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    uint32_t header[2] = {};
    const size_t headerBytes = size < sizeof(header) ? size : sizeof(header);
    std::memcpy(header, data, headerBytes);
    s_Offset = header[0];
    s_Length = header[1];
    FILE* file = std::fopen(ResourcePath().c_str(), "wb");
    if (file == nullptr || std::fwrite(data + headerBytes, 1, size - headerBytes, file) != size - headerBytes || std::fclose(file) != 0)
        std::abort();
    return ReadFuzzedSound(&Open, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
