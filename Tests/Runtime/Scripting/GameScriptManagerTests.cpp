// The script manager: loading the assemblies on wake, class lookup order, the stored form,
// and the services it installs (the catcher, the common classes, the stack-trace extractor).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "ScriptingAPI/Core/StackTraceUtility.h"
#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestSupport.h"

namespace
{
GameScriptManager* NewManager()
{
    return static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
}

// The clean-up runs first, while the object is still whole. Going away also takes the manager out
// of its context slot, so callers do not clear the slot themselves.
void DeleteManager(GameScriptManager* manager)
{
    manager->CleanupBeforeDestroy();
    Object::DeleteLocked(manager);
}

// Gives the bytes of the stored form alone, with no file around it. CompleteWriting has to come
// before the return, because what the writer still buffers reaches the array only then.
dynamic_array<uint8_t> Write(GameScriptManager& manager)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    manager.TransferWrite(write);
    write.GetWriter().CompleteWriting();
    return bytes;
}

// The IDs come in the set's own order, so comparing the result with a vector checks the ordering
// as well as the content.
std::vector<int32_t> ScriptIDs(const GameScriptManager& manager)
{
    std::vector<int32_t> ids;
    for (const PPtr<GameScript>& script : manager.GetScripts())
        ids.push_back(script.GetInstanceID());
    return ids;
}

void Read(GameScriptManager& manager, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, bytes.size());
    manager.TransferRead(read);
}

class GameScriptManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = NewManager();
        ASSERT_NE(m_Manager, nullptr);
        // The four names cover the cases that matter for indices: one with its extension, an empty
        // one, one without an extension and one that cannot be found. The waking test relies on
        // these positions.
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "", "ScriptingTests", "NoSuchAssembly"};
        SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    }

    // The faults a test makes the engine assembly's stack-trace helpers raise leave with it:
    // the common record keeps those helpers after the manager is gone, so that every later
    // logged message would run into them.
    void TearDown() override
    {
        // A flag, and not the saved pointer, tells whether the swap took place, since the saved
        // method could itself be null.
        if (m_SwappedExtract)
            GetCommonScriptingClasses().stackTraceUtilityExtractStackTrace = m_Extract;
        if (m_ProjectFolder)
            VornaEngine::StackTraceUtility::SetProjectFolder(m_ProjectFolder.Get());
        DeleteManager(m_Manager);
    }

    // The log's extraction then runs into an exception.
    void MakeExtractThrow()
    {
        m_Extract = GetCommonScriptingClasses().stackTraceUtilityExtractStackTrace;
        m_SwappedExtract = true;
        GetCommonScriptingClasses().stackTraceUtilityExtractStackTrace = ScriptingTests::Caller::StaticClass().FindMethod("Fail");
    }

    // An empty project folder makes post-processing raise, as the base library does.
    void MakePostprocessThrow()
    {
        // The engine sets its placeholder before its first post-processing: that comes first.
        core::string settled;
        PostprocessStackTrace("", settled);
        // Saved only after the call above has settled the folder. TearDown restores it only if
        // this reference holds something, so saving a folder that was not yet set would leave the
        // empty one in place for later tests.
        m_ProjectFolder = VornaEngine::StackTraceUtility::s_ProjectFolder;
        VornaEngine::StackTraceUtility::SetProjectFolder(System::String::New("").Get());
    }

    // The frame of a managed method with its marker's location, as a script would have.
    static const Managed::Method& StepMethod() { return *ScriptingTests::Walker::StaticClass().FindMethod("Step", 1); }

    GameScriptManager* m_Manager = nullptr;
    bool m_SwappedExtract = false;
    ScriptingMethodPtr m_Extract = nullptr;
    Managed::Ref<System::String> m_ProjectFolder;
};

// What reaches the engine from the unhandled-exception handler, bound in place of the engine's
// internal calls (this program has no bindings).
int s_NativeHandlerCalls = 0;
// Global state, because an internal call is bound as a bare function address and cannot carry
// captures. It outlives a test, so a test that counts on it clears it first.
std::vector<std::string> s_LoggedExceptions;
void CountNativeHandlerCall()
{
    ++s_NativeHandlerCalls;
}
void RecordLoggedException(System::Exception* exception, System::Object*)
{
    s_LoggedExceptions.push_back(System::String::ToUTF8(exception->GetMessage().Get()));
}
}

TEST_F(GameScriptManagerTest, RegisteredAsAGlobalManager)
{
    EXPECT_EQ(m_Manager->GetClassID(), 116);
    EXPECT_STREQ(m_Manager->GetClassName(), "GameScriptManager");
    EXPECT_EQ(GetScriptingManager(), m_Manager);
    EXPECT_EQ(GetScriptingManagerUntyped(), m_Manager);
}

