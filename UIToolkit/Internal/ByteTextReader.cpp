/*
 * Cuts a byte buffer into lines, key-value pairs and comma-separated rows while one offset moves
 * forward through it. ReadLineText does the cutting and the advancing for the line, pair and row
 * readers, so these can be mixed on one reader and each continues where the last one stopped. Open
 * and ReadFileBytes load a file into a byte array of the kind a reader walks.
 */
#include "UIToolkit/Internal/ByteTextReader.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

Managed::Ref<ByteTextReader::Row> ByteTextReader::rowBuffer;

namespace bytetextreader
{
// Strips bytes up to 32 at both ends. The unsigned cast keeps UTF-8 bytes of 128 and above from
// comparing as negative and being stripped where char is signed.
core::string Trimmed(const core::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    return text.substr(first, last - first);
}

// The cell's text with each doubled quotation mark reduced to one.
core::string CellText(const core::string& line, size_t start, size_t end)
{
    core::string cell;
    cell.reserve(end - start);
    for (size_t i = start; i < end; ++i)
    {
        cell.push_back(line[i]);
        // Steps over the second mark of a pair, so a""b gives a"b.
        if (line[i] == '"' && i + 1 < end && line[i + 1] == '"')
            ++i;
    }
    return cell;
}
}

void ByteTextReader::ConstructFromAsset(VornaEngine::TextAsset* asset)
{
    buffer = asset->GetBytes();
}

Managed::Ref<System::Array> ByteTextReader::Open(System::String* path)
{
    return ReadFileBytes(System::String::ToUTF8(path));
}

Managed::Ref<System::Array> ByteTextReader::ReadFileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps CR and LF bytes as stored. An empty file gives an array of length 0, not
    // null.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    const std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Managed::Ref<System::Array> bytes = System::Array::NewOf<uint8_t>(int64_t(data.size()));
    for (size_t i = 0; i < data.size(); ++i)
        bytes->At<uint8_t>(int32_t(i)) = uint8_t(data[i]);
    return bytes;
}

bool ByteTextReader::GetCanRead() const
{
    return buffer && offset < buffer->GetLength();
}

core::string ByteTextReader::ReadLineText(bool skipEmptyLines, bool& atEnd)
{
    const int32_t length = buffer ? buffer->GetLength() : 0;
    // A space is 32 and stays, while leading tabs go together with the line breaks.
    if (skipEmptyLines)
        while (offset < length && buffer->At<uint8_t>(offset) < 32)
            ++offset;
    atEnd = offset >= length;
    if (atEnd)
    {
        offset = length;
        return core::string();
    }
    int32_t end = offset;
    while (end < length && buffer->At<uint8_t>(end) != 13 && buffer->At<uint8_t>(end) != 10)
        ++end;
    const char* first = static_cast<const char*>(buffer->GetElementAddress(offset, 1));
    core::string line(first, size_t(end - offset));
    // Passes one terminator byte only. With the bytes a, CR, LF, b the first read leaves offset at
    // 2, on the LF: a skipping read steps over it to b, a plain one returns an empty line.
    offset = end < length ? end + 1 : end;
    return line;
}

Managed::Ref<System::String> ByteTextReader::ReadLineSkipping(bool skipEmptyLines)
{
    bool atEnd = false;
    const core::string line = ReadLineText(skipEmptyLines, atEnd);
    return atEnd ? nullptr : System::String::New(line);
}

core::string ByteTextReader::UnescapeLineBreaks(const core::string& text)
{
    const core::string escape = XeloToolkitTexts::kLineBreakEscape;
    core::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text.compare(i, escape.size(), escape) == 0)
        {
            result.push_back('\n');
            // The loop adds the last step: a two-character escape at index 1 leaves i at 2, and
            // the scan goes on at 3.
            i += escape.size() - 1;
        }
        else
            result.push_back(text[i]);
    }
    return result;
}

