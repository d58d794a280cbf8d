// Analytics events and their JSON: the two serialized forms, member order and the writer's refusal
// of a second member of a name, the device event's record, hash and details, the common header, the
// graphics version text, the local time offset, and the exception report's text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Runtime/CloudServices/ConnectDeviceSources.h"
#include "Runtime/CloudServices/ConnectEvents.h"
#include "Runtime/CloudServices/JsonTransferWriter.h"

namespace
{
using namespace VornaEngine::CloudWebService;
using namespace VornaEngine::Connect;

std::string Text(CloudServiceEvent& event, uint32_t version, const char* prefix)
{
    core::string out;
    event.Serialize(out, version, prefix);
    return out.c_str();
}

// The member names of a JSON object text, in order.
std::vector<std::string> MemberNames(const std::string& text, const char* member = nullptr)
{
    JsonDocument document;
    document.Parse(text.c_str());
    const JsonValue* object = &document;
    if (member != nullptr)
        object = &document[member];
    std::vector<std::string> names;
    for (auto it = object->MemberBegin(); it != object->MemberEnd(); ++it)
        names.emplace_back(it->name.GetString());
    return names;
}
}

TEST(CloudServiceEvent, VersionZeroWritesTheMembersAndLaterVersionsATypedRootWithTheMembersAsMsg)
{
    struct Case
    {
        const char* what;
        uint32_t version;
        const char* prefix;
        bool stop;
        const char* text;
    };
    const Case cases[] = {
        {"version 0", 0, "analytics", false, "{\"type\":\"appStart\",\"ts\":1500}"},
        {"version 1", 1, "analytics", false, "{\"type\":\"analytics.appStart.v1\",\"msg\":{\"ts\":1500}}"},
        {"version 3, stop", 3, "analytics", true, "{\"type\":\"analytics.appStop.v3\",\"msg\":{\"ts\":1500}}"},
        {"no prefix", 2, nullptr, false, "{\"type\":\"appStart.v2\",\"msg\":{\"ts\":1500}}"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        AppStartEvent start;
        AppStopEvent stop;
        CloudServiceEvent& event = each.stop ? static_cast<CloudServiceEvent&>(stop) : start;
        event.SetTimestamp(1500);
        EXPECT_EQ(Text(event, each.version, each.prefix), each.text);
    }
}

TEST(CloudServiceEvent, MembersKeepTheirFirstValueAndRemovingTheTypeMovesTheLastMemberForward)
{
    AppInstallEvent install;
    install.SetEngineVersion("2017.1");
    install.SetAppVersion("1.4");
    install.SetTimestamp(77);
    // A second value of a name changes nothing.
    EXPECT_FALSE(install.m_MsgWriter.AddUInt64("ts", 99));
    EXPECT_FALSE(install.m_MsgWriter.AddString("app_ver", "9"));
    const std::string text = Text(install, 1, "analytics");
    EXPECT_EQ(MemberNames(text, "msg"), (std::vector<std::string> {"ts", "vorna_ver", "app_ver"}));
    EXPECT_NE(text.find("\"ts\":77"), std::string::npos) << text;
    EXPECT_NE(text.find("\"app_ver\":\"1.4\""), std::string::npos) << text;

    AppRunningEvent running(42, 0, 0, 0);
    running.SetLocalTimeOffset(-3600000);
    EXPECT_EQ(Text(running, 0, nullptr), "{\"type\":\"appRunning\",\"duration\":42,\"local_time_offset\":-3600000}");
    EXPECT_EQ(running.GetFlags(), 0);
    EXPECT_EQ(install.GetFlags(), 1);
    EXPECT_EQ(AppUpdateEvent().GetName(), "appUpdate");
}

TEST(CloudServiceEvent, TheDeviceEventWritesItsRecordAndDetailsInOrderWithUnsignedBitWords)
{
    DeviceRecord record;
    record.osVersion = "Linux 6.1";
    record.appVersion = "1.0";
    record.engineVersion = "2017.1";
    DeviceInfoEvent device(record);
    EXPECT_EQ(device.GetFlags(), 2);
    DeviceDetails details;
    details.make = "iPhonePlayer";
    details.model = "iPhone6,1";
    details.screenWidth = 1136;
    details.screenHeight = 640;
    details.sensors = SensorBits(false, false, true, details.model, false);
    details.flags = DeviceFlagBits(false, false);
    details.vrDevices = {"None", "Split"};
    details.gfxVersion = "OpenGL ES 3.2 Mesa 22.3";
    details.gfxDriver = "Mesa 22.3";
    details.gfxRenderTextureFormats = 0x81;
    device.FillDeviceDetails(details);
    const std::string text = Text(device, 0, nullptr);
    EXPECT_EQ(MemberNames(text),
              (std::vector<std::string> {"type", "os_ver", "app_ver", "engine_ver", "debug_build", "vr_device_name", "vr_device_model",
                                          "device_info_hash", "make", "model", "cpu", "cpu_count", "cpu_freq", "ram", "vram", "screen",
                                          "dpi", "platformid", "lang", "sensors", "flags", "deviceid", "app_name", "app_install_mode",
                                          "app_install_store", "app_build_ver", "vr_devices", "gfx_name", "gfx_vendor", "gfx_ver",
                                          "gfx_driver", "gfx_shader", "gfx_api", "gfx_tex", "gf_xrt", "gfx_flags"}));
    // Bits 30 and 31: more than 2^31, no minus sign.
    EXPECT_NE(text.find("\"flags\":3221227584"), std::string::npos) << text;
    EXPECT_NE(text.find("\"sensors\":54"), std::string::npos) << text;
    EXPECT_NE(text.find("\"screen\":\"1136 x 640\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"vr_devices\":[\"None\",\"Split\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"gfx_ver\":\"OpenGL ES 3.2\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"gf_xrt\":129"), std::string::npos) << text;
    EXPECT_NE(text.find("\"device_info_hash\":" + std::to_string(device.GetDeviceInfoHash())), std::string::npos) << text;

    DeviceInfoEvent empty(record);
    empty.FillDeviceDetails(DeviceDetails());
    EXPECT_NE(Text(empty, 0, nullptr).find("\"vr_devices\":[]"), std::string::npos);
}

TEST(CloudServiceEvent, TheDeviceHashJoinsItsFieldsWithoutSeparators)
{
    DeviceRecord split;
    split.osVersion = "iOS";
    split.appVersion = "9.1";
    DeviceRecord joined;
    joined.osVersion = "iOS9.1";
    EXPECT_EQ(ComputeDeviceInfoHash(split), ComputeDeviceInfoHash(joined));
    joined.debugBuild = true;
    EXPECT_NE(ComputeDeviceInfoHash(split), ComputeDeviceInfoHash(joined));
}

TEST(CloudServiceEvent, TheDriverTextLeavesTheVersionOnlyFromIndexTwoOn)
{
    const struct
    {
        const char* version;
        const char* driver;
        const char* stripped;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3", "Mesa 22.3", "OpenGL ES 3.2"},
        {"Mesa 22.3 build", "Mesa 22.3", "Mesa 22.3 build"},
        {"xMesa", "Mesa", "xMesa"},
        {"ES 3.0", "Mesa", "ES 3.0"},
        {"ES 3.0", "", "ES 3.0"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(StripDriverFromVersion(each.version, each.driver), each.stripped) << each.version;
}

TEST(CloudServiceEvent, TheCommonHeaderWritesItsOptionalMembersOnlyWhenSet)
{
    ConnectCommonHeader header;
    header.appid = "project";
    header.userid = "user";
    header.sessionid = 18446744073709551615ull;
    header.sdk_ver = "2017.1";
    header.platform = "IPhonePlayer";
    core::string text;
    WriteCommonHeader(header, text);
    EXPECT_EQ(MemberNames(text.c_str()), (std::vector<std::string> {"appid", "userid", "sessionid", "platform", "sdk_ver"}));
    EXPECT_NE(std::string(text.c_str()).find("\"sessionid\":18446744073709551615"), std::string::npos) << text.c_str();
    header.debug_device = true;
    header.localprojectid = "local";
    header.deviceid = "device";
    WriteCommonHeader(header, text);
    EXPECT_EQ(MemberNames(text.c_str()),
              (std::vector<std::string> {"appid", "userid", "sessionid", "platform", "sdk_ver", "debug_device", "localprojectid", "deviceid"}));
}

TEST(CloudServiceEvent, TheLocalTimeOffsetIsPositiveWestOfGreenwich)
{
    const char* previous = std::getenv("TZ");
    const std::string saved = previous != nullptr ? previous : "";
    const std::pair<const char*, int32_t> zones[] = {{"UTC0", 0}, {"EST5", 5 * 3600 * 1000}, {"CET-1", -3600 * 1000}};
    for (const auto& [zone, offset] : zones)
    {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(GetLocalTimeOffsetMs(), offset) << zone;
    }
    if (previous != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(JsonObjectViews, TheReaderAnswersTheDefaultForMissingOrMistypedMembers)
{
    JsonDocument document;
    JsonObjectReader reader(document);
    ASSERT_TRUE(reader.Parse("{\"n\":5,\"s\":\"x\",\"b\":true,\"a\":[1,\"two\",3],\"o\":{\"k\":1}}"));
    int32_t number = 0;
    EXPECT_TRUE(reader.GetInt("n", 9, number));
    EXPECT_EQ(number, 5);
    EXPECT_FALSE(reader.GetInt("s", 9, number));
    EXPECT_EQ(number, 9);
    core::string text;
    EXPECT_FALSE(reader.GetString("n", "none", text));
    EXPECT_EQ(text, "none");
    bool flag = false;
    EXPECT_TRUE(reader.GetBool("b", false, flag));
    JsonValue array;
    ASSERT_TRUE(reader.TakeObject("a", array));
    EXPECT_TRUE(document["a"].IsNull());
    JsonObjectReader elements(document, array);
    EXPECT_EQ(elements.ArraySize(), 3);
    EXPECT_FALSE(elements.GetArrayInt(1, -1, number));
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(elements.GetArrayInt(2, -1, number));
    EXPECT_EQ(number, 3);
    EXPECT_FALSE(reader.Parse("{\"broken\":"));

    // Removing a member moves the object's last member into its place.
    JsonDocument object;
    object.SetObject();
    JsonObjectWriter writer(object.GetAllocator(), object);
    writer.AddInt("a", 1);
    writer.AddInt("b", 2);
    writer.AddInt("c", 3);
    EXPECT_TRUE(writer.RemoveMember("a"));
    EXPECT_FALSE(writer.RemoveMember("a"));
    core::string written;
    writer.WriteText(written);
    EXPECT_EQ(written, "{\"c\":3,\"b\":2}");
}

TEST(JsonTransferWriter, AnExceptionReportIsItsEightMembersWithTheCounterLast)
{
    ExceptionReport report;
    report.projectId = "project";
    report.message = "short";
    report.stackTrace = "Rider.Update ()\n";
    report.version = "1.0";
    report.os = "iOS 9";
    report.cpu = "arm64";
    report.gfx = "Apple A7";
    const std::string text = ExceptionReportToJson(report).c_str();
    EXPECT_EQ(text,
              "{\"project_id\":\"project\",\"message\":\"short\",\"stack_trace\":\"Rider.Update ()\\n\",\"version\":\"1.0\","
              "\"os\":\"iOS 9\",\"cpu\":\"arm64\",\"gfx\":\"Apple A7\",\"counter\":1}");
    // Short and long texts, quotes, backslashes and control characters escaped alike.
    report.message = "a \"quoted\" C:\\path and a tab\t that runs past fifteen bytes";
    const std::string escaped = ExceptionReportToJson(report).c_str();
    EXPECT_NE(escaped.find("\"message\":\"a \\\"quoted\\\" C:\\\\path and a tab\\t that runs past fifteen bytes\""), std::string::npos)
        << escaped;

    JsonTransferWriter writer(0, nullptr);
    writer.TransferString("kept", "kept", 0);
    writer.TransferString("gone", "skipped", JsonTransferWriter::kSkipField);
    writer.TransferUInt(7, "count", 0);
    core::string written;
    writer.WriteText(written);
    EXPECT_EQ(written, "{\"kept\":\"kept\",\"count\":7}");
}
