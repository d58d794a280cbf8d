// The layout tests' components: a size source whose values and priority the test sets, and a
// child driver and a self driver that log their passes ("label:what") to the framework tests' log.
#pragma once

#include <string>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace UIFrameworkTests
{
// The values of a size source; its subclasses list the interface.
class SizeSourceValues : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SizeSourceValues, VornaEngine::GameBehaviour)
public:
    void ComputeHorizontalInputs();
    void ComputeVerticalInputs();
    float GetMinimumWidth() { return minimum; }
    float GetIdealWidth() { return ideal; }
    float GetGrowWidth() { return grow; }
    float GetMinimumHeight() { return minimum; }
    float GetIdealHeight() { return ideal; }
    float GetGrowHeight() { return grow; }
    int32_t GetSizePriority() { return priority; }

    std::string label;
    float minimum = -1.0f;
    float ideal = -1.0f;
    float grow = -1.0f;
    int32_t priority = 0;
};

class TestSizeSource : public SizeSourceValues
{
    VORNA_CLASS(TestSizeSource, SizeSourceValues)
};

// Lists the interface in its metadata only: called through the metadata.
class MetadataSizeSource : public SizeSourceValues
{
    VORNA_CLASS(MetadataSizeSource, SizeSourceValues)
};

class TestChildDriver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TestChildDriver, VornaEngine::GameBehaviour)
public:
    void ApplyHorizontalLayout();
    void ApplyVerticalLayout();
    std::string label;
};

class TestSelfDriver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TestSelfDriver, VornaEngine::GameBehaviour)
public:
    void ApplyHorizontalLayout();
    void ApplyVerticalLayout();
    std::string label;
};
}