TEST_F(GameScriptManagerTest, WakingLoadsTheAssembliesInOrderKeepingEmptyNamesIndices)
{
    // Before waking only the core library is searched.
    EXPECT_EQ(m_Manager->FindClass("", "ScriptingTests", "Walker"), nullptr);
    EXPECT_EQ(m_Manager->FindClass("", "System", "String"), &System::String::StaticClass());
    m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    // Waking registered the catcher once (waking again in other tests adds no second one): an
    // exception nothing caught is logged once and handed to the native handler once.
    Managed::RegisterInternalCall("VornaEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler",
                                  reinterpret_cast<const void*>(&CountNativeHandlerCall));
    Managed::RegisterInternalCall("VornaEngine.DebugLogHandler::Internal_LogException", reinterpret_cast<const void*>(&RecordLoggedException));
    s_NativeHandlerCalls = 0;
    s_LoggedExceptions.clear();
    // The exception is created, not thrown: handing it straight to the root domain stands in for a
    // throw that nothing caught. A catcher registered twice would double both counts.
    Managed::Ref<System::Exception> uncaught(Managed::CreateException(System::InvalidOperationException::StaticClass(), "lost"));
    Managed::GetRootDomain().RaiseUnhandledException(uncaught.Get(), true);
    EXPECT_EQ(s_NativeHandlerCalls, 1);
    EXPECT_EQ(s_LoggedExceptions, std::vector<std::string>{"lost"});

    EXPECT_EQ(m_Manager->GetAssemblyImage(0), &VornaEngine::GetEngineAssembly());
    EXPECT_EQ(m_Manager->GetAssemblyImage(1), nullptr);
    EXPECT_EQ(m_Manager->GetAssemblyImage(2), ScriptingTests::Walker::StaticClass().GetAssembly());
    // A name that cannot be loaded keeps its place with a null image, like the empty one at 1, so
    // later indices would not shift. Index 4 lies past the last name and gives null too.
    EXPECT_EQ(m_Manager->GetAssemblyImage(3), nullptr);
    EXPECT_EQ(m_Manager->GetAssemblyImage(4), nullptr);
    EXPECT_EQ(m_Manager->GetAssemblyIndex(ScriptingTests::Walker::StaticClass().GetAssembly()), 2);
    EXPECT_EQ(m_Manager->GetAssemblyIndex(ScriptingGetCorlibImage()), -1);
    // Null must not be taken for the entries at 1 and 3, whose images are null.
    EXPECT_EQ(m_Manager->GetAssemblyIndex(nullptr), -1);

    EXPECT_NE(m_Manager->GetCommonClasses().stackTraceUtilityPostprocessStacktrace, nullptr);
    EXPECT_NE(m_Manager->GetCommonClasses().stackTraceUtilityExtractStringFromExceptionInternal, nullptr);
}

TEST_F(GameScriptManagerTest, FindClassPrefersTheCoreLibrary)
{
    m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    // Game.dll is not among the loaded names, yet the class is found, because the core library is
    // searched whatever assembly the caller names.
    EXPECT_EQ(m_Manager->FindClass("Game.dll", "System", "Exception"), &System::Exception::StaticClass());
    EXPECT_EQ(m_Manager->FindClass("", "ScriptingTests", "Sprinter"), &ScriptingTests::Sprinter::StaticClass());
    EXPECT_EQ(m_Manager->FindClass("", "VornaEngine", "StackTraceUtility"), &VornaEngine::StackTraceUtility::StaticClass());
    EXPECT_EQ(m_Manager->FindClass("", "ScriptingTests", "Nothing"), nullptr);
    // This lookup goes through the context slot and not through m_Manager, so it works only while
    // a manager is in the slot.
    EXPECT_EQ(ScriptingManager::FindClassInContext("", "ScriptingTests", "Walker"), &ScriptingTests::Walker::StaticClass());
}

