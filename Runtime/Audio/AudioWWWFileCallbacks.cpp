/*
 * Lets the sound layer read a download that is still arriving as if it were a file. Open makes a
 * cursor over the stream and hands it out as the handle; read and seek move that cursor under the
 * stream's lock, and close deletes it. The stream itself is not owned and has to outlive the
 * handle.
 */
#include "Runtime/Audio/AudioWWWStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

namespace
{
struct AudioWWWCursor
{
    IWWWStream* stream;
    uint32_t position;
    // Taken once at open, where it is also reported as the file size; later changes of the
    // estimate are not seen.
    uint32_t estimatedSize;
};

// Holds the download's partial data for the length of one access.
class AudioWWWLock
{
public:
    explicit AudioWWWLock(IWWWStream& stream) : m_Stream(stream) { m_Stream.LockPartialData(); }
    ~AudioWWWLock() { m_Stream.UnlockPartialData(); }
    AudioWWWLock(const AudioWWWLock&) = delete;
    AudioWWWLock& operator=(const AudioWWWLock&) = delete;

private:
    IWWWStream& m_Stream;
};
} // namespace

FMOD::Result AudioWWWFileOpen(const char* name, int, uint32_t* fileSize, void** handle, void** userData)
{
    IWWWStream* stream = reinterpret_cast<IWWWStream*>(const_cast<char*>(name));
    if (!stream)
        return FMOD::kErrInvalidParam;
    AudioWWWLock lock(*stream);
    // With no bytes there yet, open fails before a cursor is allocated.
    if (stream->GetSize() == 0)
        return FMOD::kErrNotReady;
    AudioWWWCursor* cursor = VORNA_NEW(AudioWWWCursor, kMemAudio)(AudioWWWCursor{stream, 0, stream->GetEstimatedSize()});
    *fileSize = cursor->estimatedSize;
    *handle = cursor;
    if (userData)
        *userData = cursor;
    return FMOD::kResultOK;
}

FMOD::Result AudioWWWFileClose(void* handle, void*)
{
    if (!handle)
        return FMOD::kErrInvalidParam;
    VORNA_DELETE(static_cast<AudioWWWCursor*>(handle), kMemAudio);
    return FMOD::kResultOK;
}

FMOD::Result AudioWWWFileRead(void* handle, void* buffer, uint32_t sizeBytes, uint32_t* bytesRead, void*)
{
    AudioWWWCursor* cursor = static_cast<AudioWWWCursor*>(handle);
    if (!cursor)
        return FMOD::kErrInvalidParam;
    AudioWWWLock lock(*cursor->stream);
    const uint32_t arrived = cursor->stream->GetSize();
    if (arrived < cursor->position)
        return FMOD::kErrNotReady;
    // Only bytes that have arrived are copied. At position 1000 with 1500 arrived, a request for
    // 1024 copies 500 and returns kErrFileEOF with bytesRead set to 500.
    const uint32_t count = std::min(arrived - cursor->position, sizeBytes);
    std::memcpy(buffer, cursor->stream->GetData() + cursor->position, count);
    cursor->position += count;
    *bytesRead = count;
    return count < sizeBytes ? FMOD::kErrFileEOF : FMOD::kResultOK;
}

FMOD::Result AudioWWWFileSeek(void* handle, uint32_t position, void*)
{
    AudioWWWCursor* cursor = static_cast<AudioWWWCursor*>(handle);
    if (!cursor)
        return FMOD::kErrInvalidParam;
    AudioWWWLock lock(*cursor->stream);
    // A position equal to the arrived size is still accepted. A refused seek leaves the cursor
    // where it was.
    if (position > cursor->stream->GetSize() || position > cursor->estimatedSize)
        return FMOD::kErrFileCouldNotSeek;
    cursor->position = position;
    return FMOD::kResultOK;
}
