#include "Tests/Runtime/PersistentManager/PersistentManagerTestSupport.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/VersionString.h"

int32_t g_DereferenceWhileReading = 0;

namespace
{
std::vector<std::string> s_Journal;
std::string s_Folder;
int s_NameCounter = 0;

// The stored form of TestAsset, written field by field through the engine's write transfer.
struct StoredAssetFields
{
    int32_t value;
    int32_t fileID;
    int64_t pathID;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "m_Value");
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
};

std::vector<uint8_t> WriteObjectData(const StoredObject& object)
{
    if (object.classID != TestAsset::kClassID)
        return {};
    StoredAssetFields fields{object.value, object.fileID, object.referencePathID};
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    transfer.TransferRoot(fields, "TestAsset");
    transfer.GetWriter().CompleteWriting();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

class Bytes
{
public:
    template<class T>
    void Put(T value)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), bytes, bytes + sizeof(T));
    }
    void Text(const std::string& text) { data.insert(data.end(), text.c_str(), text.c_str() + text.size() + 1); }
    void Align(size_t to)
    {
        while (data.size() % to != 0)
            data.push_back(0);
    }
    std::vector<uint8_t> data;
};

void PutBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

class PersistentManagerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        Texture::StaticRegisterClassID();
        TextAsset::StaticRegisterClassID();
        Transform::StaticRegisterClassID();
        Texture2D::StaticRegisterClassID();
        Shader::StaticRegisterClassID();
        Material::StaticRegisterClassID();
        TimeManager::StaticRegisterClassID();
        PlayerSettings::StaticRegisterClassID();
        InputManager::StaticRegisterClassID();
        BuildSettings::StaticRegisterClassID();
        GraphicsSettings::StaticRegisterClassID();
        QualitySettings::StaticRegisterClassID();
        RuntimeInitializeOnLoadManager::StaticRegisterClassID();
        JournalComponent::StaticRegisterClassID();
        Behaviour::StaticRegisterClassID();
        GameBehaviour::StaticRegisterClassID();
        TestAsset::StaticRegisterClassID();
        RegisterAllClasses();
        GetManagerContext().InitializeClassIDs();
        InitializeAllClasses();
        PostInitializeAllClasses();

        char pattern[] = "/tmp/vorna-pm-XXXXXX";
        s_Folder = mkdtemp(pattern);
        if (!IsFileSystemCreated())
            CreateFileSystem();
        GetFileSystem().SetCurrentDirectory(s_Folder.c_str());
    }

    void TearDown() override
    {
        GetFileSystem().SetCurrentDirectory("");
        DeletePath(s_Folder.c_str(), true);
        CleanupAllClasses();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PersistentManagerEnvironment);

IMPLEMENT_OBJECT_SERIALIZE(TestAsset, s_TestAssetTransfer);
}