TEST_F(GameScriptManagerTest, StoredFormRoundTripsAndDuplicateReferencesCollapse)
{
    m_Manager->GetScripts() = {PPtr<GameScript>(5), PPtr<GameScript>(3), PPtr<GameScript>(5)};
    m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "", "Game"};
    const dynamic_array<uint8_t> bytes = Write(*m_Manager);
    // Each reference takes 12 bytes, four for the file ID and eight for the path ID. 5, 3, 5 went
    // in and 3, 5 comes out, because the set sorts and drops the repeat. A name is its length
    // followed by its characters, filled up to a multiple of four: 15 characters need one zero
    // byte, the four of Game need none. The whole comes to 64 bytes.
    const uint8_t expected[] = {
        2, 0, 0, 0,                                          // two references, ascending
        3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                  //
        5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                  //
        3, 0, 0, 0,                                          // three names
        15, 0, 0, 0, 'V', 'o', 'r', 'n', 'a', 'E', 'n', 'g', 'i', 'n', 'e', '.', 'd', 'l', 'l', 0,
        0, 0, 0, 0,                                          //
        4, 0, 0, 0, 'G', 'a', 'm', 'e',
    };
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected, sizeof(expected)));

    GameScriptManager* copy = NewManager();
    Read(*copy, bytes);
    EXPECT_EQ(ScriptIDs(*copy), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(copy->GetAssemblyNames(), m_Manager->GetAssemblyNames());

    // The same reference twice in the stream gives one element.
    dynamic_array<uint8_t> twice(bytes);
    // Byte 16 comes after the count (4 bytes) and the first reference (12 bytes), so it is the low
    // byte of the second reference: 5 becomes 3, and the stream holds 3 twice.
    twice[16] = 3;
    // The copy already holds 3 and 5. That the 5 is gone afterwards shows that reading replaces
    // the set and does not add to it.
    Read(*copy, twice);
    EXPECT_EQ(ScriptIDs(*copy), (std::vector<int32_t>{3}));
    DeleteManager(copy);
}

namespace
{
// "name type" of each node below it, depth-first, one level indented by a space.
void Describe(const TypeTreeIterator& node, const std::string& indent, std::string& out)
{
    // A parent comes before its children, so the text shows both order and nesting, and a whole
    // tree can be checked with a single string comparison.
    out += indent + node.GetName() + " " + node.GetTypeName() + "\n";
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        Describe(child, indent + " ", out);
}
}

TEST_F(GameScriptManagerTest, TypeTreeOfVersionTwo)
{
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    m_Manager->TransferGenerateTypeTree(build);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(root.GetNode().m_Version, 2);
    std::string layout;
    Describe(root, "", layout);
    EXPECT_EQ(layout,
              "Base GameScriptManager\n"
              " m_Scripts set\n"
              "  Array Array\n"
              "   size int\n"
              "   data PPtr<GameScript>\n"
              "    m_FileID int\n"
              "    m_PathID SInt64\n"
              " m_AssemblyNames vector\n"
              "  Array Array\n"
              "   size int\n"
              "   data string\n"
              "    Array Array\n"
              "     size int\n"
              "     data char\n");
}

namespace
{
// Reverses the order of the IDs and maps 2 and 4 onto one.
class ReversingRemap : public GenerateIDFunctor
{
public:
    // 2 and 4 both give 98 and 10 gives 90, so the order turns round and two IDs become equal. The
    // second argument plays no part.
    int32_t Remap(int32_t instanceID, uint32_t) override { return instanceID == 4 ? 98 : 100 - instanceID; }
};
}

TEST_F(GameScriptManagerTest, RemappingKeepsTheSetOrderedAndCollapsesDuplicates)
{
    m_Manager->GetScripts() = {PPtr<GameScript>(2), PPtr<GameScript>(4), PPtr<GameScript>(10)};
    ReversingRemap remap;
    ReferenceRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&remap);
    // From 2, 4, 10 come 98, 98, 90. Changed in place, they would stand in the wrong order with a
    // duplicate; the result must be a proper set again, 90 before 98.
    m_Manager->TransferRemapReferences(transfer);
    EXPECT_EQ(ScriptIDs(*m_Manager), (std::vector<int32_t>{90, 98}));
}

