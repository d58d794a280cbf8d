// The callback array: registration order, the 64-entry limit with its message, duplicates,
// removal from the middle, user data first, and the registry's camera and renderer arrays.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace callbackarraytest
{
std::vector<int> s_Calls;
std::vector<std::string> s_Messages;

// Each N yields a separate function with its own address, so the array can tell the callbacks
// apart. The recorded value holds both parts: callback 2 called with 5 stores 2005.
template<int N>
void CallbackCalled(int argument)
{
    s_Calls.push_back(N * 1000 + argument);
}

void CallbackWithUserData(const void* userData, int argument)
{
    s_Calls.push_back(*static_cast<const int*>(userData) * 1000 + argument);
}

void CallbackArrayCollectLog(const char* message, const char*, LogType, bool)
{
    s_Messages.push_back(message);
}

bool CallbackArrayQuietConsole(int, const char*, va_list)
{
    return false;
}

// The fold over the comma operator runs from left to right, so callback 0 is registered first and
// callback N last in sequence order.
template<int... N>
void RegisterAll(CallbackArray<int>& array, std::integer_sequence<int, N...>)
{
    (array.Register(&CallbackCalled<N>), ...);
}

class CallbackArrayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both lists are globals that outlive a test, so they are emptied before each one.
        s_Calls.clear();
        s_Messages.clear();
    }
};

TEST_F(CallbackArrayTest, TheSixtyFifthRegistrationIsRefusedWithOneMessage)
{
    CallbackArray<int> array;
    RegisterAll(array, std::make_integer_sequence<int, 64>());
    ASSERT_EQ(64u, array.GetCount());
    // The log callback and the console hook are in place for the refused registration alone, then
    // removed so that later tests log normally.
    RegisterLogMessageCallback(&CallbackArrayCollectLog);
    SetPrintConsoleHook(&CallbackArrayQuietConsole);
    EXPECT_FALSE(array.Register(&CallbackCalled<64>));
    SetPrintConsoleHook(nullptr);
    UnregisterLogMessageCallback(&CallbackArrayCollectLog);
    EXPECT_EQ(std::vector<std::string>{"Callback registration failed. Increase kMaxCallback."}, s_Messages);
    EXPECT_EQ(64u, array.GetCount());

    array.Invoke(7);
    // An assertion that stops the test here protects the indexing of s_Calls in the loop.
    ASSERT_EQ(64u, s_Calls.size());
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(i * 1000 + 7, s_Calls[i]);
}

TEST_F(CallbackArrayTest, DuplicatesRemovalAndUserData)
{
    CallbackArray<int> array;
    // The array is given the address of this variable, which therefore has to live through the
    // calls to Invoke.
    const int userData = 9;
    array.Register(&CallbackCalled<1>);
    array.Register(&CallbackCalled<2>);
    array.Register(&CallbackWithUserData, &userData);
    array.Register(&CallbackCalled<1>);
    array.Invoke(5);
    EXPECT_EQ((std::vector<int>{1005, 2005, 9005, 1005}), s_Calls);

    // One removal takes the first registration only; the others keep their order.
    s_Calls.clear();
    // The list was 1, 2, user data, 1. Dropping the first entry leaves 2, user data, 1, hence
    // 2006, 9006, 1006.
    array.Unregister(&CallbackCalled<1>);
    array.Invoke(6);
    EXPECT_EQ((std::vector<int>{2006, 9006, 1006}), s_Calls);

    s_Calls.clear();
    array.Unregister(&CallbackWithUserData, &userData);
    // Callback 3 was not registered, so this removal must change nothing: two entries remain.
    array.Unregister(&CallbackCalled<3>);
    array.Invoke(1);
    EXPECT_EQ((std::vector<int>{2001, 1001}), s_Calls);
    EXPECT_EQ(2u, array.GetCount());

    CallbackArray<int> empty;
    empty.Invoke(1);
    // Still the two calls from before, so the empty array called nothing.
    EXPECT_EQ(2u, s_Calls.size());
}

int s_VisibleCount = -1;
// Adds one matrix element to the count, so a single number shows that both arguments arrived: 3 +
// 100 = 103.
void RecordVisible(BaseRenderer**, int32_t count, Camera*, const Matrix4x4f& matrix)
{
    s_VisibleCount = count + static_cast<int>(matrix.Get(0, 3));
}

TEST_F(CallbackArrayTest, TheRegistryHasOneVisibleRendererArrayPerType)
{
    s_VisibleCount = -1;
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    for (int type = 0; type < kRendererTypeVisibleArrayCount; ++type)
        EXPECT_EQ(0u, registry.rendererTypeVisible[type].GetCount()) << type;
    registry.rendererTypeVisible[6].Register(&RecordVisible);
    Matrix4x4f matrix;
    matrix.Get(0, 3) = 100.0f;
    // A type without callbacks calls nothing.
    registry.rendererTypeVisible[5].Invoke(nullptr, 3, nullptr, matrix);
    EXPECT_EQ(-1, s_VisibleCount);
    registry.rendererTypeVisible[6].Invoke(nullptr, 3, nullptr, matrix);
    EXPECT_EQ(103, s_VisibleCount);
    // The registry is shared beyond this test, so the callback has to be taken out again.
    registry.rendererTypeVisible[6].Unregister(&RecordVisible);
    EXPECT_EQ(0u, registry.beforeCameraRender.GetCount());
    EXPECT_EQ(0u, registry.afterCameraCulling.GetCount());
}
}
