// `qx host` and `qx context` as a program: results, files, exit codes.

#include <sys/stat.h>

#include "tests/support/CarouselPayloads.h"
#include "tests/support/Program.h"
#include "tests/support/Test.h"

namespace {

using QXPlatform::Dictionary;
using support::ProgramResult;
using support::runProgram;

class HostCommandTest : public testing::Test {
 protected:
  ProgramResult host(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "host");
    arguments.insert(arguments.end(), {"--groups-root", root_.path()});
    return runProgram("qx", arguments);
  }
  ProgramResult setDevice(std::vector<std::string> more = {}) const {
    more.insert(more.begin(),
                {"set-device", "--base-url", "http://127.0.0.1:1", "--application-id", "A", "--device-id",
                 "D", "--access-token", "a long access token", "--sdk-version", "9.1"});
    return host(more);
  }
  std::string file(const std::string& name) const {
    return root_.path("group.com.veltro.quorix.simulator/com.veltro.qx.extensionsdk." + name + ".data");
  }
  void expectWritten(const ProgramResult& result, const std::string& name) const {
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.lines(), (std::vector{Dictionary{{"status", "success"}, {"file", file(name)}}}));
    EXPECT_TRUE(std::filesystem::is_regular_file(file(name)));
  }
  void write(const std::string& name, const std::string& content) const {
    root_.write(std::filesystem::relative(file(name), root_.path()).string(), content);
  }

  support::TemporaryDirectory root_;
};

TEST_F(HostCommandTest, MakesAContainerThatIsTheOwnersAlone) {
  const std::string container = root_.path("group.com.veltro.quorix.simulator");
  for (const mode_t mask : {0000U, 0777U}) {
    const auto before = ::umask(mask);
    const auto made = host({"init"});
    ::umask(before);
    EXPECT_EQ(made.lines(), (std::vector{Dictionary{{"status", "success"}, {"file", container}}}));
    EXPECT_EQ(std::filesystem::status(container).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(host({"init"}).exitCode, 0) << "it is there already";
    std::filesystem::remove(container);
  }
  root_.write("group.com.veltro.quorix.simulator", "a file");
  EXPECT_EQ(host({"init"}).errors, "qx host init: " + container + " cannot be made: File exists\n");
}

std::vector<std::string> statuses(const ProgramResult& shown) {
  std::vector<std::string> statuses;
  for (const auto& line : shown.lines()) {
    statuses.push_back(std::string(*line.find("record")->string()) + " " +
                       std::string(*line.find("status")->string()));
  }
  return statuses;
}

TEST_F(HostCommandTest, WritesTheRecordsThatTheExtensionsRead) {
  EXPECT_EQ(host({"init"}).exitCode, 0);
  expectWritten(setDevice({"--tenant-id", "T"}), "appDeviceInfo");
  expectWritten(host({"receipts", "on"}), "featureConfigDetail");
  expectWritten(host({"map-app", "quorixEngagement", "e.1"}), "moduleAppMappings");
  expectWritten(host({"receipts", "off", "--module", "quorixEngagement"}),
                "featureConfigDetail.quorixEngagement.e.1");

  const auto lines = host({"show"}).lines();
  ASSERT_EQ(lines.size(), 4U);
  const auto shown = [&](const std::string& name, const std::string& rest) {
    return support::dictionary(R"({"file":")" + file(name) + R"(","status":"success",)" + rest + "}");
  };
  EXPECT_EQ(lines[0], shown("appDeviceInfo",
                            R"("record":"AppDeviceInfo","value":{"baseUrl":"http://127.0.0.1:1",
      "applicationId":"A","deviceId":"D","accessToken":"a lo…","qxsdkVersion":"9.1","tenantId":"T"})"));
  EXPECT_EQ(lines[1].find("value")->description(), R"({"deliveryReceiptConfig":{"featureFlag":1}})");
  EXPECT_EQ(lines[3], shown("featureConfigDetail.quorixEngagement.e.1",
                            R"("record":"FeatureConfigDetail","module":"quorixEngagement","appId":"e.1",
      "value":{"deliveryReceiptConfig":{"featureFlag":0}})"));
}

TEST_F(HostCommandTest, ShowsWhatIsMissingOrBroken) {
  EXPECT_EQ(statuses(host({"show"})), (std::vector<std::string>{"AppDeviceInfo containerUnavailable",
                                                                "FeatureConfigDetail containerUnavailable",
                                                                "ModuleAppMappings containerUnavailable"}));
  host({"init"});
  write("appDeviceInfo", "{}");
  write("deliveryReceipt.mobileAppMessaging.", "[]");
  write("carousel.elsewhere.1", "{}");
  EXPECT_EQ(statuses(host({"show"})),
            (std::vector<std::string>{"AppDeviceInfo decodingFailed", "FeatureConfigDetail noData",
                                      "ModuleAppMappings noData", "DeliveryReceiptsModel decodingFailed"}));
}

TEST_F(HostCommandTest, ShowsNoSecrets) {
  using Cases = std::vector<std::pair<std::string, std::string>>;  // as stored, as shown
  const Cases tokens{{"12345678", "…"},         {"123456789", "1234…"},  {"éèêëéèêëé", "éèêë…"},
                     {"日本語日本語日本", "…"}, {"12😀4567890", "12😀4…"}, {"", "…"}};
  const Cases urls{{"https://example.com/a@b?c=d@e", "https://example.com/a@b?c=d@e"},
                   {"https://user:pass@example.com:8443/a@b", "https://…@example.com:8443/a@b"},
                   {"https://user@example.com?q", "https://…@example.com?q"},
                   {"https://user:p/a/s@s@example.com/", "https://…@example.com/"},
                   {"user:pass word@example.com", "…@example.com"}};
  host({"init"});
  const auto writeDevice = [&](const std::string& name, const std::string& url, const std::string& token) {
    write("appDeviceInfo.quorixEngagement." + name,
          R"({"baseUrl":")" + url + R"(","applicationId":"A","deviceId":"D","accessToken":")" + token +
              R"(","subscriberToken":")" + token + R"(","qxsdkVersion":"9"})");
  };
  char name = 'a';
  for (const auto& token : tokens) writeDevice(std::string(1, name++), "", token.first);
  for (const auto& url : urls) writeDevice(std::string(1, name++), url.first, "");

  const auto lines = host({"show"}).lines();
  ASSERT_EQ(lines.size(), 3 + tokens.size() + urls.size());
  auto line = lines.begin() + 3;
  for (const auto& token : tokens) {
    const auto* value = line++->find("value");
    EXPECT_EQ(value->find("accessToken")->string(), token.second);
    EXPECT_EQ(value->find("subscriberToken")->string(), token.second);
  }
  for (const auto& url : urls) EXPECT_EQ(line++->find("value")->find("baseUrl")->string(), url.second);
}

