// XeloTools' services: the sound volume read once and written on a change, readable names,
// files kept to the persistent data folder (unsafe names refused), the polled keys and their
// captions, random ranges and the messages to every object or to one type down a hierarchy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"

namespace
{
// Calls XeloTools' static services directly and checks what they return and what they leave in the
// preference store, on disk and on the clipboard. A fixture installs a counting in-memory store
// before each test, and afterwards destroys the objects made and takes the store out again.
// XeloTools keeps its sound volume beyond a single test, so the volume test compares with the
// value it first reads. Two helpers carry text between UTF-8 and managed strings.
Managed::Ref<System::String> ToolsTestText(const char* text)
{
    return System::String::New(text);
}

// A null reference becomes "<null>", so an expected "" proves that a real, empty string came back.
std::string ToolsTestUTF8(const Managed::Ref<System::String>& text)
{
    return text ? std::string(text->ToUTF8().c_str()) : std::string("<null>");
}

// A store that counts its float writes.
class CountingStore : public InMemoryPlayerPreferenceStore
{
public:
    // Counts writes to any key, including those a test makes on the store itself, which is why
    // tests zero the counter after preparing a value.
    bool SetFloat(const core::string& key, float value) override
    {
        ++floatWrites;
        return InMemoryPlayerPreferenceStore::SetFloat(key, value);
    }
    int floatWrites = 0;
};

class XeloToolsServicesTest : public testing::Test
{
protected:
    void SetUp() override { SetPlayerPreferenceStore(&m_Store); }
    void TearDown() override
    {
        // An object may already be gone, for example together with its parent, so each one is
        // checked before it is destroyed.
        for (const Managed::Ref<VornaEngine::GameObject>& object : m_Objects)
            if (VornaEngine::Object::OperatorBool(object.Get()))
                VornaEngine::Object::DestroyImmediate(object.Get(), false);
        // The installed store is a member of this fixture, so the pointer must be withdrawn before
        // the fixture dies.
        SetPlayerPreferenceStore(nullptr);
    }
    Managed::Ref<VornaEngine::GameObject> MakeObject(const char* name, VornaEngine::GameObject* parent = nullptr)
    {
        Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(ToolsTestText(name).Get());
        if (parent != nullptr)
            object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
        // The list holds a reference to the object until TearDown destroys it.
        m_Objects.push_back(object);
        return object;
    }
    CountingStore m_Store;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
};
}

TEST_F(XeloToolsServicesTest, TheVolumeIsReadOnceAndWrittenOnlyOnAChange)
{
    m_Store.SetFloat(XeloToolkitTexts::kSoundVolumeKey, 0.5f);
    m_Store.floatWrites = 0;
    const float first = XeloTools::GetSoundVolume();
    // Changes the store behind XeloTools' back: a second read of the store would now give 0.25
    // instead of the kept value.
    m_Store.SetFloat(XeloToolkitTexts::kSoundVolumeKey, 0.25f);
    m_Store.floatWrites = 0;
    // Read once per run: a volume read before this test keeps its value.
    EXPECT_EQ(XeloTools::GetSoundVolume(), first);
    // Setting the volume it already has must not reach the store, so the counter stays at 0.
    XeloTools::SetSoundVolume(first);
    EXPECT_EQ(m_Store.floatWrites, 0);
    XeloTools::SetSoundVolume(0.75f);
    EXPECT_EQ(m_Store.floatWrites, 1);
    EXPECT_EQ(m_Store.GetFloat(XeloToolkitTexts::kSoundVolumeKey, 0.0f), 0.75f);
    EXPECT_EQ(XeloTools::GetSoundVolume(), 0.75f);
    // The kept volume outlives this fixture and its store, so later tests start from full volume.
    XeloTools::SetSoundVolume(1.0f);
}

TEST_F(XeloToolsServicesTest, NamesOfHierarchiesTypesAndCallbacks)
{
    Managed::Ref<VornaEngine::GameObject> a = MakeObject("A");
    Managed::Ref<VornaEngine::GameObject> b = MakeObject("B", a.Get());
    Managed::Ref<VornaEngine::GameObject> c = MakeObject("C", b.Get());
    // The path runs from the root down to the object, joined by single backslashes: A\B\C.
    EXPECT_EQ(ToolsTestUTF8(XeloTools::GetHierarchy(c.Get())), "A\\B\\C");
    EXPECT_EQ(ToolsTestUTF8(XeloTools::GetHierarchy(nullptr)), "");
    EXPECT_EQ(ToolsTestUTF8(XeloTools::GetTypeName(a.Get())), "GameObject");
    EXPECT_EQ(ToolsTestUTF8(XeloTools::GetTypeName(nullptr)), XeloToolkitTexts::kNoObjectName);
    EXPECT_EQ(ToolsTestUTF8(XeloTools::GetTypeNameOfClass(XeloTools::StaticClass())), "XeloTools");
    // Here the type name includes its namespace, unlike GetTypeName; with an empty method name the
    // slash is dropped too.
    EXPECT_EQ(ToolsTestUTF8(XeloTools::CallbackName(a.Get(), ToolsTestText("OnClick").Get())), "VornaEngine.GameObject/OnClick");
    EXPECT_EQ(ToolsTestUTF8(XeloTools::CallbackName(a.Get(), ToolsTestText("").Get())), "VornaEngine.GameObject");
}

