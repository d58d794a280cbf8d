/*
 * Registers the text classes and then starts them once before the program's first test, and cleans
 * up all classes after the last.
 */
#include <gtest/gtest.h>

#include "Tests/EngineClassesForTests.h"
#include "TextTestSupport.h"

namespace
{
class TextEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeTextClassRegistrations();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextEnvironment);
}
