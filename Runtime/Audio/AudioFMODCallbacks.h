// The sound layer's memory and file callbacks: memory under the FMOD labels, files through the
// engine's virtual file system (so "res:" paths and resource offsets work).
#pragma once

#include "Platform/FMOD/FMODCommon.h"

// The label for a layer memory type (its low 16 bits).
int32_t GetFMODMemoryLabelForType(uint32_t type);

void* AudioFMODAlloc(uint32_t size, uint32_t type, const char* source);
void* AudioFMODRealloc(void* ptr, uint32_t size, uint32_t type, const char* source);
void AudioFMODFree(void* ptr, uint32_t type, const char* source);

FMOD::Result AudioFMODFileOpen(const char* name, int unicode, uint32_t* fileSize, void** handle, void** userData);
FMOD::Result AudioFMODFileClose(void* handle, void* userData);
FMOD::Result AudioFMODFileRead(void* handle, void* buffer, uint32_t sizeBytes, uint32_t* bytesRead, void* userData);
FMOD::Result AudioFMODFileSeek(void* handle, uint32_t position, void* userData);