TEST_F(XeloToolsServicesTest, FilesStayInThePersistentFolderAndUnsafeNamesAreRefused)
{
    CreateFileSystem();
    const std::filesystem::path folder(GetPersistentDataPath().c_str());
    std::filesystem::create_directories(folder);
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string name = "xelo-tools-test-" + std::to_string(::getpid()) + ".bin";
    Managed::Ref<System::Array> bytes = System::Array::NewOf<uint8_t>(3);
    bytes->At<uint8_t>(0) = 1;
    // A zero in the middle would cut the data short if it were handled as text; the length of 3
    // after loading shows that it is not.
    bytes->At<uint8_t>(1) = 0;
    bytes->At<uint8_t>(2) = 255;
    ASSERT_TRUE(XeloTools::SaveFile(ToolsTestText(name.c_str()).Get(), bytes.Get()));
    Managed::Ref<System::Array> loaded = XeloTools::LoadFile(ToolsTestText(name.c_str()).Get());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetLength(), 3);
    EXPECT_EQ(loaded->At<uint8_t>(2), 255);
    // Saving null deletes the file. Doing so again, with no file left, still succeeds, and loading
    // then gives null.
    EXPECT_TRUE(XeloTools::SaveFile(ToolsTestText(name.c_str()).Get(), nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder / name));
    EXPECT_TRUE(XeloTools::SaveFile(ToolsTestText(name.c_str()).Get(), nullptr));
    EXPECT_FALSE(XeloTools::LoadFile(ToolsTestText(name.c_str()).Get()));

    // The length is passed explicitly below, since a terminated string would end at the NUL and
    // arrive as the harmless name "a".
    const char16_t withNul[] = {u'a', u'\0', u'b'};
    for (Managed::Ref<System::String> unsafe :
         {ToolsTestText("../escape.bin"), ToolsTestText("sub/file.bin"), ToolsTestText("/etc/passwd"), ToolsTestText("..\\up.bin"),
          ToolsTestText(".."), ToolsTestText(""), System::String::New(withNul, 3)})
    {
        EXPECT_FALSE(XeloTools::SaveFile(unsafe.Get(), bytes.Get())) << ToolsTestUTF8(unsafe);
        EXPECT_FALSE(XeloTools::LoadFile(unsafe.Get())) << ToolsTestUTF8(unsafe);
    }
    EXPECT_FALSE(XeloTools::SaveFile(nullptr, bytes.Get()));
    // This is where "../escape.bin" would have landed had the name been joined to the folder
    // unchecked.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.bin"));
    DestroyFileSystem();
}

TEST_F(XeloToolsServicesTest, TheHundredAndFortyFivePolledKeysHaveCaptionsAndPairsShareThem)
{
    System::Array& keys = XeloTools::GetKeys();
    ASSERT_EQ(keys.GetLength(), 145);
    EXPECT_EQ(keys.At<int32_t>(0), 8);
    EXPECT_EQ(keys.At<int32_t>(144), 349);
    // Every polled code needs a caption; the failing code is printed.
    for (int32_t i = 0; i < keys.GetLength(); ++i)
        EXPECT_TRUE(XeloTools::KeyCaption(keys.At<int32_t>(i))) << keys.At<int32_t>(i);
    for (int32_t mouse : {323, 324, 325})
        EXPECT_TRUE(XeloTools::KeyCaption(mouse)) << mouse;
    // Letters are known by their lower-case codes only: 97 is captioned "A", while 65 has no
    // caption.
    for (int32_t none : {65, 90, 0, 37, 299, 350, -1})
        EXPECT_FALSE(XeloTools::KeyCaption(none)) << none;
    // The two codes of a pair must read alike, so 267 shows the same "/" as 47. Codes 48 and 256
    // below are the contrast, with captions that differ.
    const int32_t pairs[][2] = {{13, 271}, {42, 268}, {43, 270}, {45, 269}, {46, 266}, {47, 267}, {61, 272}};
    for (const auto& pair : pairs)
        EXPECT_EQ(ToolsTestUTF8(XeloTools::KeyCaption(pair[0])), ToolsTestUTF8(XeloTools::KeyCaption(pair[1]))) << pair[0];
    EXPECT_NE(ToolsTestUTF8(XeloTools::KeyCaption(48)), ToolsTestUTF8(XeloTools::KeyCaption(256)));
    EXPECT_EQ(ToolsTestUTF8(XeloTools::KeyCaption(47)), "/");
    EXPECT_EQ(ToolsTestUTF8(XeloTools::KeyCaption(92)), "\\");
    EXPECT_EQ(ToolsTestUTF8(XeloTools::KeyCaption(97)), "A");
}

TEST_F(XeloToolsServicesTest, RandomRangesIncludeBothBounds)
{
    EXPECT_EQ(XeloTools::RandomRange(3, 3), 3);
    bool sawLow = false, sawHigh = false;
    // With even odds, 200 draws miss one of the two values with a chance of 2 in 2^200, so a
    // failure means that a bound is excluded.
    for (int i = 0; i < 200; ++i)
    {
        const int32_t value = XeloTools::RandomRange(0, 1);
        ASSERT_TRUE(value == 0 || value == 1);
        sawLow = sawLow || value == 0;
        sawHigh = sawHigh || value == 1;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_TRUE(XeloTools::GetConstantTrue());
}

TEST_F(XeloToolsServicesTest, TheClipboardKeepsWhatWasCopiedLineBreaksIncluded)
{
    // The order matters: the empty text comes last, so the clipboard must still hold "two\nlines"
    // from the round before.
    const std::string texts[] = {"copied", "two\nlines", ""};
    for (const std::string& text : texts)
    {
        XeloTools::SetClipboard(System::String::New(text.c_str()).Get());
        Managed::Ref<System::String> pasted = XeloTools::GetClipboard();
        // Copying nothing leaves the clipboard as it was.
        EXPECT_EQ(text.empty() ? std::string("two\nlines") : text, System::String::ToUTF8(pasted.Get()).c_str()) << text;
    }
}
