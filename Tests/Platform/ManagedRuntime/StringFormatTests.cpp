/*
 * Checks the text System::String::Format builds from managed format strings and arguments, and the
 * exceptions it raises for bad ones. The helpers pack the arguments into a managed object array,
 * run the format and hand back UTF-8, so that a case compares plain text. Expected failures take
 * the same path, with the exception's message as the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/Platform/ManagedRuntime/TestClasses.h"

using namespace Managed;

namespace
{
// The array takes its own count of each value through SetRef, so it stays valid after the list's
// references go. A null value becomes a null element.
Ref<System::Array> FormatArguments(std::initializer_list<Ref<System::Object>> values)
{
    Ref<System::Array> array = System::Array::New(System::Object::StaticClass(), static_cast<int64_t>(values.size()));
    int32_t index = 0;
    for (const Ref<System::Object>& value : values)
        array->SetRef(index++, value.Get());
    return array;
}

std::string FormatText(const char* format, std::initializer_list<Ref<System::Object>> values)
{
    return System::String::Format(System::String::New(format).Get(), FormatArguments(values).Get())->ToUTF8();
}

// Only T is caught: any other exception leaves the helper and fails the test. A format that
// succeeds gives "nothing raised", which matches no expected message.
template<class T>
std::string FormatRaisedBy(const char* format, std::initializer_list<Ref<System::Object>> values)
{
    try
    {
        FormatText(format, values);
    }
    catch (const Thrown<T>& e)
    {
        return e.Get()->GetMessage()->ToUTF8();
    }
    return "nothing raised";
}
}

TEST(StringFormat, ItemsOverBoxedNumbersBytesAndStrings)
{
    // D4 pads the digits and not the sign, so -42 gives "-0042". A positive width aligns right and
    // a negative one left. In "{{{0}}}" the doubled braces are literal ones around the item,
    // giving "{1}".
    const struct
    {
        const char* format;
        Ref<System::Object> value;
        const char* expected;
    } cases[] = {
        {"{0}", Box(1.5f), "1.5"},
        {"{0}", Box(0.1f), "0.1"},
        {"{0}", Box(3.0f), "3"},
        {"{0:F1}", Box(2.0f), "2.0"},
        {"{0:F1}", Box(-0.04f), "-0.0"},
        {"{0:F3}", Box(0.5f), "0.500"},
        {"{0:F1}", Box(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {"{0}", Box(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {"{0}", Box(0.1), "0.1"},
        {"{0}", Box(int32_t(-42)), "-42"},
        {"{0:D4}", Box(int32_t(-42)), "-0042"},
        {"{0:F1}", Box(int32_t(7)), "7.0"},
        {"{0}", Box(uint8_t(255)), "255"},
        {"{0}", Box(true), "True"},
        {"{0}", System::String::New("text"), "text"},
        {"{0}", nullptr, ""},
        {"[{0,5}]", Box(int32_t(12)), "[   12]"},
        {"[{0,-5}]", Box(int32_t(12)), "[12   ]"},
        {"{{{0}}}", Box(int32_t(1)), "{1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.format, {c.value}), c.expected) << c.format;
    EXPECT_EQ(FormatText("({0:F1}, {1:F1}, {2})", {Box(1.0f), Box(2.0f), System::String::New("z")}), "(1.0, 2.0, z)");
    // Items may repeat and come in any order: argument 1, argument 0, argument 1 gives 2, 1, 2.
    EXPECT_EQ(FormatText("{1}{0}{1}", {Box(int32_t(1)), Box(int32_t(2))}), "212");
}

TEST(StringFormat, BoxedValuesWithoutToStringGiveTheirClassName)
{
    EXPECT_EQ(FormatText("{0}", {Box(Tests::Vector3{1, 2, 3})}), "Tests.Vector3");
}

TEST(StringFormat, MalformedItemsAndMissingArgumentsRaise)
{
    // One argument is passed, so index 0 exists and only the syntax can fail.
    const char* const malformed[] = {"{", "}", "{0", "{a}", "{0:F1", "x}y", "{0,}"};
    for (const char* format : malformed)
        EXPECT_EQ(FormatRaisedBy<System::FormatException>(format, {Box(1)}), "Input string was not in a correct format.") << format;
    // Well formed, but with one argument the only valid index is 0.
    EXPECT_EQ(FormatRaisedBy<System::FormatException>("{1}", {Box(1)}),
              "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    EXPECT_EQ(FormatRaisedBy<System::FormatException>("{0:Q}", {Box(1.0f)}), "Format specifier was invalid.");

    EXPECT_THROW(System::String::Format(nullptr, FormatArguments({}).Get()), Thrown<System::ArgumentNullException>);
    EXPECT_THROW(System::String::Format(System::String::New("{0}").Get(), nullptr), Thrown<System::ArgumentNullException>);
    // Long enough for "{0}", but its elements are raw floats, not object references.
    Ref<System::Array> floats = System::Array::NewOf<float>(1);
    EXPECT_THROW(System::String::Format(System::String::New("{0}").Get(), floats.Get()), Thrown<System::ArgumentException>);
}
