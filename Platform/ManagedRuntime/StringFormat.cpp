// System.String.Format: the base library's composite formatting over boxed arguments.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace System
{
namespace StringFormatDetail
{
constexpr const char* kBadFormatMessage = "Input string was not in a correct format.";
constexpr const char* kBadIndexMessage =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kBadSpecifierMessage = "Format specifier was invalid.";

[[noreturn]] void ThrowFormat(const char* message)
{
    Managed::Raise<FormatException>(message);
}

// A format such as "F1": its letter (0 for none) and its digit count (-1 when not given).
struct NumberFormat
{
    char letter = 0;
    int precision = -1;
};

// Splits a specifier into letter and digits: "f1" gives 'F' and 1, "G" gives 'G' and -1. The
// letter itself is not checked here; the formatters reject the ones they do not support.
NumberFormat ParseNumberFormat(const core::string& format)
{
    NumberFormat parsed;
    if (format.empty())
        return parsed;
    parsed.letter = static_cast<char>(format[0] >= 'a' && format[0] <= 'z' ? format[0] - 'a' + 'A' : format[0]);
    if (format.size() > 1)
    {
        // At most two digits may follow the letter, so the precision stays within 0 to 99 and
        // FormatReal's buffer can rely on that.
        if (format.size() > 3)
            ThrowFormat(kBadSpecifierMessage);
        // Starts the sum from 0, since the -1 that means "not given" would spoil it.
        parsed.precision = 0;
        for (size_t i = 1; i < format.size(); ++i)
        {
            if (format[i] < '0' || format[i] > '9')
                ThrowFormat(kBadSpecifierMessage);
            parsed.precision = parsed.precision * 10 + (format[i] - '0');
        }
    }
    return parsed;
}

// The single flag matters for the shortest text: 0.1f prints as "0.1" when converted as a float,
// but as a double it would show the digits of its rounding error.
core::string FormatReal(double value, bool single, const NumberFormat& format)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Large enough for the longest fixed text: a sign, 309 integer digits, the point and 99
    // decimals, plus the terminator.
    char buffer[512];
    if (format.letter == 'F')
    {
        // Without digits "F" means two decimals: 3.14159 gives "3.14", and "3.1" under "F1".
        std::snprintf(buffer, sizeof(buffer), "%.*f", format.precision < 0 ? 2 : format.precision, value);
        return buffer;
    }
    if (format.letter != 0 && format.letter != 'G')
        ThrowFormat(kBadSpecifierMessage);
    // The shortest text that reads back as the same value, exponents written "E-05".
    const std::to_chars_result written = single ? std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value))
                                                : std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminator, so the end pointer sets the length.
    core::string text(buffer, written.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

// Works on an unsigned magnitude and puts the sign on last, so zero padding lands between the sign
// and the digits: -7 under "D3" becomes "-007".
core::string FormatInteger(int64_t value, bool isUnsigned, const NumberFormat& format)
{
    // An unsigned 64-bit value arrives as the same bits in an int64_t and is turned back here.
    // Subtracting from zero in unsigned arithmetic also covers the lowest int64_t, whose plain
    // negation would overflow.
    const unsigned long long magnitude =
        isUnsigned || value >= 0 ? static_cast<unsigned long long>(value) : 0ull - static_cast<unsigned long long>(value);
    core::string digits = std::to_string(magnitude);
    // A missing precision is -1 and never exceeds the digit count, so a bare "D" adds no zeros.
    if (format.letter == 'D' && format.precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<size_t>(format.precision) - digits.size(), '0');
    else if (format.letter == 'F' && format.precision != 0)
        digits += "." + core::string(static_cast<size_t>(format.precision < 0 ? 2 : format.precision), '0');
    else if (format.letter != 0 && format.letter != 'G' && format.letter != 'D' && format.letter != 'F')
        ThrowFormat(kBadSpecifierMessage);
    return (!isUnsigned && value < 0 ? "-" : "") + digits;
}

// The text of one argument under its format.
core::string FormatArgument(Object* argument, const core::string& format)
{
    // Null formats as empty text, which the caller still pads to the item's width.
    if (argument == nullptr)
        return core::string();
    const Managed::Class& klass = argument->GetClass();
    if (&klass == &String::StaticClass())
        return static_cast<String*>(argument)->ToUTF8();
    // Only a box holds a value (a class's object is no box, and reading it as one is undefined).
    const void* value = klass.IsValueType() ? Managed::Unbox(argument) : nullptr;
    using Managed::ClassOf;
    // Classes are compared by address. The value pointer is null just for objects that are not
    // boxes, and those match none of the primitive classes below, so it is not read for them.
    if (&klass == &ClassOf<float>::Get())
        return FormatReal(*static_cast<const float*>(value), true, ParseNumberFormat(format));
    if (&klass == &ClassOf<double>::Get())
        return FormatReal(*static_cast<const double*>(value), false, ParseNumberFormat(format));
    if (&klass == &ClassOf<int32_t>::Get())
        return FormatInteger(*static_cast<const int32_t*>(value), false, ParseNumberFormat(format));
    if (&klass == &ClassOf<uint32_t>::Get())
        return FormatInteger(*static_cast<const uint32_t*>(value), true, ParseNumberFormat(format));
    if (&klass == &ClassOf<int64_t>::Get())
        return FormatInteger(*static_cast<const int64_t*>(value), false, ParseNumberFormat(format));
    if (&klass == &ClassOf<uint64_t>::Get())
        return FormatInteger(static_cast<int64_t>(*static_cast<const uint64_t*>(value)), true, ParseNumberFormat(format));
    if (&klass == &ClassOf<int16_t>::Get())
        return FormatInteger(*static_cast<const int16_t*>(value), false, ParseNumberFormat(format));
    if (&klass == &ClassOf<uint16_t>::Get())
        return FormatInteger(*static_cast<const uint16_t*>(value), true, ParseNumberFormat(format));
    if (&klass == &ClassOf<int8_t>::Get())
        return FormatInteger(*static_cast<const int8_t*>(value), false, ParseNumberFormat(format));
    if (&klass == &ClassOf<uint8_t>::Get())
        return FormatInteger(*static_cast<const uint8_t*>(value), true, ParseNumberFormat(format));
    if (&klass == &ClassOf<bool>::Get())
        return *static_cast<const bool*>(value) ? "True" : "False";
    // Types not handled above format themselves through a parameterless instance ToString; the
    // format text plays no part in that.
    const Managed::Method* toString = klass.FindMethod("ToString", 0, Managed::kSearchInstanceOnly);
    // With no callable ToString the class's full name stands for the object.
    if (toString == nullptr || toString->GetInvoker() == nullptr)
        return klass.GetFullName();
    // A value type's method runs on the boxed value, a class's on the object.
    Object* target = klass.IsValueType() ? reinterpret_cast<Object*>(Managed::Unbox(argument)) : argument;
    // The reference keeps the returned object alive until its text has been copied out.
    Managed::Ref<Object> text = toString->GetInvoker()(target, nullptr);
    return text.Get() != nullptr && &text->GetClass() == &String::StaticClass() ? static_cast<String*>(text.Get())->ToUTF8()
                                                                                : core::string();
}

// Reads at least one digit starting at the given position and returns the position after the last
// one, so "{}" and "{x}" end in a format error.
size_t ParseNumber(const core::string& text, size_t at, int& out)
{
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        ThrowFormat(kBadFormatMessage);
    out = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    {
        // Checked before multiplying: the largest value let through is 1000000, which grows to at
        // most 10000009 and cannot overflow an int.
        if (out > 1000000)
            ThrowFormat(kBadFormatMessage);
        out = out * 10 + (text[at++] - '0');
    }
    return at;
}

size_t SkipSpaces(const core::string& text, size_t at)
{
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}
}

