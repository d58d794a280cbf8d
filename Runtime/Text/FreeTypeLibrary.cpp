/*
 * Runs FreeType on the engine's font memory and owns the library that the font class shares.
 * Creating a library pairs it with its memory record in a list, and closing it looks the record up
 * there to free it. InitializeFontClass must run before the shared library is used;
 * CleanupFontClass releases the conversion bitmap first, then the library.
 */
#include "Runtime/Text/FreeTypeLibrary.h"

#include FT_MODULE_H
#include FT_BITMAP_H

#include <utility>
#include <vector>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/FieldRenameTable.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Utilities/Logging.h"

namespace freetypelibrary
{
void* Allocate(FT_Memory, long size)
{
    return VORNA_MALLOC_ALIGNED(kMemFont, size_t(size), 16);
}

void Free(FT_Memory, void* block)
{
    VORNA_FREE(kMemFont, block);
}

void* Reallocate(FT_Memory, long, long newSize, void* block)
{
    return VORNA_REALLOC_ALIGNED(kMemFont, block, size_t(newSize), 16);
}

const FT_MemoryRec_ kAllocator = {nullptr, &Allocate, &Free, &Reallocate};

// Each library's memory record, freed after the library (FreeType keeps it opaque).
std::vector<std::pair<FT_Library, FT_Memory>> s_LibraryMemory;
FT_Library s_Library = nullptr;
bool s_LibraryInitialized = false;
FT_Bitmap s_ConversionBitmap;
bool s_ConversionBitmapMade = false;
}

FT_Error InitFreeTypeWithMemory(FT_Library* library, const FT_MemoryRec_& allocator)
{
    FT_Memory memory = static_cast<FT_Memory>(VORNA_MALLOC_ALIGNED(kMemFont, sizeof(FT_MemoryRec_), 16));
    if (memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Out_Of_Memory;
    }
    *memory = allocator;
    // On failure no library has taken the record over, so it is freed here and nothing is added to
    // the list.
    const FT_Error error = FT_New_Library(memory, library);
    if (error != 0)
    {
        VORNA_FREE(kMemFont, memory);
        return error;
    }
    freetypelibrary::s_LibraryMemory.emplace_back(*library, memory);
    // Debian's build exports no per-driver classes; its default set is the TrueType and CFF
    // drivers, the PostScript names and hinter modules, SFNT and both rasterisers.
    FT_Add_Default_Modules(*library);
    return 0;
}

FT_Error DoneFreeTypeWithMemory(FT_Library library)
{
    // FreeType returns its own blocks through the memory record, so the record has to outlive this
    // call.
    FT_Done_Library(library);
    auto& records = freetypelibrary::s_LibraryMemory;
    for (auto record = records.begin(); record != records.end(); ++record)
    {
        if (record->first == library)
        {
            VORNA_FREE(kMemFont, record->second);
            records.erase(record);
            break;
        }
    }
    return 0;
}

const FT_MemoryRec_& GetFreeTypeAllocator()
{
    return freetypelibrary::kAllocator;
}

FT_Library GetFontFreeTypeLibrary()
{
    return freetypelibrary::s_Library;
}

FT_Bitmap& GetFontConversionBitmap()
{
    using namespace freetypelibrary;
    if (!s_ConversionBitmapMade)
    {
        // FT_Bitmap_New just clears the structure and needs no library. Callers share the one
        // bitmap, so a later conversion overwrites an earlier result.
        FT_Bitmap_New(&s_ConversionBitmap);
        s_ConversionBitmapMade = true;
    }
    return s_ConversionBitmap;
}

void InitializeFontClass()
{
    using namespace freetypelibrary;
    GetFallbackFontNames();
    if (InitFreeTypeWithMemory(&s_Library, kAllocator) != 0)
    {
        s_Library = nullptr;
        ErrorString("Could not initialize FreeType");
    }
    // Set even when the start failed, which is why clean-up also tests the pointer.
    s_LibraryInitialized = true;
    // Lets stored character records that name the field "width" fill the advance.
    RegisterFieldRename("CharacterInfo", "width", "advance");
}

void CleanupFontClass()
{
    using namespace freetypelibrary;
    if (s_ConversionBitmapMade)
    {
        // The bitmap's buffer belongs to the library's memory, so it must go while the library is
        // still alive.
        FT_Bitmap_Done(s_Library, &s_ConversionBitmap);
        s_ConversionBitmapMade = false;
    }
    if (s_LibraryInitialized && s_Library != nullptr)
        DoneFreeTypeWithMemory(s_Library);
    s_Library = nullptr;
    s_LibraryInitialized = false;
    DestroyOSFontCatalog();
}
