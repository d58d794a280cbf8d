// libastcenc 4.x decodes whole images only, so each call decodes the image into a temporary with
// astcenc_decompress_image and copies its rows out. The decoder has one decompress-only context
// per block footprint, made together on first use under a mutex with a double-checked flag. A
// context serves one image at a time, so each has its own lock: the device thread and the main
// thread may decode at once.
#include "Runtime/Graphics/ASTCDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <astcenc.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace astcdecoder
{
// The position here is also the index into s_Contexts; blocks are square, so one number names a
// footprint.
constexpr int32_t kFootprints[] = {4, 5, 6, 8, 10, 12};
constexpr int kFootprintCount = sizeof(kFootprints) / sizeof(kFootprints[0]);

struct FootprintContext
{
    astcenc_context* context = nullptr;
    Mutex lock;
};

Mutex s_InitMutex;
std::atomic<bool> s_Initialized{false};
FootprintContext s_Contexts[kFootprintCount];

#define ASTC_REPORT_INTERNAL_ERROR() PrintConsole("ASTCenc: Internal error: File=%s Line=%d\n", __FILE__, __LINE__)

void MakeContexts()
{
    // Pairs with the release store at the end: a thread that reads true also sees the finished
    // contexts and needs no lock.
    if (s_Initialized.load(std::memory_order_acquire))
        return;
    Mutex::AutoLock lock(s_InitMutex);
    // Another thread may have made them while this one waited; the mutex already orders the read,
    // so relaxed is enough.
    if (s_Initialized.load(std::memory_order_relaxed))
        return;
    for (int i = 0; i < kFootprintCount; ++i)
    {
        astcenc_config config;
        const unsigned n = static_cast<unsigned>(kFootprints[i]);
        if (astcenc_config_init(ASTCENC_PRF_LDR, n, n, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS ||
            astcenc_context_alloc(&config, 1, &s_Contexts[i].context) != ASTCENC_SUCCESS)
        {
            ASTC_REPORT_INTERNAL_ERROR();
            // A failed footprint stays null and the flag is still set, so it is not tried again
            // before FreeContexts; its decodes return false while other footprints work.
            s_Contexts[i].context = nullptr;
        }
    }
    s_Initialized.store(true, std::memory_order_release);
}

void FreeContexts(void*)
{
    Mutex::AutoLock lock(s_InitMutex);
    for (FootprintContext& entry : s_Contexts)
    {
        // Waits for a decode in progress on this context before freeing it. DecodeASTCImage holds
        // no context lock while it takes the init mutex, so the two locks cannot deadlock.
        Mutex::AutoLock contextLock(entry.lock);
        if (entry.context != nullptr)
            astcenc_context_free(entry.context);
        entry.context = nullptr;
    }
    // Lets a later decode make the contexts anew.
    s_Initialized.store(false, std::memory_order_release);
}

const InitCleanupPairRegistrar s_ContextLifetime(nullptr, &FreeContexts, 0);

FootprintContext* FindContext(int32_t footprint)
{
    for (int i = 0; i < kFootprintCount; ++i)
    {
        if (kFootprints[i] == footprint)
            return &s_Contexts[i];
    }
    return nullptr;
}
} // namespace astcdecoder

bool DecodeASTCImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t footprint,
                     int32_t destinationRowLength, int32_t destinationRows)
{
    using namespace astcdecoder;
    FootprintContext* entry = FindContext(footprint);
    if (entry == nullptr)
        return false;
    const int32_t columns = std::min(width, destinationRowLength), rows = std::min(height, destinationRows);
    // Nothing to copy counts as success, but only for a known footprint, as that is checked first.
    if (columns <= 0 || rows <= 0)
        return true;
    MakeContexts();

    const size_t rowBytes = static_cast<size_t>(width) * 4;
    uint8_t* pixels = static_cast<uint8_t*>(VORNA_MALLOC(kMemTempAlloc, rowBytes * height));
    void* slices[1] = {pixels};
    astcenc_image image;
    image.dim_x = static_cast<unsigned>(width);
    image.dim_y = static_cast<unsigned>(height);
    image.dim_z = 1;
    image.data_type = ASTCENC_TYPE_U8;
    image.data = slices;
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    // Blocks round up and take 16 bytes each: 10 by 10 pixels with footprint 4 is 3 * 3 * 16 = 144
    // bytes.
    const size_t dataBytes = static_cast<size_t>((width + footprint - 1) / footprint) * ((height + footprint - 1) / footprint) * 16;

    bool decoded = false;
    {
        Mutex::AutoLock lock(entry->lock);
        // Tested under the lock, since creation may have failed or FreeContexts may have run since
        // MakeContexts.
        if (entry->context != nullptr)
            decoded = astcenc_decompress_image(entry->context, source, dataBytes, &image, &identity, 0) == ASTCENC_SUCCESS;
    }
    if (decoded)
    {
        // The strides differ: with width 10 and a destination row of 8, each row copies 32 bytes
        // while the source moves by 40 and the destination by 32.
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(destination + static_cast<size_t>(y) * destinationRowLength * 4, pixels + y * rowBytes, static_cast<size_t>(columns) * 4);
    }
    else
        ASTC_REPORT_INTERNAL_ERROR();
    VORNA_FREE(kMemTempAlloc, pixels);
    return decoded;
}

#undef ASTC_REPORT_INTERNAL_ERROR
