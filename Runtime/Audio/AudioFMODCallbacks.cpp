/*
 * Serves the sound layer's memory and file requests. Allocations are filed under a label picked
 * from the request's type, and an open file travels through the layer as an opaque handle that is
 * really a heap-allocated FileAccessor, made by open, used by read and seek, and deleted by close.
 */
#include "Runtime/Audio/AudioFMODCallbacks.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Memory/Allocation.h"

int32_t GetFMODMemoryLabelForType(uint32_t type)
{
    // Only an exact value picks a special label: 0x00010004 counts as 4, while 3, with two bits
    // set, gets the general label.
    switch (type & 0xFFFF)
    {
    case 1:
    case 2: return kMemFMODStream;
    case 4: return kMemFMODSample;
    case 8: return kMemFMODExtraDSP;
    default: return kMemFMOD;
    }
}

void* AudioFMODAlloc(uint32_t size, uint32_t type, const char*)
{
    return VORNA_MALLOC_ALIGNED(MemoryLabel(GetFMODMemoryLabelForType(type)), size, 16);
}

void* AudioFMODRealloc(void* ptr, uint32_t size, uint32_t type, const char*)
{
    return VORNA_REALLOC_ALIGNED(MemoryLabel(GetFMODMemoryLabelForType(type)), ptr, size, 16);
}

void AudioFMODFree(void* ptr, uint32_t type, const char*)
{
    VORNA_FREE(MemoryLabel(GetFMODMemoryLabelForType(type)), ptr);
}

FMOD::Result AudioFMODFileOpen(const char* name, int, uint32_t* fileSize, void** handle, void**)
{
    FileAccessor* file = VORNA_NEW(FileAccessor, kMemAudio)();
    if (!file)
        return FMOD::kErrMemory;
    const core::string path = GetFileSystem().ResolvePath(name);
    if (!file->Open(FileSystemEntry(path.c_str()), kFileOpenRead))
    {
        // The handle is handed out on success only, so a failed open has to delete the accessor
        // itself.
        VORNA_DELETE(file, kMemAudio);
        return FMOD::kErrFileNotFound;
    }
    *fileSize = uint32_t(file->Size());
    *handle = file;
    return FMOD::kResultOK;
}

FMOD::Result AudioFMODFileClose(void* handle, void*)
{
    FileAccessor* file = static_cast<FileAccessor*>(handle);
    if (!file)
        return FMOD::kErrFileBad;
    const bool closed = file->Close();
    // The accessor goes even when closing fails, so the handle is dead after this call either way.
    VORNA_DELETE(file, kMemAudio);
    return closed ? FMOD::kResultOK : FMOD::kErrFileBad;
}

FMOD::Result AudioFMODFileRead(void* handle, void* buffer, uint32_t sizeBytes, uint32_t* bytesRead, void*)
{
    FileAccessor* file = static_cast<FileAccessor*>(handle);
    if (!file)
        return FMOD::kErrInvalidFileHandle;
    uint64_t read = 0;
    if (!file->Read(sizeBytes, buffer, &read))
        return FMOD::kErrFileBad;
    *bytesRead = uint32_t(read);
    // A short read still delivers its bytes: asking for 100 with 40 left reports 40 together with
    // end of file.
    return read < sizeBytes ? FMOD::kErrFileEOF : FMOD::kResultOK;
}

FMOD::Result AudioFMODFileSeek(void* handle, uint32_t position, void*)
{
    FileAccessor* file = static_cast<FileAccessor*>(handle);
    if (!file)
        return FMOD::kErrInvalidFileHandle;
    return file->Seek(int64_t(position), kSeekBegin) ? FMOD::kResultOK : FMOD::kErrFileBad;
}