TEST_F(GameScriptManagerTest, ManagedStackTraceForALogMessage)
{
    m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    core::string file = "Rider.cpp";
    int32_t line = 12;
    struct Case
    {
        uint32_t mode;
        bool suffix;
    };
    // The frame puts Step on this thread's managed stack for as long as the variable lives, which
    // gives the extraction something to find without running a script.
    const Managed::ManagedFrame frame(StepMethod(), "Game/Walker.cpp", 7);
    // Mode 0 adds the native file and line after the managed frames; the other mode leaves that
    // line out but still yields the managed frames.
    for (const Case c : {Case{0, true}, Case{kLogModeDontExtractStackTrace, false}})
    {
        core::string stripped, full;
        ExtractManagedStackTrace("message", stripped, full, 0, file, &line, c.mode, 0);
        // The extraction's own frame is left out; the console gets the cleaned text too.
        EXPECT_EQ(stripped, std::string("ScriptingTests.Walker:Step(Int32) (at Game/Walker.cpp:7)\n") +
                                (c.suffix ? "[Rider.cpp line 12]\n" : ""));
        EXPECT_EQ(full, stripped);
    }
    // The placeholder project folder, set before the first post-processing.
    EXPECT_EQ(System::String::ToUTF8(VornaEngine::StackTraceUtility::s_ProjectFolder.Get()).size(), 21u);

    core::string untouchedStripped = "s", untouched = "f";
    ExtractManagedStackTrace("message", untouchedStripped, untouched, 0, file, &line, kLogModeNoStackTrace, 0);
    EXPECT_EQ(untouched, "f");
    // Mode 0 does extract on the test's own thread, so here only the thread makes the difference:
    // it was not attached to the managed runtime. The join comes before the checks so that they
    // see its result.
    std::thread([&] { ExtractManagedStackTrace("message", untouchedStripped, untouched, 0, file, &line, 0, 0); }).join();
    EXPECT_EQ(untouched, "f");
    EXPECT_EQ(untouchedStripped, "s");
}

TEST_F(GameScriptManagerTest, FailuresInsideExtractionPrintAndLeaveTheOutputs)
{
    m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    core::string file = "Rider.cpp";
    int32_t line = 1;
    LogRecorder log;
    core::string stripped = "s", full = "f";
    const Managed::ManagedFrame frame(StepMethod(), "Game/Walker.cpp", 7);
    MakeExtractThrow();
    ExtractManagedStackTrace("message", stripped, full, 0, file, &line, 0, 0);
    EXPECT_EQ(full, "f");
    EXPECT_EQ(stripped, "s");
    // Put back by hand, because the second half needs a working extraction in order to reach
    // post-processing. TearDown later sets the same method again, which changes nothing.
    GetCommonScriptingClasses().stackTraceUtilityExtractStackTrace = m_Extract;

    MakePostprocessThrow();
    ExtractManagedStackTrace("message", stripped, full, 0, file, &line, 0, 0);
    // Unlike the first failure, this one comes after the extraction: full already has the new
    // trace, and only stripped keeps its old value.
    EXPECT_NE(full, "f");
    EXPECT_EQ(stripped, "s");
    ASSERT_EQ(log.ConsoleLines().size(), 2u);
    EXPECT_EQ(log.ConsoleLines()[1], "Failed to postprocess stacktrace\n");
}

TEST_F(GameScriptManagerTest, ExceptionRecordAndItsLogging)
{
    m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    Managed::Ref<System::Exception> exception;
    {
        // The frame ends with this block, before the record is made, so the trace below can come
        // only from what the exception kept when it was raised.
        const Managed::ManagedFrame frame(StepMethod(), "Game/Walker.cpp", 7);
        try
        {
            Managed::Raise<System::InvalidOperationException>("broken");
        }
        catch (const Managed::ManagedException& thrown)
        {
            exception = thrown.GetObject();
        }
    }
    ScriptingExceptionRecord record;
    ExtractExceptionStringAndStack(exception.Get(), record);
    EXPECT_EQ(record.message, "InvalidOperationException: broken");
    // The runtime's raw frame, cleaned for the console and the callbacks alike.
    EXPECT_EQ(System::String::ToUTF8(exception->GetStackTrace().Get()),
              "ScriptingTests.Walker:Step (Int32) [0x00000] in Game/Walker.cpp:7\n");
    // Cleaning turns "[0x00000] in Game/Walker.cpp:7" into "(at Game/Walker.cpp:7)". The space
    // between Step and its parameter list stays, whereas traces of log messages have none.
    EXPECT_EQ(record.strippedStackTrace, "ScriptingTests.Walker:Step (Int32) (at Game/Walker.cpp:7)\n");
    EXPECT_EQ(record.stackTrace, record.strippedStackTrace);
    EXPECT_EQ(record.line, -1);
    EXPECT_FALSE(record.file.empty());

    // Something that is not an exception makes the managed side raise.
    LogRecorder log;
    Managed::Ref<System::String> notAnException = System::String::New("text");
    ScriptingExceptionRecord untouched;
    untouched.message = "kept";
    ExtractExceptionStringAndStack(notAnException.Get(), untouched);
    EXPECT_EQ(untouched.message, "kept");
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_EQ(log.Messages().back().message,
              "Couldn't extract exception string from exception (another exception of class 'ArgumentException' was "
              "thrown while processing the stack trace)");
    EXPECT_EQ(log.Messages().back().type, kLogTypeError);
}

