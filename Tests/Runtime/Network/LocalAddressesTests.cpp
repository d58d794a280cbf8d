// This machine's addresses over an interface list the test fills: at most ten, the loopback and
// interfaces that are down or without IPv4 left out, and the local address's fall-backs.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

#include "Runtime/Network/LocalAddresses.h"

namespace
{
std::vector<InterfaceAddressEntry> s_Interfaces;
// The value the lister returns. The entries are filled in even when it is false.
bool s_Readable = true;

bool ListTestInterfaces(std::vector<InterfaceAddressEntry>& entries)
{
    entries = s_Interfaces;
    return s_Readable;
}

InterfaceAddressEntry Interface(const char* address, bool up = true, bool ipv4 = true)
{
    InterfaceAddressEntry entry;
    entry.name = "eth";
    entry.up = up;
    entry.ipv4 = ipv4;
    // inet_pton stores the address in network byte order. Its result isn't looked at, so callers
    // have to pass a valid dotted address.
    inet_pton(AF_INET, address, &entry.address);
    return entry;
}

class LocalAddressesTest : public testing::Test
{
protected:
    void SetUp() override { SetInterfaceLister(&ListTestInterfaces); }
    void TearDown() override
    {
        // The lister, the probe address and the two variables outlive the fixture. Left as they
        // were, they would change the addresses the next test sees.
        SetInterfaceLister(nullptr);
        SetLocalIPProbeAddress("");
        s_Interfaces.clear();
        s_Readable = true;
    }
    static std::vector<std::string> Addresses()
    {
        // Each slot holds a zero-terminated text, which the vector's constructor turns into a
        // string. Only the first count slots are read, as the rest of the array is never
        // initialised here.
        char slots[kMaxLocalAddresses][kLocalAddressSlotSize];
        const int32_t count = GetLocalAddresses(slots);
        return std::vector<std::string>(slots, slots + count);
    }
};
}

TEST_F(LocalAddressesTest, TheFirstTenUpIPv4AddressesBesideTheLoopbackCount)
{
    // None of these three may count: the loopback, an interface that is down and one without IPv4.
    // Eleven usable ones follow, so the limit of ten drops 192.168.1.11.
    s_Interfaces = {Interface("127.0.0.1"), Interface("10.0.0.9", false), Interface("0.0.0.0", true, false)};
    for (int i = 1; i <= 11; ++i)
        s_Interfaces.push_back(Interface(("192.168.1." + std::to_string(i)).c_str()));
    const std::vector<std::string> addresses = Addresses();
    ASSERT_EQ(addresses.size(), 10u);
    EXPECT_EQ(addresses.front(), "192.168.1.1");
    EXPECT_EQ(addresses.back(), "192.168.1.10");
    EXPECT_EQ(GetLocalIP(), "192.168.1.1");
}

TEST_F(LocalAddressesTest, WithoutAddressesTheLocalAddressIsTheAnyAddress)
{
    // A readable list with nothing but the loopback and a list that can't be read have to give the
    // same result.
    for (bool readable : {true, false})
    {
        s_Interfaces = {Interface("127.0.0.1")};
        s_Readable = readable;
        EXPECT_TRUE(Addresses().empty());
        EXPECT_EQ(GetLocalIP(), "0.0.0.0");
    }
}

TEST_F(LocalAddressesTest, AProbeAddressGivesTheAddressTheSystemSendsFrom)
{
    // The loopback probe answers without any data sent; a bad probe text falls back.
    SetLocalIPProbeAddress("127.0.0.1");
    // The interface list is empty at this point, so it can't be the source of this address.
    EXPECT_EQ(GetLocalIP(), "127.0.0.1");
    s_Interfaces = {Interface("192.168.7.7")};
    SetLocalIPProbeAddress("not an address");
    EXPECT_EQ(GetLocalIP(), "192.168.7.7");
}
