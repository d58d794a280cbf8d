#pragma once

#include <cstdint>
#include <cstring>

// Result codes of the sound layer. Every call answers one; 0 is success. The codes the engine
// tests by value are named; the rest are reported through their error text only.
namespace FMOD
{
using Result = int32_t;

enum : Result
{
    kResultOK = 0,
    kErrChannelAlloc = 10,
    kErrFileBad = 19,
    kErrFileCouldNotSeek = 20,
    kErrFileEOF = 22,
    kErrFileNotFound = 23,
    kErrFormat = 25,
    kErrInitialized = 29,
    kErrInternal = 30,
    kErrInvalidFileHandle = 33,
    kErrInvalidFloat = 35,
    kErrInvalidHandle = 36,
    kErrInvalidParam = 37,
    kErrInvalidSpeaker = 39,
    kErrMemory = 43,
    kErrNotReady = 54,
    kErrOutputAllocated = 56,
    kErrOutputInit = 60,
    kErrUninitialized = 79,
    kErrPluginUnsupported = 80,
    kErrUnsupported = 81,
    kErrFileUnwanted = 93,
    kResultCount = 96
};

// The error text of a result; "Unknown error." for results outside the table.
const char* GetErrorText(Result result);

// The answer of a getter: the value through its out-parameter, or a refusal of a null one.
template <typename Out, typename Value>
inline Result AnswerThrough(Out* out, const Value& value)
{
    if (!out)
        return kErrInvalidParam;
    *out = value;
    return kResultOK;
}

// Copies `text` into a caller's buffer of `length` bytes, cut to fit and always terminated;
// false (nothing written) for a null or empty buffer.
inline bool CopyTextInto(char* out, int length, const char* text)
{
    if (!out || length <= 0)
        return false;
    std::strncpy(out, text, size_t(length) - 1);
    out[length - 1] = 0;
    return true;
}
} // namespace FMOD