IMPLEMENT_OBJECT_CLASS(Texture, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(TextAsset, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Transform, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Texture2D, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Shader, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Material, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(TimeManager, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(PlayerSettings, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(InputManager, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(BuildSettings, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(GraphicsSettings, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(QualitySettings, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(RuntimeInitializeOnLoadManager, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(JournalComponent, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Behaviour, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(GameBehaviour, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(TestAsset, [] { RegisterObjectTransferFunctions(TestAsset::kClassID, &s_TestAssetTransfer); }, nullptr,
                       [] { RegisterObjectTransferFunctions(TestAsset::kClassID, nullptr); })

template<class TransferFunction>
void TestAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Reference, "m_Reference");
    if (transfer.IsReading() && g_DereferenceWhileReading != 0)
        m_DereferencedWhileReading = PPtr<Object>(g_DereferenceWhileReading).Get();
}

void TestAsset::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    ++m_Awakes;
    RecordAwake(*this);
}

std::vector<std::string>& AwakeJournal()
{
    return s_Journal;
}

void RecordAwake(const Object& object)
{
    s_Journal.push_back(std::string(object.GetClassName()) + " " + std::to_string(object.GetInstanceID()));
}

std::vector<uint8_t> StoredFile::Build() const
{
    // The types: one per class, in order of first use.
    std::vector<int32_t> classes;
    for (const StoredObject& object : objects)
    {
        if (std::find(classes.begin(), classes.end(), object.classID) == classes.end())
            classes.push_back(object.classID);
    }
    Bytes meta;
    meta.Text(GetEngineVersionText());
    meta.Put<uint32_t>(9);
    meta.Put<uint8_t>(0);
    meta.Put<uint32_t>(uint32_t(classes.size()));
    for (int32_t classID : classes)
    {
        meta.Put<int32_t>(classID);
        meta.Put<uint8_t>(0);
        meta.Put<int16_t>(-1);
        for (int i = 0; i < 4; ++i)
            meta.Put<uint32_t>(0);
    }
    std::vector<uint8_t> data;
    meta.Put<uint32_t>(uint32_t(objects.size()));
    for (const StoredObject& object : objects)
    {
        while (data.size() % 8 != 0)
            data.push_back(0);
        const std::vector<uint8_t> bytes = WriteObjectData(object);
        meta.Align(4);
        meta.Put<int64_t>(object.pathID);
        meta.Put<uint32_t>(uint32_t(data.size()));
        meta.Put<uint32_t>(uint32_t(bytes.size()));
        meta.Put<int32_t>(int32_t(std::find(classes.begin(), classes.end(), object.classID) - classes.begin()));
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    meta.Put<uint32_t>(0);
    meta.Put<uint32_t>(uint32_t(externals.size()));
    for (const std::string& external : externals)
    {
        meta.Text("");
        for (int i = 0; i < 5; ++i)
            meta.Put<uint32_t>(0);
        meta.Text(external);
    }
    meta.Text("");

    std::vector<uint8_t> file(20, 0);
    file.insert(file.end(), meta.data.begin(), meta.data.end());
    while (file.size() % 16 != 0)
        file.push_back(0);
    const uint32_t dataOffset = uint32_t(file.size());
    file.insert(file.end(), data.begin(), data.end());
    PutBigEndian32(file, 0, uint32_t(meta.data.size()));
    PutBigEndian32(file, 4, uint32_t(file.size()));
    PutBigEndian32(file, 8, uint32_t(version));
    PutBigEndian32(file, 12, dataOffset);
    return file;
}

std::string StoredFile::WriteAs(const std::string& name) const
{
    const std::vector<uint8_t> bytes = Build();
    const std::string path = s_Folder + "/" + name;
    EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()));
    return name;
}

std::string TestFolder()
{
    return s_Folder;
}

void RemoveTestFile(const std::string& name)
{
    std::remove((s_Folder + "/" + name).c_str());
}

std::string UniqueName(const char* stem)
{
    return std::string(stem) + std::to_string(++s_NameCounter) + ".assets";
}

LogRecorder::LogRecorder()
{
    RegisterLogMessageCallback(&Record, this);
}

LogRecorder::~LogRecorder()
{
    UnregisterLogMessageCallback(&Record, this);
}

size_t LogRecorder::Count(const std::string& text) const
{
    size_t count = 0;
    for (const std::string& message : messages)
        count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void LogRecorder::Record(const void* self, const char* message, const char*, LogType, bool)
{
    static_cast<LogRecorder*>(const_cast<void*>(self))->messages.push_back(message);
}

void PersistentManagerTest::SetUp()
{
    AwakeJournal().clear();
    g_DereferenceWhileReading = 0;
    CreateAsyncReadManager();
    CreatePersistentManager();
}

void PersistentManagerTest::TearDown()
{
    // Objects with persistent IDs would collide with the next manager's IDs.
    std::vector<Object*> loaded;
    Object::GetIDMap().ForEach([&](int32_t id, Object* object) {
        if (id > 0)
            loaded.push_back(object);
    });
    for (Object* object : loaded)
        Object::DeleteLocked(object);
    for (int32_t slot = 0; slot < kManagerCount; ++slot)
        SetManagerInContext(slot, nullptr);
    DestroyPersistentManager();
}