TEST_F(HostCommandTest, PrintsReceiptsAndClicksAsStored) {
  host({"init"});
  EXPECT_EQ(host({"pending", "mobileAppMessaging"}).exitCode, 1) << "no application id";
  host({"map-app", "mobileAppMessaging", "m"});
  const auto nothing = host({"pending", "mobileAppMessaging"});
  EXPECT_EQ(nothing.exitCode, 0);
  EXPECT_EQ(nothing.output, "");
  EXPECT_EQ(host({"last-click", "mobileAppMessaging"}).exitCode, 1);

  const std::string receipt =
      R"({"uuid":"u","messageId":"m","messageType":"t","eventDateUtc":1.5,"propertyBag":"{}","status":1})";
  write("deliveryReceipt.mobileAppMessaging.m", R"({"pnData":[)" + receipt + "," + receipt + "]}");
  const std::string click =
      R"({"notificationUniqueId":"m:r","isCarouselClick":true,"clickIndex":1,"actionType":0,"panelId":"p"})";
  write("carousel.mobileAppMessaging.m", click);
  EXPECT_EQ(host({"pending", "mobileAppMessaging"}).lines(), std::vector(2, support::dictionary(receipt)));
  const auto stable = host({"pending", "mobileAppMessaging", "--stable"}).lines();
  ASSERT_EQ(stable.size(), 2U);
  EXPECT_EQ(stable[1]["uuid"].string(), "00000000-0000-0000-0000-000000000002");
  EXPECT_EQ(stable[1]["eventDateUtc"].integer(), 0);
  const auto shown = host({"show", "--stable"});
  EXPECT_EQ(shown.output.find(root_.path()), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("/stable/group.com.veltro.quorix.simulator/com.veltro"), std::string::npos);
  EXPECT_EQ(host({"last-click", "mobileAppMessaging"}).lines(), std::vector{support::dictionary(click)});
}

TEST_F(HostCommandTest, FailsHonestly) {
  const std::vector<std::pair<std::string, int>> commands{
      {"host init", 1}, {"host receipts on", 1}, {"host show", 0}, {"push", 0}};
  for (const auto& [command, exitCode] : commands) {
    const std::string script =
        "echo '{\"aps\":{}}' | env -u HOME -u XDG_DATA_HOME " + support::programPath("qx") + " " + command;
    const auto homeless = runProgram("/bin/sh", {"-c", script});
    EXPECT_EQ(homeless.exitCode, exitCode) << command;
    EXPECT_NE(homeless.errors.find(": HOME is not set, "), std::string::npos) << homeless.errors;
  }
  const auto noContainer = host({"receipts", "on"});
  EXPECT_EQ(noContainer.exitCode, 1);
  EXPECT_EQ(noContainer.lines(), (std::vector{Dictionary{{"status", "containerUnavailable"}}}));
  EXPECT_NE(noContainer.errors.find("qx host init"), std::string::npos);

  host({"init"});
  std::filesystem::create_symlink("/dev/null", file("featureConfigDetail"));
  const auto refused = host({"receipts", "on"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.lines()[0].find("status")->string(), "writeFailed");

  EXPECT_EQ(setDevice({"--module", "quorixEngagement"}).exitCode, 1) << "no application id";
  EXPECT_EQ(statuses(host({"show"}))[0], "AppDeviceInfo noData");
}

TEST(ContextCommandTest, EncodesAndDecodes) {
  const auto encode = [](const char* businessUnit) {
    return runProgram(
        "qx", {"context", "encode", "--source", "3", "--destinations", "6", "--business-unit", businessUnit});
  };
  EXPECT_EQ(encode("BU-7").output, "{\"context\":\"Mzo2OkJVLTc=\"}\n");
  EXPECT_EQ(encode("a:b").exitCode, 1);
  EXPECT_EQ(runProgram("qx", {"context", "decode", "Mzo2OkJVLTc="}).output,
            "{\"businessUnitId\":\"BU-7\",\"destinationsArray\":[2,4],\"source\":1}\n");
  const auto absent = runProgram("qx", {"context", "decode", "?"});
  EXPECT_EQ(absent.output, "{\"destinationsArray\":[0],\"source\":0}\n");
  EXPECT_NE(absent.errors, "");
}

}  // namespace
