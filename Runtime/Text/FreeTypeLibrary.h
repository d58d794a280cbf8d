// FreeType on the engine's memory: the allocator record (label "Font", alignment 16), the
// library made from FT_New_Library with the default modules, and the one conversion bitmap
// every glyph that is not 8-bit gray goes through.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// FT_Init_FreeType's work on the caller's allocator record: 7 when the memory record cannot be
// allocated ("FT_Init_FreeType: cannot allocate memory manager"), else FT_New_Library's error.
FT_Error InitFreeTypeWithMemory(FT_Library* library, const FT_MemoryRec_& allocator);
// FT_Done_Library, then the memory record; 0.
FT_Error DoneFreeTypeWithMemory(FT_Library library);
// The allocator record on the engine's memory manager.
const FT_MemoryRec_& GetFreeTypeAllocator();

// The font class's library; null before InitializeFontClass or after a failed start.
FT_Library GetFontFreeTypeLibrary();
// Made on first use, reused for every conversion.
FT_Bitmap& GetFontConversionBitmap();

// Font::InitializeClass and Font::CleanupClass.
void InitializeFontClass();
void CleanupFontClass();