// Copies literal text and replaces each item of the form {index,alignment:format}. For example
// "{0,-6:F1}" with a boxed 2.5 reads index 0, alignment -6 and format "F1", formats "2.5" and
// appends it with three spaces after it.
Managed::Ref<String> String::Format(const String* format, Array* arguments)
{
    using namespace StringFormatDetail;
    if (format == nullptr)
        Managed::ThrowArgumentNull("format");
    if (arguments == nullptr)
        Managed::ThrowArgumentNull("args");
    // Arrays of a value type hold the values themselves in their elements, so there would be no
    // object references to read as arguments.
    if (arguments->GetElementClass().IsValueType())
        Managed::Raise<ArgumentException>("The arguments are an array of objects.");
    // Scanning byte by byte works on UTF-8 because the bytes of a multi-byte character never equal
    // an ASCII brace.
    const core::string text = format->ToUTF8();
    core::string result;
    for (size_t at = 0; at < text.size();)
    {
        const char c = text[at];
        // Items consume their own closing brace, so one met here must be half of a doubled pair:
        // "a}}b" yields "a}b" and a lone one is an error.
        if (c == '}')
        {
            if (at + 1 >= text.size() || text[at + 1] != '}')
                ThrowFormat(kBadFormatMessage);
            result += '}';
            at += 2;
            continue;
        }
        if (c != '{')
        {
            result += c;
            ++at;
            continue;
        }
        // Tested before an item is parsed, so that "{{" gives a literal brace.
        if (at + 1 < text.size() && text[at + 1] == '{')
        {
            result += '{';
            at += 2;
            continue;
        }
        int index = 0;
        at = SkipSpaces(text, ParseNumber(text, at + 1, index));
        int alignment = 0;
        if (at < text.size() && text[at] == ',')
        {
            at = SkipSpaces(text, at + 1);
            // The sign is taken off here because ParseNumber accepts digits only; a minus aligns
            // the item to the left.
            const bool left = at < text.size() && text[at] == '-';
            at = SkipSpaces(text, ParseNumber(text, left ? at + 1 : at, alignment));
            alignment = left ? -alignment : alignment;
        }
        core::string itemFormat;
        // The format runs to the next closing brace with its spaces kept, so "{0:}" acts like
        // "{0}".
        if (at < text.size() && text[at] == ':')
            for (++at; at < text.size() && text[at] != '}'; ++at)
            {
                if (text[at] == '{')
                    ThrowFormat(kBadFormatMessage);
                itemFormat += text[at];
            }
        // Catches an item cut off by the end of the text as well as stray characters after the
        // index or alignment.
        if (at >= text.size() || text[at] != '}')
            ThrowFormat(kBadFormatMessage);
        ++at;
        // The index was built from digits and cannot be negative, so the upper bound is the one
        // check needed before the slot is read.
        if (index >= arguments->GetLength())
            ThrowFormat(kBadIndexMessage);
        const core::string item = FormatArgument(*arguments->GetReferenceSlot(index), itemFormat);
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // The size comparison comes first because an unsigned subtraction would wrap for an item
        // longer than the width; such an item is appended whole.
        const core::string padding(item.size() < width ? width - item.size() : 0, ' ');
        // With "ab" and a width of 4, alignment 4 gives two spaces then "ab", and -4 gives "ab"
        // then two spaces.
        result += alignment < 0 ? item + padding : padding + item;
    }
    return New(result);
}
}
