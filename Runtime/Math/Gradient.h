// A colour ramp of up to eight colour keys and eight alpha keys, sampled at a time in 0..1.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/TransferMetaFlags.h"

// Prepared sampling table for per-particle sampling; every member 32-bit.
struct OptimizedGradient
{
    uint32_t colors[16];
    // Merged key times (0..65535), ascending, without duplicates.
    uint32_t times[16];
    // Entry j + 1 is 0x1000000 / (times[j + 1] − times[j]) + 1; entry 0 is not written.
    uint32_t inverseSpans[16];
    uint32_t count;
};

class alignas(4) Gradient
{
public:
    enum { kMaxKeys = 8 };

    // Two opaque white keys at times 0 and 1 for colour and alpha.
    Gradient();

    ColorRGBA32 Evaluate(float time) const;
    void InitializeOptimized(OptimizedGradient& out) const;

    // Key i holds colour key i's red, green and blue and alpha key i's alpha.
    ColorRGBA32 GetKey(int i) const { return m_Keys[i]; }
    void SetKey(int i, ColorRGBA32 key) { m_Keys[i] = key; }
    uint16_t GetColorTime(int i) const { return m_ColorTimes[i]; }
    void SetColorTime(int i, uint16_t time) { m_ColorTimes[i] = time; }
    uint16_t GetAlphaTime(int i) const { return m_AlphaTimes[i]; }
    void SetAlphaTime(int i, uint16_t time) { m_AlphaTimes[i] = time; }
    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }
    // Counts are kept at most kMaxKeys.
    void SetNumColorKeys(int count);
    void SetNumAlphaKeys(int count);

    static const char* GetTypeString() { return "GradientNEW"; }
    // The same fields for every transfer kind; reads end with the repair of too few keys.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ColorRGBA32 EvaluateQuantized(uint32_t q) const;
    // Repairs what a read may leave: too many keys, fewer than two colour or alpha keys.
    void ValidateAfterRead();

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

static_assert(sizeof(Gradient) == 68, "a gradient record is 66 bytes of data aligned to 68");

template<class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7"};

    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kMathMetaFlagHideInEditor);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], kMathMetaFlagHideInEditor);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], kMathMetaFlagHideInEditor);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kMathMetaFlagHideInEditor);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kMathMetaFlagHideInEditor);
    transfer.Align();

    if (transfer.IsReading())
        ValidateAfterRead();
}
