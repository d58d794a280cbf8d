// The shader inputs the engine feeds itself: their fixed names, their indices in every
// device's built-in values, and the sorted lookup tables built once at start-up.
#pragma once

#include <cstdint>

enum : int32_t
{
    kShaderInstanceMatCount = 6,
    kShaderVecCount = 123,
    kShaderMatCount = 19,
    kShaderTexEnvCount = 25,
};

// Property ids of built-ins: the index with one of these bits.
enum : uint32_t
{
    kShaderPropBuiltinVectorBit = 0x40000000u,
    kShaderPropBuiltinMatrixBit = 0x80000000u,
    kShaderPropBuiltinTextureBits = 0xC0000000u,
    kShaderPropBuiltinMask = 0xC0000000u,
};

// Indices the device itself reads or writes.
enum : int32_t
{
    kShaderVecLightPosition0 = 8,
    kShaderVecProjectionParams = 38,
    kShaderMatProj = 0,
    kShaderMatView = 1,
    kShaderMatInvView = 2,
    kShaderMatViewProj = 3,
    kShaderMatGUIClipTexture = 14,
    kShaderInstanceMatObjectToWorld = 2,
};

namespace BuiltinShaderParams
{
// Builds the tables; later calls do nothing.
void Initialize();
// Frees them; lookups by name need Initialize again afterwards.
void Cleanup();
bool IsInitialized();

// Name lookups (case-sensitive, aliases and array names included): the index, or -1.
int32_t FindInstanceMatrixByName(const char* name);
int32_t FindByName(const char* name);
int32_t FindMatrixByName(const char* name);
int32_t FindTextureByName(const char* name);

// Element count of a (possibly array) built-in starting at the index; 1 out of range.
uint16_t GetVectorArraySize(int32_t index);
uint16_t GetMatrixArraySize(int32_t index);
}

// Canonical names by index; "<noninit>" out of range. No initialisation needed.
const char* GetBuiltinInstanceMatrixParamName(int32_t index);
const char* GetBuiltinVectorParamName(int32_t index);
const char* GetBuiltinMatrixParamName(int32_t index);
const char* GetBuiltinDefaultTextureName(int32_t index);
