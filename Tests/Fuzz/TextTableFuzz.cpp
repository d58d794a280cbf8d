// A string table's bytes as the toolkit's localization reads them (ByteTextReader): the
// comma-separated rows of the main table (ReadCsvRow, quoted cells with commas, doubled
// quotation marks and line breaks) and the "key = value" lines of a language's own file
// (ReadKeyValues). Any bytes make rows: every input reads, and the digest holds the cells.
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "UIToolkit/Internal/ByteTextReader.h"

namespace
{
Managed::Ref<ByteTextReader> NewReader(const uint8_t* data, size_t size)
{
    Managed::Ref<System::Array> bytes = System::Array::NewOf<uint8_t>(int64_t(size));
    for (size_t i = 0; i < size; ++i)
        bytes->At<uint8_t>(int32_t(i)) = data[i];
    Managed::Ref<ByteTextReader> reader = Managed::New<ByteTextReader>();
    reader->ConstructFromBytes(bytes.Get());
    return reader;
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    Managed::Ref<ByteTextReader> rows = NewReader(data, size);
    while (ByteTextReader::Row* row = rows->ReadCsvRow())
    {
        AppendToDigest(digest, row->size);
        for (int32_t i = 0; i < row->size; ++i)
        {
            const core::string cell = System::String::ToUTF8((*row)[i].Get());
            AppendToDigest(digest, cell.size());
            digest += cell;
        }
    }
    for (const auto& [key, value] : NewReader(data, size)->ReadKeyValues())
    {
        AppendToDigest(digest, key.size());
        digest += key;
        AppendToDigest(digest, value.size());
        digest += value;
    }
    // The readers' shared row list keeps its cells for the next file's first row: let it go, so
    // each file is read from the same start and its memory is counted as its own.
    ByteTextReader::rowBuffer = nullptr;
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
