// Every fixed text of the game, grouped by the component that uses it. Game code and the content
// builder use only these; each later part of the game adds its group.
#pragma once

namespace GameNames
{
// Typed preferences (PrefsUtil).
namespace Prefs
{
// The two halves of a 64-bit value are stored under the key with these suffixes.
inline constexpr const char kLongLowSuffix[] = "_lo";
inline constexpr const char kLongHighSuffix[] = "_hi";
// Between the Base64 header of a text array and its texts; outside the Base64 alphabet.
inline constexpr char kStringArraySeparator = '|';
// The error compositions: corrupt value = text + key; wrong type = key + text (+ type + end).
inline constexpr const char kCorruptValue[] = "Corrupt preference data for key ";
inline constexpr const char kNotBoolArray[] = " is not a boolean array";
inline constexpr const char kNotStringArray[] = " is not a string array";
inline constexpr const char kNotArrayOf[] = " is not a ";
inline constexpr const char kArrayEnd[] = " array";
inline constexpr const char kShowArrayType[] = " is a ";
inline constexpr const char kNullString[] = "Can't store a null string in the string array under ";
inline constexpr const char kLongString[] = "Strings of 256 characters or more can't be stored in the string array under ";
}

}