ByteTextReader::KeyValues ByteTextReader::ReadKeyValues()
{
    KeyValues values;
    const core::string comment = XeloToolkitTexts::kCommentPrefix;
    while (GetCanRead())
    {
        bool atEnd = false;
        const core::string line = ReadLineText(true, atEnd);
        // GetCanRead is also true when nothing but line breaks is left, so the end shows only
        // after the read.
        if (atEnd)
            break;
        if (line.compare(0, comment.size(), comment) == 0)
            continue;
        // At most two parts around the first "=", empty parts dropped: only lines with both count.
        const size_t split = line.find('=');
        if (split == core::string::npos || split == 0 || split + 1 >= line.size())
            continue;
        // Trimming precedes unescaping, so an escaped line break at the end of a value is not
        // trimmed away. A value of blanks only is kept as an empty text.
        values[bytetextreader::Trimmed(line.substr(0, split))] = UnescapeLineBreaks(bytetextreader::Trimmed(line.substr(split + 1)));
    }
    return values;
}

ByteTextReader::Row* ByteTextReader::ReadCsvRow()
{
    if (!rowBuffer)
        rowBuffer = Managed::New<Row>();
    rowBuffer->Clear();
    core::string line;
    bool inQuotes = false;
    size_t wordStart = 0;
    auto addCell = [](const core::string& text, size_t start, size_t end) {
        rowBuffer->Add(System::String::New(bytetextreader::CellText(text, start, end)));
    };
    while (GetCanRead())
    {
        bool atEnd = false;
        if (inQuotes)
        {
            // Inside quotes an empty line belongs to the cell, so nothing is skipped.
            const core::string next = ReadLineText(false, atEnd);
            if (atEnd)
                return nullptr;
            line += '\n';
            line += UnescapeLineBreaks(next);
        }
        else
        {
            const core::string next = ReadLineText(true, atEnd);
            if (atEnd)
                return nullptr;
            line = UnescapeLineBreaks(next);
            wordStart = 0;
        }
        // After a continued line the scan restarts at the open cell's first character, still in
        // quotes, and passes the earlier part again with the same result. For a,"b,c",d the cells
        // are a then b,c then d, and wordStart goes 0, 2, 3, 7, 8.
        for (size_t i = wordStart; i < line.size(); ++i)
        {
            const char ch = line[i];
            if (!inQuotes)
            {
                if (ch == ',')
                {
                    addCell(line, wordStart, i);
                    wordStart = i + 1;
                }
                else if (ch == '"')
                {
                    // Text between the last comma and the opening mark is dropped; the cell starts
                    // after the mark.
                    wordStart = i + 1;
                    inQuotes = true;
                }
                continue;
            }
            if (ch != '"')
                continue;
            if (i + 1 < line.size() && line[i + 1] == '"')
            {
                ++i;
                continue;
            }
            addCell(line, wordStart, i);
            if (i + 1 >= line.size())
                return rowBuffer.Get();
            inQuotes = false;
            wordStart = i + 1;
            if (line[i + 1] == ',')
            {
                ++i;
                wordStart = i + 1;
            }
        }
        // For the line a,b, wordStart is 4 and equals the size, so the row ends with two cells.
        if (wordStart >= line.size())
            return rowBuffer.Get();
        if (!inQuotes)
        {
            addCell(line, wordStart, line.size());
            return rowBuffer.Get();
        }
    }
    return nullptr;
}

VORNA_CLASS_BEGIN(ByteTextReader, "", "ByteTextReader", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(buffer);
    VORNA_FIELD(offset);
    VORNA_STATIC_FIELD(rowBuffer);
    VORNA_CONSTRUCTOR(ConstructFromBytes);
    VORNA_CONSTRUCTOR(ConstructFromAsset);
    VORNA_METHOD(Open);
    VORNA_NAMED_METHOD("get_canRead", GetCanRead);
    VORNA_METHOD_OVERLOAD(ReadLine, Managed::Ref<System::String> (ByteTextReader::*)());
    VORNA_NAMED_METHOD("ReadLine", ReadLineSkipping);
    VORNA_METHOD(ReadCsvRow);
VORNA_CLASS_END
