// The VR device registration native plug-ins find in the plug-in registry: only devices the build
// enables are kept (names compared with letters folded), a device announced again replaces its
// earlier descriptor at the end, and the device handle is the installed VR device's (none without one).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Player/VRDeviceRegistration.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

namespace
{
// Fills the record with the tail, then lays the name and its terminator over the start: "oculus"
// with 'd' takes seven bytes, and the rest stay 'd'. The name must be short enough to leave the
// last byte alone.
VRDeviceDescriptor Descriptor(const char* name, char tail)
{
    VRDeviceDescriptor descriptor;
    std::memset(descriptor.bytes, tail, sizeof(descriptor.bytes));
    std::memcpy(descriptor.bytes, name, std::strlen(name) + 1);
    return descriptor;
}

// Joins the name, read up to its terminator, with the last byte of the record, as in "oculus:d".
// The tail tells two registrations of the same name apart. The records listed must hold a
// terminated name.
std::vector<std::string> RegisteredNamesAndTails()
{
    std::vector<std::string> names;
    for (const VRDeviceDescriptor& device : GetRegisteredVRDevices())
        names.push_back(std::string(device.bytes) + ":" + device.bytes[VRDeviceDescriptor::kSize - 1]);
    return names;
}

class VRDeviceRegistrationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list of devices belongs to the whole program, so it is cleared before each test as
        // well as after it.
        ClearRegisteredVRDevices();
        static_cast<BuildSettings&>(m_Build.Get()).m_EnabledVRDevices = {"Oculus", "cardboard"};
        // What a plug-in does at load: find the table by its identifier.
        m_Interface = static_cast<VRDeviceRegistrationInterface*>(
            GetNativePluginRegistry()->getInterface(kVRDeviceRegistrationInterfaceId));
        // A failed assertion in SetUp() keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(nullptr, m_Interface);
    }
    void TearDown() override { ClearRegisteredVRDevices(); }

    ManagerInContext m_Build {kBuildSettingsSlot, BuildSettings::kClassID};
    VRDeviceRegistrationInterface* m_Interface = nullptr;
};

TEST_F(VRDeviceRegistrationTest, OnlyEnabledDevicesAreKeptAndARepeatedNameReplacesItsEntryAtTheEnd)
{
    struct Step
    {
        const char* name;
        char tail;
        std::vector<std::string> after;
    };
    // The steps build on each other. "daydream" is not enabled and changes nothing, while "oculus"
    // removes "OCULUS:a" and goes to the end with its own spelling and tail.
    const Step steps[] = {
        {"OCULUS", 'a', {"OCULUS:a"}},
        {"daydream", 'b', {"OCULUS:a"}},
        {"Cardboard", 'c', {"OCULUS:a", "Cardboard:c"}},
        {"oculus", 'd', {"Cardboard:c", "oculus:d"}},
        {"", 'e', {"Cardboard:c", "oculus:d"}},
    };
    for (const Step& step : steps)
    {
        const VRDeviceDescriptor descriptor = Descriptor(step.name, step.tail);
        m_Interface->registerVRDevice(&descriptor);
        EXPECT_EQ(step.after, RegisteredNamesAndTails()) << step.name;
    }
    // Every byte of the descriptor is kept as given.
    const VRDeviceDescriptor expected = Descriptor("oculus", 'd');
    // Entry 1 is the "oculus" of the fourth step. The comparison covers the whole record,
    // including the bytes behind the name's terminator.
    EXPECT_EQ(0, std::memcmp(expected.bytes, GetRegisteredVRDevices()[1].bytes, VRDeviceDescriptor::kSize));
}

TEST_F(VRDeviceRegistrationTest, ANameFillingTheWholeRecordAndANullDescriptorAreHandled)
{
    VRDeviceDescriptor unterminated;
    // Without a terminator the name can end only where the record ends, so reading it must be
    // bounded by the record's size. It matches no enabled device, and the list stays empty.
    std::memset(unterminated.bytes, 'o', sizeof(unterminated.bytes));
    m_Interface->registerVRDevice(&unterminated);
    m_Interface->registerVRDevice(nullptr);
    EXPECT_TRUE(GetRegisteredVRDevices().empty());
}

TEST_F(VRDeviceRegistrationTest, NoDeviceHandleWithoutAVRDevice)
{
    EXPECT_EQ(nullptr, m_Interface->getActiveVRDeviceHandle());
}

TEST_F(VRDeviceRegistrationTest, TheHandleIsTheInstalledDevicesOwn)
{
    struct Device : IVRDevice
    {
        int handle = 0;
        // The handle is the address of a member, so an equal pointer can only have come from this
        // device.
        void* GetDeviceHandle() override { return &handle; }
        bool IsActive() override { return true; }
        core::string GetDeviceName() override { return "device"; }
        core::string GetDeviceModel() override { return "model"; }
    } device;
    SetVRDevice(&device);
    void* const handle = m_Interface->getActiveVRDeviceHandle();
    // The device is a local object, so it is taken out again before the checks. The last check
    // then shows that the handle is looked up on each call and not remembered.
    SetVRDevice(nullptr);
    EXPECT_EQ(&device.handle, handle);
    EXPECT_EQ(nullptr, m_Interface->getActiveVRDeviceHandle());
}

// Does without the fixture, so no build settings are in place, and calls the registration
// directly. The name is one the fixture's settings would accept, which leaves the missing settings
// as the only reason to refuse it.
TEST(VRDeviceRegistration, WithoutBuildSettingsNoDeviceIsKept)
{
    ClearRegisteredVRDevices();
    const VRDeviceDescriptor descriptor = Descriptor("Oculus", 'a');
    RegisterVRDevice(&descriptor);
    EXPECT_TRUE(GetRegisteredVRDevices().empty());
}
} // namespace