TEST_F(GameScriptManagerTest, VornaExceptionComesFromTheFirstAssembly)
{
    m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    try
    {
        RaiseVornaException("rider %d", 2);
        FAIL();
    }
    catch (const Managed::ManagedException& thrown)
    {
        // Compares the class objects by address, so a class derived from VornaException would not
        // do.
        EXPECT_EQ(&thrown.GetObject()->GetClass(), &VornaEngine::VornaException::StaticClass());
        EXPECT_EQ(System::String::ToUTF8(thrown.GetObject()->GetMessage().Get()), "rider 2");
    }
}

TEST_F(GameScriptManagerTest, WrappersBindOnceAndAreReleasedWithTheirObject)
{
    GameScriptManager* native = NewManager();
    ScriptingObjectPtr wrapper = ScriptingObjectNewForNative(&ScriptingTests::Walker::StaticClass(), native);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(wrapper), native);
    EXPECT_EQ(native->GetCachedScriptingObject(), wrapper);
    const ScriptingGCHandle handle = static_cast<ScriptingGCHandle>(native->GetScriptingGCHandle());
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), wrapper);
    EXPECT_EQ(ScriptingObjectNewForNative(&ScriptingTests::Walker::StaticClass(), native), wrapper);

    ScriptingExceptionPtr exception = nullptr;
    // A wrapper exists already, so this variant must return it and not construct again;
    // m_Constructed still at 0 shows that.
    EXPECT_EQ(ScriptingObjectNewForNativeWithConstructor(&ScriptingTests::Walker::StaticClass(), native, &exception), wrapper);
    EXPECT_EQ(static_cast<ScriptingTests::Walker*>(wrapper)->m_Constructed, 0);

    // Keeps the wrapper alive after the native side lets go of it, so that looking into it on the
    // next lines stays valid.
    Managed::Ref<System::Object> held(wrapper);
    // Clearing the cached object cuts both directions: the wrapper's pointer to the native object
    // becomes null, and the handle no longer yields a target.
    native->SetCachedScriptingObject(nullptr);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(wrapper), nullptr);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), nullptr);
    DeleteManager(native);
}

TEST(GameScriptManagerLog, WakingInstallsTheExtractorAndDestructionRemovesIt)
{
    // The mode outlasts this test, so the old value is kept here and put back at the end for the
    // tests that follow.
    const StackTraceLogType previous = GetLogStackTraceMode(kLogTypeLog);
    SetLogStackTraceMode(kLogTypeLog, kStackTraceLogScriptOnly);
    GameScriptManager* manager = NewManager();
    manager->GetAssemblyNames() = {"VornaEngine.dll"};
    SetManagerInContext(kGameScriptManagerSlot, manager);
    manager->AwakeFromLoad(kAwakeFromLoadDefault);
    {
        LogRecorder log;
        const Managed::ManagedFrame frame(*ScriptingTests::Walker::StaticClass().FindMethod("Step", 1), "Game/Walker.cpp", 9);
        LogString("with a trace");
        ASSERT_EQ(log.Messages().size(), 1u);
        // With position 0, rfind finds the text only at the very start, so this tests a prefix and
        // tolerates further lines after it.
        EXPECT_EQ(log.Messages()[0].strippedStackTrace.rfind("ScriptingTests.Walker:Step(Int32) (at Game/Walker.cpp:9)\n", 0), 0u)
            << log.Messages()[0].strippedStackTrace;
    }
    DeleteManager(manager);
    {
        LogRecorder log;
        LogString("without a trace");
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].strippedStackTrace, "");
    }
    SetLogStackTraceMode(kLogTypeLog, previous);
}

TEST_F(GameScriptManagerTest, ThreadsRacingToWrapOneObjectEndWithOneWrapper)
{
    GameScriptManager* native = NewManager();
    constexpr int kThreads = 4;
    // Each thread writes to its own element and the main thread reads after the joins, so the
    // array needs no lock.
    ScriptingObjectPtr wrappers[kThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ScriptingThreadPtr thread = ScriptingThreadAttach(ScriptingDomainGet());
            wrappers[i] = ScriptingObjectNewForNative(&ScriptingTests::Walker::StaticClass(), native);
            ScriptingThreadDetach(thread);
        });
    for (std::thread& thread : threads)
        thread.join();
    // A thread that lost the race must hand back the winner's wrapper; a different pointer in any
    // place would mean two wrappers for one object.
    for (ScriptingObjectPtr wrapper : wrappers)
        EXPECT_EQ(wrapper, native->GetCachedScriptingObject());
    native->SetCachedScriptingObject(nullptr);
    DeleteManager(native);
    ScriptingCollectGarbage();
}
