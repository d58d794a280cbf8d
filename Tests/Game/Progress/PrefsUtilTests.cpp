/*
 * Checks how PrefsUtil packs arrays, vectors, colours, booleans and 64-bit numbers into preference
 * entries, and what its readers return and log when an entry is damaged, of another type or
 * absent. Each case runs against an in-memory store that the fixture installs, writes through
 * PrefsUtil or plants raw text through PlayerPrefs, then compares the stored text, the values read
 * back and the collected log lines. The log list is shared by the whole file, so a case that logs
 * more than once clears it between steps. PrefsUtil also keeps one cursor across its conversion
 * calls, which some cases reset and inspect.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

#include "Game/Progress/PrefsUtil.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"

using Managed::Ref;
using System::Array;
using System::String;
using VornaEngine::Color;
using VornaEngine::PlayerPrefs;
using VornaEngine::Quaternion;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
// Lives outside the fixture because the log callback is a plain function with no object to carry
// it. SetUp empties it, and a loop that compares it with an exact list must empty it again on each
// round.
std::vector<std::string> s_PrefsLogged;

// Keeps the message text and drops its type, so a stray warning or plain message breaks the exact
// comparisons as much as an error would.
void CollectPrefsLog(const char* message, const char*, LogType, bool)
{
    s_PrefsLogged.push_back(message);
}

bool QuietPrefsConsole(int, const char*, va_list)
{
    return false;
}

// Makes stored texts and array elements as well as keys. Where Get() is called on the result
// directly, the reference lasts until the end of that full expression, which covers the call it is
// passed to.
Ref<String> Key(const char* text)
{
    return String::New(text);
}

// Goes through PlayerPrefs and not PrefsUtil, so a case sees the raw stored text and PrefsUtil's
// cursor stays where the last conversion left it.
std::string Stored(const char* key)
{
    return PlayerPrefs::GetStringOrEmpty(Key(key).Get())->ToUTF8();
}

// Plants any text under a key without PrefsUtil's encoding, which is how the cases set up damaged
// blocks. The text ends at its first null character.
void Store(const char* key, const char* text)
{
    PlayerPrefs::SetStringChecked(Key(key).Get(), Key(text).Get());
}

// Copies elements in by value, for numbers, booleans and vectors. Managed references go through
// SetRef instead, as in Texts.
template<class T>
Ref<Array> ArrayOf(std::initializer_list<T> values)
{
    Ref<Array> array = Array::NewOf<T>(static_cast<int64_t>(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        array->At<T>(i++) = value;
    return array;
}

// A null pointer in the list becomes a null element, not an empty string; the case on unstorable
// texts needs that difference.
Ref<Array> Texts(std::initializer_list<const char*> values)
{
    Ref<Array> array = Array::NewOf<Ref<String>>(static_cast<int64_t>(values.size()));
    int32_t i = 0;
    for (const char* value : values)
        array->SetRef(i++, value != nullptr ? Key(value).Get() : nullptr);
    return array;
}

// Refuses integer writes under keys that end in the high-half suffix, and text writes when asked.
class RefusingPreferenceStore : public InMemoryPlayerPreferenceStore
{
public:
    // Refuses "coins_hi" but takes "coins_lo", so a 64-bit write fails halfway. The size test must
    // come first: for a shorter key such as "on", size() - 3 would wrap round and compare would
    // throw. A refused write never reaches the base class, so the entry keeps its former state.
    bool SetInt(const core::string& key, int32_t value) override
    {
        const bool high = key.size() >= 3 && key.compare(key.size() - 3, 3, "_hi") == 0;
        return !high && InMemoryPlayerPreferenceStore::SetInt(key, value);
    }
    bool SetString(const core::string& key, const core::string& value) override
    {
        return !m_RefuseTexts && InMemoryPlayerPreferenceStore::SetString(key, value);
    }
    // Off by default, so texts are stored normally until a case turns it on. It has no effect on
    // integer writes, which follow the key's suffix alone.
    bool m_RefuseTexts = false;
};

// A fresh in-memory store per case; the log's errors are collected (and kept off the console).
class PrefsUtilTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetPlayerPreferenceStore(&m_Store);
        s_PrefsLogged.clear();
        SetPrintConsoleHook(&QuietPrefsConsole);
        RegisterLogMessageCallback(&CollectPrefsLog);
    }
    // Undoes each step of SetUp. The store, the hook and the callback are set outside the fixture,
    // while m_Store is destroyed with it, so the pointer must be withdrawn before the fixture
    // goes.
    void TearDown() override
    {
        UnregisterLogMessageCallback(&CollectPrefsLog);
        SetPrintConsoleHook(nullptr);
        SetPlayerPreferenceStore(nullptr);
    }
    // gtest builds a new fixture object for each test, so no entry or refusal setting passes from
    // one test to the next.
    RefusingPreferenceStore m_Store;
};

TEST_F(PrefsUtilTest, WritersStoreTheirBlocksByteForByte)
{
    struct Case
    {
        // Serves as both the preference key and the label of a failure, so the names must differ
        // for each row to have an entry of its own.
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything and must
        // build their values themselves.
        bool (*write)(String*);
        const char* stored;
    };
    // The expected texts are written out so that a change of format shows even if writer and
    // reader change together. A single colour is stored as a float array: its text differs from
    // that of the one-colour array only in the first two characters, where the type byte sits.
    // Three booleans take 6 bytes against 5 for none, so the elements are packed as bits.
    const Case cases[] = {
        {"empty floats", [](String* key) { return PrefsUtil::SetFloatArray(key, Array::NewOf<float>(0).Get()); }, "AA=="},
        {"empty bools", [](String* key) { return PrefsUtil::SetBoolArray(key, Array::NewOf<bool>(0).Get()); }, "AgAAAAA="},
        {"empty texts", [](String* key) { return PrefsUtil::SetStringArray(key, Texts({}).Get()); }, "Aw==|"},
        {"ints", [](String* key) { return PrefsUtil::SetIntArray(key, ArrayOf<int32_t>({1, -1}).Get()); }, "AQEAAAD/////"},
        {"bools", [](String* key) { return PrefsUtil::SetBoolArray(key, ArrayOf<bool>({true, false, true}).Get()); }, "AgMAAAAF"},
        {"texts", [](String* key) { return PrefsUtil::SetStringArray(key, Texts({"ab", "\xC3\xA9"}).Get()); }, "AwIB|ab\xC3\xA9"},
        {"colour", [](String* key) { return PrefsUtil::SetColor(key, Color {1.0f, 0.5f, 0.25f, 1.0f}); }, "AAAAgD8AAAA/AACAPgAAgD8="},
        {"colour array",
         [](String* key) { return PrefsUtil::SetColorArray(key, ArrayOf<Color>({Color {1.0f, 0.5f, 0.25f, 1.0f}}).Get()); },
         "BwAAgD8AAAA/AACAPgAAgD8="},
        {"vector2", [](String* key) { return PrefsUtil::SetVector2(key, Vector2 {1.0f, 2.0f}); }, "AAAAgD8AAABA"},
    };
    for (const Case& test : cases)
    {
        EXPECT_TRUE(test.write(Key(test.what).Get())) << test.what;
        EXPECT_EQ(test.stored, Stored(test.what)) << test.what;
    }
    EXPECT_TRUE(s_PrefsLogged.empty());
}

// Blocks of every length up to 40 with bytes of every value are stored as standard Base64
// (OpenSSL's is the reference) and float blocks of it read back byte for byte, whatever their
// padding; a character outside the alphabet anywhere in a stored text makes it corrupt.
TEST_F(PrefsUtilTest, BlocksStoreAndReadAsStandardBase64)
{
    const auto reference = [](const std::vector<uint8_t>& bytes) {
        // Base64 turns each started group of 3 bytes into 4 characters, so 5 bytes give 4 * (7 /
        // 3) = 8. The extra character is room for the null that EVP_EncodeBlock writes after the
        // text; the resize to its returned length, which leaves out the null, cuts it off again.
        std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
        text.resize(size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), int(bytes.size()))));
        return text;
    };
    for (int32_t n = 0; n <= 40; ++n)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        Ref<Array> block = Array::NewOf<uint8_t>(n);
        // The sum is cut to its low 8 bits. For n = 2 the bytes are 57 (0 + 58 + 255 = 313, less
        // 256) and 131 (73 + 58).
        for (int32_t i = 0; i < n; ++i)
            block->At<uint8_t>(i) = bytes[size_t(i)] = uint8_t(i * 73 + n * 29 + (i % 3 == 0 ? 0xFF : 0));
        ASSERT_TRUE(PrefsUtil::SaveBytes(Key("block").Get(), block.Get()));
        EXPECT_EQ(reference(bytes), Stored("block")) << n;
        // A float block is one type byte and 4 bytes per float, so only lengths 1, 5, 9 and so on
        // up to 37 can be read as one. These still meet all three paddings: 1 byte leaves two
        // equals signs, 5 leave one and 9 leave none.
        if (n % 4 != 1)
            continue;
        bytes[0] = 0; // the float array's type
        Store("floats", reference(bytes).c_str());
        Ref<Array> floats = PrefsUtil::GetFloatArray(Key("floats").Get());
        ASSERT_EQ(n / 4, floats->GetLength()) << n;
        // The n == 1 test comes first because that block holds no floats, and element 0 of an
        // empty array must not be touched.
        EXPECT_TRUE(n == 1 || std::memcmp(&floats->At<float>(0), bytes.data() + 1, size_t(n - 1)) == 0) << n;
    }
    // Float arrays on either side of a kilobyte's block store the type and the floats' bytes.
    for (const int32_t floats : {255, 256, 300})
    {
        Ref<Array> values = Array::NewOf<float>(floats);
        // Filled with zeros, so the first byte already holds the float array's type and only the
        // floats need copying in.
        std::vector<uint8_t> bytes(size_t(4 * floats + 1), 0);
        for (int32_t i = 0; i < floats; ++i)
        {
            values->At<float>(i) = float(i) * -1.25f + 0.1f;
            std::memcpy(bytes.data() + 1 + 4 * i, &values->At<float>(i), 4);
        }
        ASSERT_TRUE(PrefsUtil::SetFloatArray(Key("long").Get(), values.Get()));
        EXPECT_EQ(reference(bytes), Stored("long")) << floats;
        Ref<Array> back = PrefsUtil::GetFloatArray(Key("long").Get());
        ASSERT_EQ(floats, back->GetLength());
        EXPECT_EQ(0, std::memcmp(&back->At<float>(0), bytes.data() + 1, size_t(4 * floats))) << floats;
    }
    EXPECT_TRUE(s_PrefsLogged.empty());
    const std::string valid = "AAAAgD8AAABA";
    // The comma operator stores the text before the read happens. The 12 characters hold 9 bytes,
    // the type and two floats, which proves the text good before the loop spoils it.
    ASSERT_EQ(2, PrefsUtil::GetFloatArray((Store("k", valid.c_str()), Key("k")).Get())->GetLength());
    // Most of the characters sit right beside a range of the alphabet, such as @ before A, [ after
    // Z and : after 9, where a range check off by one would let them in. An equals sign in the
    // last place could pass for padding, but would leave 8 bytes: the type and 7 more, which is no
    // whole number of floats.
    for (size_t at = 0; at < valid.size(); ++at)
        for (const char bad : std::string("@[`{:,.-= *"))
        {
            std::string text = valid;
            text[at] = bad;
            s_PrefsLogged.clear();
            Store("k", text.c_str());
            EXPECT_EQ(0, PrefsUtil::GetFloatArray(Key("k").Get())->GetLength()) << text;
            EXPECT_EQ(std::vector<std::string> {"Corrupt preference data for key k"}, s_PrefsLogged) << text;
        }
}

TEST_F(PrefsUtilTest, ReadersCheckTheStoredBlockAndLogWhatIsWrong)
{
    struct Case
    {
        const char* stored;
        int32_t (*count)(String*);
        int32_t expected;
        // Null means that the read must log nothing at all.
        const char* logged;
    };
    const auto floats = [](String* key) { return PrefsUtil::GetFloatArray(key)->GetLength(); };
    const auto quaternions = [](String* key) { return PrefsUtil::GetQuaternionArray(key)->GetLength(); };
    const auto vector2s = [](String* key) { return PrefsUtil::GetVector2Array(key)->GetLength(); };
    const auto vector3s = [](String* key) { return PrefsUtil::GetVector3Array(key)->GetLength(); };
    const auto bools = [](String* key) { return PrefsUtil::GetBoolArray(key)->GetLength(); };
    const auto texts = [](String* key) { return PrefsUtil::GetStringArray(key)->GetLength(); };
    // Two messages are told apart: a block whose text or length doesn't fit is corrupt, while a
    // sound block of another type is "not a" such array. Length is judged before type for vectors:
    // the 9-byte float block read as Vector3 has 8 bytes after its type, not a multiple of 12, and
    // is logged as corrupt. "AwIB|ab" is the good two-text entry with its last character gone, so
    // the lengths ask for three characters and find two.
    const Case cases[] = {
        {"AA==", floats, 0, nullptr},
        {"AAAAIEA=", floats, 1, nullptr},
        {"AAAAIEAH", floats, 0, "Corrupt preference data for key k"},
        // A block is read from the stored text's units: "\u0141" narrowed would be an "A".
        {"\xC5\x81" "AAAIEA=", floats, 0, "Corrupt preference data for key k"},
        {"AAAAIE\xC3\x81=", floats, 0, "Corrupt preference data for key k"},
        {"BwAAgD8AAAA/AACAPgAAgD8=", quaternions, 0, "k is not a Quaternion array"},
        {"BwAAgD8AAAA/AACAPgAAgD8=", floats, 0, "k is not a Float array"},
        {"BQAAgD8AAABA", vector2s, 0, "k is not a Vector2 array"},
        {"AAAAgD8AAABA", vector3s, 0, "Corrupt preference data for key k"},
        {"not base64!", floats, 0, "Corrupt preference data for key k"},
        {"AA=A", floats, 0, "Corrupt preference data for key k"},
        {"A=AAAAAA", floats, 0, "Corrupt preference data for key k"},
        {"AAA-AAAA", floats, 0, "Corrupt preference data for key k"},
        {"AAAAA=A=", floats, 0, "Corrupt preference data for key k"},
        {"", floats, 0, "Corrupt preference data for key k"},
        {"", bools, 0, "Corrupt preference data for key k"},
        {"AgMAAAAF", bools, 3, nullptr},
        {"Av////8=", bools, 0, "Corrupt preference data for key k"},
        {"AgAA", bools, 0, "Corrupt preference data for key k"},
        {"AAAAAAA=", bools, 0, "k is not a boolean array"},
        {"AgkAAAAF", bools, 0, "Corrupt preference data for key k"},
        {"AwIB|ab\xC3\xA9", texts, 2, nullptr},
        {"AwIB|ab", texts, 0, "Corrupt preference data for key k"},
        {"\xC5\x81wIB|ab\xC3\xA9", texts, 0, "Corrupt preference data for key k"},
        {"Aw|", texts, 0, "Corrupt preference data for key k"},
        {"AwIB", texts, 0, "Corrupt preference data for key k"},
        {"AAAA|", texts, 0, "k is not a string array"},
    };
    for (const Case& test : cases)
    {
        s_PrefsLogged.clear();
        Store("k", test.stored);
        EXPECT_EQ(test.expected, test.count(Key("k").Get())) << test.stored;
        if (test.logged == nullptr)
            EXPECT_TRUE(s_PrefsLogged.empty()) << test.stored;
        else
            EXPECT_EQ(std::vector<std::string> {test.logged}, s_PrefsLogged) << test.stored;
    }
}

// The readers tell a key with no text apart from a missing one: a missing key reads as an empty
// array with nothing logged; a key holding a number, or an empty text, is a corrupt block.
TEST_F(PrefsUtilTest, AMissingKeyReadsEmptyUnloggedAndAKeyWithNoTextIsCorrupt)
{
    struct Case
    {
        const char* what;
        int32_t (*count)(String*);
    };
    const Case cases[] = {
        {"floats", [](String* key) { return PrefsUtil::GetFloatArray(key)->GetLength(); }},
        {"colours", [](String* key) { return PrefsUtil::GetColorArray(key)->GetLength(); }},
        {"ints", [](String* key) { return PrefsUtil::GetIntArray(key)->GetLength(); }},
        {"bools", [](String* key) { return PrefsUtil::GetBoolArray(key)->GetLength(); }},
    };
    for (const Case& test : cases)
    {
        s_PrefsLogged.clear();
        EXPECT_EQ(0, test.count(Key("absent").Get())) << test.what;
        EXPECT_TRUE(s_PrefsLogged.empty()) << test.what;
        // An integer entry makes the key exist without holding text, unlike "absent", which no
        // case writes.
        PlayerPrefs::SetIntChecked(Key("number").Get(), 3);
        EXPECT_EQ(0, test.count(Key("number").Get())) << test.what;
        EXPECT_EQ(std::vector<std::string> {"Corrupt preference data for key number"}, s_PrefsLogged) << test.what;
        s_PrefsLogged.clear();
        Store("blank", "");
        EXPECT_EQ(0, test.count(Key("blank").Get())) << test.what;
        EXPECT_EQ(std::vector<std::string> {"Corrupt preference data for key blank"}, s_PrefsLogged) << test.what;
    }
}

TEST_F(PrefsUtilTest, ValuesReadBackAsWritten)
{
    PrefsUtil::SetIntArray(Key("ints").Get(), ArrayOf<int32_t>({7, -8, 2147483647}).Get());
    Ref<Array> ints = PrefsUtil::GetIntArray(Key("ints").Get());
    ASSERT_EQ(3, ints->GetLength());
    EXPECT_EQ(-8, ints->At<int32_t>(1));
    EXPECT_EQ(2147483647, ints->At<int32_t>(2));
    // Eight booleans fill a byte, so nine need a second one, and elements 7 and 8 lie on either
    // side of that edge.
    PrefsUtil::SetBoolArray(Key("bools").Get(), ArrayOf<bool>({true, false, false, false, false, false, false, false, true}).Get());
    Ref<Array> bools = PrefsUtil::GetBoolArray(Key("bools").Get());
    ASSERT_EQ(9, bools->GetLength());
    EXPECT_TRUE(bools->At<bool>(0));
    EXPECT_FALSE(bools->At<bool>(7));
    EXPECT_TRUE(bools->At<bool>(8));
    // An empty element and one containing the separator show that elements are cut by their stored
    // lengths. The first bar always ends the Base64 part, since the bar isn't in that alphabet,
    // and later bars belong to the texts.
    PrefsUtil::SetStringArray(Key("texts").Get(), Texts({"", "a|b", "\xC3\xA9t\xC3\xA9"}).Get());
    Ref<Array> texts = PrefsUtil::GetStringArray(Key("texts").Get());
    ASSERT_EQ(3, texts->GetLength());
    EXPECT_EQ("", static_cast<String*>(texts->GetRef(0))->ToUTF8());
    EXPECT_EQ("a|b", static_cast<String*>(texts->GetRef(1))->ToUTF8());
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", static_cast<String*>(texts->GetRef(2))->ToUTF8());
    PrefsUtil::SetVector3Array(Key("points").Get(), ArrayOf<Vector3>({Vector3 {1, 2, 3}, Vector3 {-4, 5.5f, 6}}).Get());
    Ref<Array> points = PrefsUtil::GetVector3Array(Key("points").Get());
    ASSERT_EQ(2, points->GetLength());
    EXPECT_EQ(5.5f, points->At<Vector3>(1).y);

    // A colour and a rotation share the float-array form.
    PrefsUtil::SetColor(Key("tint").Get(), Color {0.1f, 0.2f, 0.3f, 0.4f});
    const Quaternion asRotation = PrefsUtil::GetQuaternion(Key("tint").Get());
    EXPECT_EQ(0.1f, asRotation.x);
    EXPECT_EQ(0.4f, asRotation.w);
}

TEST_F(PrefsUtilTest, RunsOfFloatsConvertAsOneByOneConversionsDo)
{
    // Negative zero, a denormal, a quiet NaN with a payload and an infinity keep their bits.
    const uint32_t patterns[] = {0x80000000u, 0x00000001u, 0x7FC12345u, 0x7F800000u, 0x3F800000u};
    float values[5];
    // Copied as bytes so that the patterns arrive unchanged. The comparisons below use memcmp for
    // the same reason: with ==, a NaN differs from itself and negative zero equals zero.
    std::memcpy(values, patterns, sizeof values);
    for (int32_t count : {0, 1, 3, 5})
    {
        // Five floats take 20 bytes and the type byte's place one more, which fits in 24. Both
        // buffers start as zeros, so comparing them whole also catches a write beyond the run.
        uint8_t single[24] = {}, run[24] = {};
        // The converters take no position and go on from PrefsUtil's shared cursor, so each pass
        // has to start with this reset or it would carry on after the previous one.
        PrefsUtil::Initialize();
        for (int32_t i = 0; i < count; ++i)
            PrefsUtil::ConvertFloatToBytes(values[i], single);
        const int32_t singleCursor = PrefsUtil::GetCursor();
        PrefsUtil::Initialize();
        PrefsUtil::ConvertFloatsToBytes(values, count, run);
        EXPECT_EQ(PrefsUtil::GetCursor(), singleCursor) << count;
        EXPECT_EQ(0, std::memcmp(single, run, sizeof run)) << count;

        float back[5] = {};
        PrefsUtil::Initialize();
        PrefsUtil::ConvertBytesToFloats(run, back, count);
        // Reading a run must move the cursor exactly as far as writing it did.
        EXPECT_EQ(PrefsUtil::GetCursor(), singleCursor) << count;
        EXPECT_EQ(0, std::memcmp(back, values, size_t(count) * 4)) << count;
        // What follows a run reads on from where it left off.
        PrefsUtil::Initialize();
        // Reads all but the last float as a run, then the last one singly from wherever the cursor
        // stands. With count 5 the run takes four and the single call must give the fifth. A count
        // of 0 is held at 0 so that no negative length is passed.
        PrefsUtil::ConvertBytesToFloats(run, back, count > 0 ? count - 1 : 0);
        if (count > 0)
        {
            const float last = PrefsUtil::ConvertBytesToFloat(run);
            EXPECT_EQ(0, std::memcmp(&last, &values[count - 1], 4)) << count;
        }
    }
}

namespace
{
// An array of count elements whose every 32-bit value differs, written and read by the typed pair:
// the stored text is OpenSSL's Base64 of the type byte and the values in order, the elements read
// back bit for bit, and the cursor ends past the last value either way.
template<class T>
void ExpectArrayStoredInOrder(const char* what, uint8_t type, int32_t count, bool (*write)(String*, Array*), Ref<Array> (*read)(String*))
{
    // The number of 32-bit values in one element: 1 for a float or an int, 3 for a Vector3, 4 for
    // a Color.
    constexpr int32_t kValues = int32_t(sizeof(T) / 4);
    Ref<Array> values = Array::NewOf<T>(count);
    std::vector<uint8_t> block(1 + sizeof(T) * size_t(count));
    block[0] = type;
    for (int32_t i = 0; i < count; ++i)
    {
        uint32_t bits[kValues];
        // Values are numbered across the whole array, so a swap within an element shows as well as
        // one between elements. The largest index here is 299 * 4 + 3 = 1199, giving 0x43B86C0D,
        // so nothing overflows and every pattern is a finite float.
        for (int32_t v = 0; v < kValues; ++v)
            bits[v] = 0x3F000000u + uint32_t(i * kValues + v) * 0x10203u;
        std::memcpy(&values->At<T>(i), bits, sizeof(T));
        std::memcpy(block.data() + 1 + sizeof(T) * size_t(i), bits, sizeof(T));
    }
    // Needs no extra character for the encoder's closing null, which lands on the string's own
    // terminator. The block is never empty, as it has at least the type byte.
    std::string expected(4 * ((block.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), block.data(), int(block.size()));
    // For two Vector3 elements this is 1 + 3 * 4 * 2 = 25: the type byte and 24 bytes of values.
    const int32_t endCursor = 1 + kValues * 4 * count;

    const Ref<String> key = Key(what);
    // A failed ASSERT returns from this helper only; the calling test goes on with its next array
    // type.
    ASSERT_TRUE(write(key.Get(), values.Get())) << what << " of " << count;
    // Has to be checked before the read below, which moves the same cursor.
    EXPECT_EQ(PrefsUtil::GetCursor(), endCursor) << what << " of " << count;
    EXPECT_EQ(Stored(what), expected) << what << " of " << count;
    Ref<Array> back = read(key.Get());
    EXPECT_EQ(PrefsUtil::GetCursor(), endCursor) << what << " of " << count;
    ASSERT_EQ(back->GetLength(), count) << what;
    if (count > 0)
        EXPECT_EQ(0, std::memcmp(&back->At<T>(0), &values->At<T>(0), sizeof(T) * size_t(count))) << what << " of " << count;
}
}

// Every numeric and vector array, from none to past the kilobyte packed on the stack.
TEST_F(PrefsUtilTest, WholeArraysStoreAndReadEveryElementInPlace)
{
    // For the 16-byte elements, colours and rotations, 63 give a block of 1009 bytes and 64 one of
    // 1025, either side of the kilobyte. The 4-byte elements pass it only at 300, with 1201 bytes.
    for (int32_t count : {0, 1, 2, 17, 63, 64, 100, 300})
    {
        ExpectArrayStoredInOrder<float>("floats", PrefsUtil::kArrayFloat, count, &PrefsUtil::SetFloatArray, &PrefsUtil::GetFloatArray);
        ExpectArrayStoredInOrder<int32_t>("ints", PrefsUtil::kArrayInt32, count, &PrefsUtil::SetIntArray, &PrefsUtil::GetIntArray);
        ExpectArrayStoredInOrder<Vector2>("vector2s", PrefsUtil::kArrayVector2, count, &PrefsUtil::SetVector2Array, &PrefsUtil::GetVector2Array);
        ExpectArrayStoredInOrder<Vector3>("vector3s", PrefsUtil::kArrayVector3, count, &PrefsUtil::SetVector3Array, &PrefsUtil::GetVector3Array);
        ExpectArrayStoredInOrder<Quaternion>("rotations", PrefsUtil::kArrayQuaternion, count, &PrefsUtil::SetQuaternionArray,
                                             &PrefsUtil::GetQuaternionArray);
        ExpectArrayStoredInOrder<Color>("colours", PrefsUtil::kArrayColor, count, &PrefsUtil::SetColorArray, &PrefsUtil::GetColorArray);
    }
    EXPECT_TRUE(s_PrefsLogged.empty());
}

TEST_F(PrefsUtilTest, ShortFloatArraysGiveTheNeutralValueAndDefaultsOnlyAnAbsentKey)
{
    // Stores two floats where the Vector3 reader needs three. The result is all zeros, not the two
    // stored values with a zero added.
    PrefsUtil::SetVector2(Key("two").Get(), Vector2 {1, 2});
    const Vector3 three = PrefsUtil::GetVector3(Key("two").Get());
    EXPECT_EQ(0.0f, three.x);
    EXPECT_EQ(0.0f, three.z);
    PrefsUtil::SetVector3(Key("three").Get(), Vector3 {1, 2, 3});
    const Color colour = PrefsUtil::GetColor(Key("three").Get());
    EXPECT_EQ(0.0f, colour.r);
    EXPECT_EQ(0.0f, colour.a);
    const Quaternion rotation = PrefsUtil::GetQuaternion(Key("three").Get());
    // The neutral rotation is the identity, with w at 1, and not four zeros as for a colour.
    EXPECT_EQ(1.0f, rotation.w);
    EXPECT_EQ(0.0f, rotation.x);
    PrefsUtil::SetIntArray(Key("ints").Get(), ArrayOf<int32_t>({1, 2}).Get());
    // The key exists but holds another type, so the answer is the neutral zero and not the default
    // of 9. Defaults stand in for absence, not for unusable data.
    const Vector2 fromInts = PrefsUtil::GetVector2OrDefault(Key("ints").Get(), Vector2 {9, 9});
    EXPECT_EQ(0.0f, fromInts.x);
    EXPECT_EQ(9.0f, PrefsUtil::GetVector2OrDefault(Key("absent").Get(), Vector2 {9, 9}).x);

    struct Case
    {
        int32_t size;
        int32_t length;
    };
    // A negative default size gives an empty array instead of an error.
    for (const Case test : {Case {3, 3}, Case {0, 0}, Case {-2, 0}})
    {
        Ref<Array> ints = PrefsUtil::GetIntArrayOrDefault(Key("absent").Get(), 7, test.size);
        ASSERT_EQ(test.length, ints->GetLength()) << test.size;
        for (int32_t i = 0; i < ints->GetLength(); ++i)
            EXPECT_EQ(7, ints->At<int32_t>(i));
    }
    Ref<Array> texts = PrefsUtil::GetStringArrayOrDefault(Key("absent").Get(), Key("x").Get(), 2);
    ASSERT_EQ(2, texts->GetLength());
    EXPECT_EQ("x", static_cast<String*>(texts->GetRef(1))->ToUTF8());
}

TEST_F(PrefsUtilTest, TextElementsAreCheckedBeforeAnythingIsStored)
{
    // 255 is the longest text an element can have: each length takes a single byte, as the 3-byte
    // header of a type and two lengths for the two-text entry shows.
    const std::string longest(255, 'a');
    EXPECT_TRUE(PrefsUtil::SetStringArray(Key("ok").Get(), Texts({longest.c_str()}).Get()));
    EXPECT_EQ(255, static_cast<String*>(PrefsUtil::GetStringArray(Key("ok").Get())->GetRef(0))->GetLength());
    const std::string tooLong(256, 'a');
    // The bad element comes second, so a writer that stored as it went would leave the key behind.
    // The same holds for the null element below.
    EXPECT_FALSE(PrefsUtil::SetStringArray(Key("long").Get(), Texts({"a", tooLong.c_str()}).Get()));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key("long").Get()));
    EXPECT_FALSE(PrefsUtil::SetStringArray(Key("null").Get(), Texts({"a", nullptr}).Get()));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key("null").Get()));
    EXPECT_EQ((std::vector<std::string> {"Strings of 256 characters or more can't be stored in the string array under long",
                                         "Can't store a null string in the string array under null"}),
              s_PrefsLogged);
}

TEST_F(PrefsUtilTest, BooleansAndLongsKeepTheirStoredForms)
{
    // An integer other than 1 doesn't count as true merely for being nonzero: 2 reads as false.
    PlayerPrefs::SetIntChecked(Key("two").Get(), 2);
    EXPECT_FALSE(PrefsUtil::GetBool(Key("two").Get()));
    EXPECT_TRUE(PrefsUtil::GetBoolOrDefault(Key("absent").Get(), true));
    EXPECT_FALSE(PrefsUtil::GetBool(Key("absent").Get()));
    EXPECT_TRUE(PrefsUtil::SetBool(Key("on").Get(), true));
    EXPECT_EQ(1, PlayerPrefs::GetInt(Key("on").Get(), 0));

    int32_t low, high;
    // The halves are the low and high 32 bits, each taken as signed. -5 has 0xFFFFFFFB below and
    // all ones above, hence -5 and -1.
    PrefsUtil::SplitLong(-5, low, high);
    EXPECT_EQ(-5, low);
    EXPECT_EQ(-1, high);
    EXPECT_EQ(9, PrefsUtil::GetLongOrDefault(Key("absent").Get(), 9));
    // The values try the joining of the halves. 0xFFFFFFFF splits into low -1 and high 0, so
    // spreading the low half's sign over the high one would give -1 back. -(1 << 40) - 1 splits
    // into low -1 and high -257.
    for (int64_t value : {int64_t(0), int64_t(-5), int64_t(1) << 40, -(int64_t(1) << 40) - 1, int64_t(0xFFFFFFFF), INT64_MIN})
    {
        // The high half's write is refused by this store: use a store that takes everything.
        InMemoryPlayerPreferenceStore plain;
        SetPlayerPreferenceStore(&plain);
        PrefsUtil::SetLong(Key("long").Get(), value);
        EXPECT_EQ(value, PrefsUtil::GetLong(Key("long").Get()));
        // The fixture's store goes back in before the local one is destroyed at the end of the
        // round, so the installed pointer never outlives its object.
        SetPlayerPreferenceStore(&m_Store);
    }
}

TEST_F(PrefsUtilTest, AFailedHighHalfPutsTheLowHalfBackAndRaises)
{
    // An earlier low half to be restored. SetLong writes 5 over it, then has "coins_hi" refused,
    // and must put 11 back so that the entry doesn't mix halves of two numbers.
    PlayerPrefs::SetIntChecked(Key("coins_lo").Get(), 11);
    bool raised = false;
    try
    {
        PrefsUtil::SetLong(Key("coins").Get(), 5);
    }
    catch (const Managed::Thrown<VornaEngine::PreferenceStoreException>&)
    {
        raised = true;
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(11, PlayerPrefs::GetInt(Key("coins_lo").Get(), 0));
    EXPECT_THROW(PrefsUtil::SetLong(Key("fresh").Get(), 5), Managed::Thrown<VornaEngine::PreferenceStoreException>);
    // With no earlier value to restore, the new low half is removed, not left behind or set to
    // zero.
    EXPECT_FALSE(PlayerPrefs::HasKey(Key("fresh_lo").Get()));
}

TEST_F(PrefsUtilTest, ARefusingStoreMakesTheWritersAnswerFalse)
{
    m_Store.m_RefuseTexts = true;
    EXPECT_FALSE(PrefsUtil::SaveBytes(Key("bytes").Get(), ArrayOf<uint8_t>({1, 2}).Get()));
    EXPECT_FALSE(PrefsUtil::SetFloatArray(Key("floats").Get(), ArrayOf<float>({1}).Get()));
    EXPECT_FALSE(PrefsUtil::SetBoolArray(Key("bools").Get(), ArrayOf<bool>({true}).Get()));
    EXPECT_FALSE(PrefsUtil::SetStringArray(Key("texts").Get(), Texts({"a"}).Get()));
    EXPECT_FALSE(PrefsUtil::SetVector2(Key("v").Get(), Vector2 {1, 2}));
    // A boolean is stored as an integer, which m_RefuseTexts doesn't stop, so the key's ending is
    // what makes this write fail.
    EXPECT_FALSE(PrefsUtil::SetBool(Key("flag_hi").Get(), true));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key("floats").Get()));
}

TEST_F(PrefsUtilTest, ShowArrayTypeNamesTheStoredType)
{
    // Even an empty array stores its type, so there is something to name. The absent key adds no
    // line, which the exact one-entry list checks.
    PrefsUtil::SetColorArray(Key("colours").Get(), Array::NewOf<Color>(0).Get());
    PrefsUtil::ShowArrayType(Key("colours").Get());
    PrefsUtil::ShowArrayType(Key("absent").Get());
    EXPECT_EQ(std::vector<std::string> {"colours is a Color array"}, s_PrefsLogged);
}
}
