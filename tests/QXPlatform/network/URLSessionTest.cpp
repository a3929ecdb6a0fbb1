#include "QXPlatform/network/URLSession.h"

#include <sys/resource.h>
#include <unistd.h>

#include "QXPlatform/dispatch/Activity.h"
#include "QXPlatform/files/FileDescriptor.h"
#include "tests/support/Deflate.h"
#include "tests/support/Exchange.h"
#include "tests/support/Program.h"
#include "tests/support/Test.h"
#include "tools/backend/LoopbackServer.h"
#include "tools/backend/ThrowAwayCertificate.h"

namespace QXPlatform {
namespace {

using backend::Fault;
using backend::LoopbackServer;
using backend::Request;
using backend::Response;
using support::Exchange;
using support::gzipped;
using support::load;
using support::requestTo;
using Code = URLError::Code;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

LoopbackServer answering(const Response& response) {
  return LoopbackServer({.handler = [response](const Request&) { return response; }});
}

TEST(URLRequestTest, SettingAHeaderReplacesIt) {
  URLRequest request = requestTo("https://host/");
  request.setValueForHTTPHeaderField("1", "X-One");
  request.setValueForHTTPHeaderField("2", "X-Two");
  request.setValueForHTTPHeaderField("3", "x-one");
  EXPECT_THAT(request.headers(),
              testing::ElementsAre(testing::Pair("X-One", "3"), testing::Pair("X-Two", "2")));
}

TEST(URLRequestTest, AHeaderCannotBeginAnother) {
  URLRequest request = requestTo("https://host/");
  request.setValueForHTTPHeaderField(" token\r\nX-Evil: 1\r\n", "Authorization");
  request.setValueForHTTPHeaderField("1", "X-Evil: 1\r\nX");
  request.setValueForHTTPHeaderField("1", "");
  EXPECT_THAT(request.headers(), testing::ElementsAre(testing::Pair("Authorization", "token  X-Evil: 1")));
}

TEST(URLRequestTest, DescriptionHoldsNoSecret) {
  URLRequest request = requestTo("https://user:pass@host:8443/a/b@c?token=t#f");
  request.httpMethod = "POST";
  EXPECT_EQ(request.description(), "POST https://host:8443/a/b@c [] no body");
  request.setValueForHTTPHeaderField("secret", "Authorization");
  request.setValueForHTTPHeaderField("text/plain", "Content-Type");
  request.httpBody = Data("body");
  EXPECT_EQ(request.description(), "POST https://host:8443/a/b@c [Authorization, Content-Type] 4 bytes");
  EXPECT_EQ(requestTo("mailto:a@b").description(), "GET mailto:a@b [] no body");
}

TEST(URLResponseTest, FindsAHeaderWhateverItsCase) {
  const HTTPURLResponse response(URL::parse("https://host/").value(), 200, {{"ETag", "x"}});
  EXPECT_EQ(response.valueForHTTPHeaderField("etag"), "x");
  EXPECT_EQ(response.valueForHTTPHeaderField("etags"), std::nullopt);
}

TEST(URLSessionTest, SendsTheRequestAsItStands) {
  LoopbackServer server({.body = "answer"});
  URLSession session({});
  URLRequest request = requestTo(server.url("/path?query=1"));
  request.httpMethod = "POST";
  request.httpBody = Data(std::string("{\"a\":1}"));
  request.setValueForHTTPHeaderField("first", "authorization");
  request.setValueForHTTPHeaderField("second", "Authorization");
  request.setValueForHTTPHeaderField("", "X-Empty");

  const auto outcome = load(session, request);

  EXPECT_EQ(outcome.data, Data("answer"));
  EXPECT_EQ(outcome.status(), 200);
  EXPECT_EQ(outcome.response->url(), request.url);
  EXPECT_EQ(outcome.response->valueForHTTPHeaderField("content-type"), "application/json");
  const Request sent = server.requests().at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.path, "/path?query=1");
  EXPECT_EQ(sent.body, "{\"a\":1}");
  EXPECT_EQ(sent.header("Authorization"), "second");
  EXPECT_EQ(sent.header("X-Empty"), "");
  EXPECT_EQ(sent.header("Content-Type"), std::nullopt);
  EXPECT_EQ(sent.header("Expect"), std::nullopt);
}

TEST(URLSessionTest, EveryMethodGoesOutWithAndWithoutABody) {
  LoopbackServer server;
  URLSession session({});
  for (const std::string method : {"GET", "POST", "PUT", "DELETE"}) {
    for (const auto& body : {std::optional<Data>(), std::optional(Data("body"))}) {
      URLRequest request = requestTo(server.url());
      request.httpMethod = method;
      request.httpBody = body;
      EXPECT_EQ(load(session, request).status(), 200);
      EXPECT_EQ(server.requests().back().method, method);
      EXPECT_EQ(server.requests().back().body, body ? "body" : "");
      EXPECT_EQ(server.requests().back().header("Content-Type"), std::nullopt);
    }
  }
}

TEST(URLSessionTest, PassesEveryStatusOnWithItsBody) {
  const std::pair<Response, std::string> table[] = {
      {{.status = 200, .body = "late", .interimStatuses = {102, 103}}, "late"},
      {{.status = 204}, ""},
      {{.status = 299, .body = "odd"}, "odd"},
      {{.status = 300, .headers = {{"Location", "/else"}}, .body = "choose"}, "choose"},
      {{.status = 302, .body = "no location"}, "no location"},
      {{.status = 404, .body = "none"}, "none"},
      {{.status = 500, .body = "broken", .chunked = true}, "broken"},
  };
  for (const auto& [response, body] : table) {
    const LoopbackServer server = answering(response);
    const auto outcome = load(server.url());
    EXPECT_EQ(outcome.status(), response.status);
    EXPECT_EQ(outcome.data, Data(body)) << response.status;
    EXPECT_EQ(server.requests().size(), 1);
  }
}

TEST(URLSessionTest, ABrokenAnswerIsAnError) {
  const std::string zipped = support::gzipped("a longer body");
  const std::pair<Response, Code> table[] = {
      {{.fault = Fault::closeWithoutAnswer}, Code::connectionLost},
      {{.body = "body", .fault = Fault::resetInHeaders}, Code::connectionLost},
      {{.body = "a longer body", .fault = Fault::resetInBody}, Code::connectionLost},
      {{.body = "a longer body", .fault = Fault::truncatedBody}, Code::connectionLost},
      {{.body = "a longer body", .chunked = true, .fault = Fault::truncatedBody}, Code::connectionLost},
      {{.headers = {{"Content-Encoding", "gzip"}}, .body = "not gzip"}, Code::badServerResponse},
      {{.headers = {{"Content-Encoding", "gzip"}}, .body = zipped.substr(0, zipped.size() / 2)},
       Code::connectionLost},
      {{.headers = {{"Content-Encoding", "gzip"}}, .body = zipped.substr(0, zipped.size() - 1)},
       Code::connectionLost},
      {{.headers = {{"Content-Encoding", "br"}}, .body = "anything"}, Code::badServerResponse},
      {{.headers = {{"X-Huge", std::string(120'000, 'x')}}}, Code::badServerResponse},
      {{.headers = {{"X-Large", std::string(90'000, 'x')},
                    {"X-Larger", std::string(90'000, 'x')},
                    {"X-Largest", std::string(90'000, 'x')}}},
       Code::badServerResponse},
      {{.headers = {{"Content-Length", "99999999999"}}, .body = "x"}, Code::badServerResponse},
      {{.headers = {{" continues", "no header of this answer"}}}, Code::connectionLost},
  };
  for (const auto& [response, code] : table) {
    const LoopbackServer server = answering(response);
    const auto outcome = load(server.url("/path?secret"));
    EXPECT_EQ(outcome.code(), code) << static_cast<int>(response.fault);
    EXPECT_EQ(outcome.data, std::nullopt);
    ASSERT_TRUE(outcome.error);
    EXPECT_THAT(outcome.error->description(),
                AllOf(HasSubstr("127.0.0.1: "), Not(HasSubstr("secret")), Not(HasSubstr("out of memory"))));
  }
}

TEST(URLSessionTest, UnpacksTheBody) {
  const std::string text(100'000, 'z');
  const struct {
    const char* encoding;
    std::string body;
  } table[] = {{"gzip", support::gzipped(text)},
               {"X-GZIP", support::gzipped(text)},
               {"deflate", support::deflateRaw(text, MAX_WBITS)},
               {"deflate", support::deflateRaw(text)},
               {"identity", text}};
  for (const auto& row : table) {
    const LoopbackServer server =
        answering({.headers = {{"Content-Encoding", row.encoding}}, .body = row.body});
    EXPECT_EQ(load(server.url()).data, Data(text)) << row.encoding;
    EXPECT_EQ(server.requests().at(0).header("Accept-Encoding"), "gzip, deflate");
  }
}

TEST(URLSessionTest, ABodyIsHeldUpToALimit) {
  const LoopbackServer large = answering({.body = std::string(std::size_t{10} << 20, 'x')});
  EXPECT_EQ(load(large.url()).data->size(), std::size_t{10} << 20);

  const std::string bomb = support::gzipped(std::string(std::size_t{17} << 20, '\0'));
  const LoopbackServer bombing = answering({.headers = {{"Content-Encoding", "gzip"}}, .body = bomb});
  EXPECT_EQ(load(bombing.url()).code(), Code::badServerResponse);
}

TEST(URLSessionTest, OnlyWebAddressesAreLoadedAndPlainOnesOnlyFromTheLoopback) {
  const std::pair<const char*, Code> table[] = {
      {"ftp://127.0.0.1/", Code::unsupportedURL},
      {"file:///etc/passwd", Code::unsupportedURL},
      {"relative", Code::unsupportedURL},
      {"https:///path", Code::unsupportedURL},
      {"http://example.invalid/", Code::insecureConnection},
      {"http://127.0.0.1.example.invalid/", Code::insecureConnection},
      {"http://127.0.0.1@example.invalid/", Code::insecureConnection},
      {"http://localhost.example.invalid/", Code::insecureConnection},
      {"http://[::2]/", Code::insecureConnection},
      {"http://0.0.0.0/", Code::insecureConnection},
      {"http://localhost:1/", Code::cannotConnect},
      {"http://127.9.9.9:1/", Code::cannotConnect},
      {"http://[::1]:1/", Code::cannotConnect},
  };
  for (const auto& [url, code] : table) EXPECT_EQ(load(url).code(), code) << url;

  // 0.0.0.0 leads to the loopback, but is not of it.
  const LoopbackServer server;
  EXPECT_EQ(load("http://0.0.0.0:" + std::to_string(server.port())).code(), Code::insecureConnection);
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST(URLSessionDeathTest, TheBundleMayAllowPlainTransfersAnywhere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const support::TemporaryDirectory bundle;
  bundle.write("Info.plist",
               "<plist version=\"1.0\"><dict><key>NSAppTransportSecurity</key>"
               "<dict><key>NSAllowsArbitraryLoads</key><true/></dict></dict></plist>");
  // The bundle is read once in the life of a process.
  EXPECT_EXIT(
      {
        setenv("QX_BUNDLE", bundle.path().c_str(), 1);
        setenv("no_proxy", "*", 1);
        const LoopbackServer server;
        exit(load("http://0.0.0.0:" + std::to_string(server.port())).status() == 200 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(URLSessionTest, VerifiesTheServersCertificate) {
  const LoopbackServer server({.body = "secret", .tls = true});
  EXPECT_EQ(load(server.url()).code(), Code::secureConnectionFailed);
  EXPECT_TRUE(server.requests().empty());

  const support::ScopedEnvironment trusted("SSL_CERT_FILE", server.caFile().string());
  EXPECT_EQ(load(server.url()).data, Data("secret"));
  const std::string wrongName = "https://127.0.0.2:" + std::to_string(server.port());
  EXPECT_EQ(load(wrongName).error.has_value(), true);
}

TEST(URLSessionTest, AProxyOfTheEnvironmentIsNotAskedForTheLoopback) {
  const support::ScopedEnvironment proxy("http_proxy", "http://127.0.0.1:1");
  const LoopbackServer server;
  EXPECT_EQ(load(server.url()).status(), 200);
}

TEST(URLSessionTest, SessionsShareConnections) {
  const LoopbackServer server;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(load(server.url()).status(), 200);
  EXPECT_EQ(server.connectionCount(), 1);
}

TEST(URLSessionTest, ManyTransfersRunAtTheSameTime) {
  LoopbackServer server({.delay = std::chrono::milliseconds(50)});
  URLSession session({});
  std::vector<Exchange> exchanges(60);
  for (Exchange& exchange : exchanges) {
    session.dataTask(requestTo(server.url("/files/ocean.png")), exchange.dataCompletion())->resume();
  }
  for (const Exchange& exchange : exchanges) EXPECT_EQ(exchange.wait().status(), 200);
  EXPECT_EQ(server.requests().size(), exchanges.size());
}

TEST(URLSessionTest, CancellingEndsATransferOnce) {
  const LoopbackServer server({.hang = true});
  URLSession session({});
  for (const bool resumed : {false, true}) {
    Exchange exchange;
    const auto task = session.dataTask(requestTo(server.url()), exchange.dataCompletion());
    if (resumed) {
      task->resume();
      ASSERT_TRUE(server.waitForRequests(1, support::soon()));
    }
    task->cancel();
    task->cancel();
    task->resume();
    EXPECT_EQ(exchange.wait().code(), Code::cancelled);
    EXPECT_TRUE(Activity::waitUntilNone(support::soon()));
    EXPECT_EQ(exchange.calls(), 1U);
    EXPECT_EQ(server.connectionCount(), resumed ? 1 : 0);
  }
}

TEST(URLSessionTest, CancellingRacesWithTheEnd) {
  const LoopbackServer server;
  URLSession session({});
  for (int i = 0; i < 50; ++i) {
    Exchange exchange;
    const auto task = session.dataTask(requestTo(server.url()), exchange.dataCompletion());
    task->resume();
    server.waitForRequests(static_cast<std::size_t>(i), support::soon());
    task->cancel();
    const auto outcome = exchange.wait();
    EXPECT_NE(outcome.error.has_value(), outcome.response != nullptr);
    EXPECT_TRUE(Activity::waitUntilNone(support::soon()));
    EXPECT_EQ(exchange.calls(), 1U);
  }
}

TEST(URLSessionTest, ATransferOutlivesItsSessionAndCountsAsWorkInFlight) {
  LoopbackServer server({.body = "late", .delay = std::chrono::milliseconds(100)});
  Exchange exchange;
  {
    URLSession session({});
    const auto task = session.dataTask(requestTo(server.url()), exchange.dataCompletion());
    task->resume();
    task->resume();
  }
  EXPECT_FALSE(Activity::waitUntilNone(std::chrono::steady_clock::now()));
  EXPECT_TRUE(Activity::waitUntilNone(support::soon()));
  EXPECT_EQ(exchange.wait().data, Data("late"));
  EXPECT_EQ(exchange.calls(), 1U);
}

TEST(URLSessionDeathTest, TheProcessMayEndWithATransferInFlight) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto& server = *new LoopbackServer({.hang = true, .tls = true});
        setenv("SSL_CERT_FILE", server.caFile().c_str(), 1);
        URLSession session({});
        session.dataTask(requestTo(server.url()), [](auto, auto, auto) {})->resume();
        server.waitForRequests(1, support::soon());
        std::filesystem::remove(server.caFile());
        exit(0);
      },
      testing::ExitedWithCode(0), "");
}

[[noreturn]] void exitAfterAWantOfDescriptors() {
  alarm(40);
  const LoopbackServer server = answering({.body = "answer"});
  rlimit before{};
  getrlimit(RLIMIT_NOFILE, &before);
  const FileDescriptor lowest(dup(STDERR_FILENO));
  const rlimit none{static_cast<rlim_t>(lowest.get()), before.rlim_max};
  setrlimit(RLIMIT_NOFILE, &none);
  const bool failed = load(server.url()).error.has_value();
  setrlimit(RLIMIT_NOFILE, &before);
  const bool goesOn = load(server.url()).status() == 200;
  std::exit(failed && goesOn ? 0 : 1);
}

// Neither the thread, nor who waits for it at the exit, is left waiting for a call that cannot come.
TEST(URLSessionDeathTest, AfterAWantOfDescriptorsTransfersGoOnAndTheProcessEnds) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "The sanitizer itself needs descriptors, to look at memory by a pipe";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitAfterAWantOfDescriptors(), testing::ExitedWithCode(0), "");
}

TEST(HTTP2Test, RequestsShareAConnectionThatSpeaksIt) {
  const support::TemporaryDirectory files;
  const std::string large(1'000'000, 'x');
  files.write("large", large);
  const backend::ThrowAwayCertificate certificate;
  const support::ScopedEnvironment trusted("SSL_CERT_FILE", certificate.caFile().string());
  const std::string port = std::to_string(LoopbackServer().port());  // free again
  // Another program's server, since the loopback back end speaks HTTP/1.1 alone; sends back what is posted.
  support::RunningProgram server(
      QX_NGHTTPD, {"--verbose", "--echo-upload", "--address=127.0.0.1", "--htdocs=" + files.path(), port,
                   files.write("key", certificate.keyPEM()), certificate.caFile()});
  ASSERT_TRUE(
      support::eventually([&] { return server.output().find("listen 127.0.0.1") != std::string::npos; }));
  const std::string url = "https://127.0.0.1:" + port;

  URLSession session({});
  EXPECT_EQ(load(session, requestTo(url + "/large")).data, Data(large));
  URLRequest post = requestTo(url + "/echo");
  post.httpMethod = "POST";
  post.httpBody = Data(large);
  post.setValueForHTTPHeaderField("token", "Authorization");
  const auto answer = load(session, post);
  EXPECT_EQ(answer.status(), 200);
  EXPECT_EQ(answer.data, Data(large));

  const std::string log = server.output();
  const auto handshake = log.find("The negotiated protocol: h2");
  ASSERT_NE(handshake, std::string::npos);
  EXPECT_EQ(log.find("The negotiated protocol", handshake + 1), std::string::npos);
  EXPECT_THAT(log, HasSubstr("(stream_id=1) :method: GET"));
  EXPECT_THAT(log, HasSubstr("(stream_id=3) :method: POST"));
  EXPECT_THAT(log, HasSubstr(" authorization: token"));

  server.kill();
  EXPECT_EQ(load(session, post).code(), URLError::Code::cannotConnect);
}

}  // namespace
}  // namespace QXPlatform
