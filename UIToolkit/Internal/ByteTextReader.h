// ByteTextReader: walks a UTF-8 byte buffer line by line for the string table's loaders. A line
// can be read whole, as a key = value pair or as a comma-separated row whose quoted cells may
// hold commas, doubled quotation marks and line breaks. The row list is shared by every reader
// and refilled by each ReadCsvRow, so a caller uses or copies a row before reading the next.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Runtime/Utilities/EngineString.h"
#include "UIToolkit/Internal/GrowList.h"

namespace System
{
class Array;
class String;
}
namespace VornaEngine
{
class TextAsset;
}

class ByteTextReader : public System::Object
{
    VORNA_CLASS(ByteTextReader, System::Object)
public:
    using Row = GrowList<Managed::Ref<System::String>>;
    using KeyValues = std::map<core::string, core::string>;

    void ConstructFromBytes(System::Array* bytes) { buffer = bytes; }
    void ConstructFromAsset(VornaEngine::TextAsset* asset);
    // The whole file, or none when it cannot be opened.
    static Managed::Ref<System::Array> Open(System::String* path);
    // The same for a native path (the toolkit's file loads read through this too).
    static Managed::Ref<System::Array> ReadFileBytes(const std::filesystem::path& path);

    bool GetCanRead() const;
    Managed::Ref<System::String> ReadLine() { return ReadLineSkipping(true); }
    // None at the end. Skipping passes every byte below 32 first, so empty lines and the second
    // byte of a CR LF pair are stepped over.
    Managed::Ref<System::String> ReadLineSkipping(bool skipEmptyLines);
    // Every remaining "key = value" line; comment lines and lines without both parts are left
    // out, a later key replaces an earlier one, the line-break escape becomes a line break.
    KeyValues ReadKeyValues();
    // The next row, or none at the end. A line that ends in "," gives no empty last cell.
    Row* ReadCsvRow();

    // The two characters that stand for a line break inside a text, replaced by one.
    static core::string UnescapeLineBreaks(const core::string& text);

    Managed::Ref<System::Array> buffer;
    int32_t offset = 0;

    static Managed::Ref<Row> rowBuffer;

private:
    core::string ReadLineText(bool skipEmptyLines, bool& atEnd);
};
