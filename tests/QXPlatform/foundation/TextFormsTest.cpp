#include "QXPlatform/foundation/Base64.h"

#include <sys/resource.h>

#include <cstdlib>
#include <new>

#include "QXPlatform/foundation/Date.h"
#include "QXPlatform/foundation/URL.h"
#include "QXPlatform/foundation/UUID.h"
#include "tests/support/Test.h"

namespace QXPlatform {
namespace {

using namespace std::string_literals;

TEST(Base64Test, EncodesAndDecodesEveryLengthOfTail) {
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"\xFB\xFF\xFE", "+//+"},
      {{"\0\0", 2}, "AAA="},
  };
  for (const auto& [bytes, text] : pairs) {
    EXPECT_EQ(encodeBase64(bytes), text);
    const auto decoded = decodeBase64(text);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(decoded->view(), bytes);
  }
}

TEST(Base64Test, EveryByteSurvives) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(decodeBase64(encodeBase64(all))->view(), all);
}

TEST(Base64Test, IgnoresTheUnusedBitsOfTheLastCharacter) {
  EXPECT_EQ(decodeBase64("Zn==")->view(), "f");
  EXPECT_EQ(decodeBase64("Zm9=")->view(), "fo");
}

TEST(Base64Test, RefusesForeignCharactersAndWrongPadding) {
  for (const std::string_view text :
       {"Z", "Zg", "Zg=", "Zm9", "=", "==", "====", "Z===", "Zg==Zg==", "Zm=v", "Zm8=\n", "Zm9v\n",
        "Zm9v Zm9", " Zm9", "Zm9-", "Zm9_", "Zm9\xC3", "Zg==="}) {
    EXPECT_EQ(decodeBase64(text), std::nullopt) << text;
  }
  EXPECT_EQ(decodeBase64({"Zm\0v", 4}), std::nullopt);
}

TEST(DateTest, FormatsDownToTheMillisecondAtOrBeforeTheInstant) {
  const std::pair<double, std::string_view> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1714554187.25, "2024-05-01T09:03:07.250Z"},
      {1714554187.2509, "2024-05-01T09:03:07.250Z"},
      {1714554187.9999, "2024-05-01T09:03:07.999Z"},
      {-0.0001, "1969-12-31T23:59:59.999Z"},
      {951782400, "2000-02-29T00:00:00.000Z"},
      {-62135596800, "0001-01-01T00:00:00.000Z"},
      {253402300799.999, "9999-12-31T23:59:59.999Z"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatUTCMilliseconds({seconds}), text);
}

// Most decimal fractions fall a little short as doubles; none may lose a millisecond by that, whatever the
// size of the number they stand in.
TEST(DateTest, NoMillisecondIsLostToRounding) {
  for (const long start : {1L, 1073741824L, 1714554187L, 2147483648L, 4294967296L, 200000000000L}) {
    for (int millisecond = 0; millisecond < 1000; ++millisecond) {
      const double seconds = static_cast<double>(start * 1000 + millisecond) / 1000;
      ASSERT_EQ(formatUTCMilliseconds({seconds})->substr(20, 3), std::to_string(1000 + millisecond).substr(1))
          << start;
    }
  }
}

TEST(DateTest, HasNoTextOutsideTheYears1To9999) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (const double seconds : {std::numeric_limits<double>::quiet_NaN(), infinity, -infinity, 1e300, -1e18,
                               253402300800.0, -62135596800.001}) {
    EXPECT_EQ(formatUTCMilliseconds({seconds}), std::nullopt) << seconds;
  }
}

TEST(UUIDTest, IsARandomUUIDInUpperCase) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string uuid = makeUUIDString();
    ASSERT_THAT(uuid,
                testing::MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
    EXPECT_TRUE(seen.insert(uuid).second);
  }
}

TEST(URLTest, TakesAReferenceApart) {
  struct Case {
    std::string_view text;
    std::string scheme;
    std::string host;
    std::string path;
    std::string lastPathComponent;
  };
  const Case cases[] = {
      {"HTTPS://Media.Example.COM/a/b.png?x=/y#/z", "https", "media.example.com", "/a/b.png", "b.png"},
      {"http://user:pa%40ss@host:8080/p/", "http", "host", "/p/", "p"},
      {"http://user@[2001:DB8::1]:80", "http", "2001:db8::1", "", ""},
      {"http://1.2.3.4.evil.com/", "http", "1.2.3.4.evil.com", "/", ""},
      {"http://good.com:80@evil.com/x", "http", "evil.com", "/x", "x"},
      {"http://h?a/b", "http", "h", "", ""},
      {"file:///tmp/a%20b", "file", "", "/tmp/a%20b", "a b"},
      {"a/b%2Fc", "", "", "a/b%2Fc", "b/c"},
      {"/x/%00", "", "", "/x/%00", "\0"s},
      {"//host/%C3%A9%2e", "", "host", "/%C3%A9%2e", "\u00E9."},
      {"mailto:a@b.c", "mailto", "", "a@b.c", "a@b.c"},
      {"#top", "", "", "", ""},
      {"http://h/a///", "http", "h", "/a///", "a"},
  };
  for (const Case& expected : cases) {
    const auto url = URL::parse(expected.text);
    ASSERT_TRUE(url) << expected.text;
    EXPECT_EQ(url->absoluteString(), expected.text);
    EXPECT_EQ(url->scheme(), expected.scheme) << expected.text;
    EXPECT_EQ(url->host(), expected.host) << expected.text;
    EXPECT_EQ(url->path(), expected.path) << expected.text;
    EXPECT_EQ(url->lastPathComponent(), expected.lastPathComponent) << expected.text;
  }
}

TEST(URLTest, RefusesWhatIsNoReference) {
  for (const std::string_view text :
       {"", " ", "http://h/a b", "http://h/\u00E9", "http://h/%", "http://h/%2", "http://h/%zz",
        "http://[::1", "http://[1:2]/", "http://h:port/", "http://h/\\", "http://h/<x>", "http://h/|",
        "http://h/\n", "1:2", "http://a@b@c/", "://x", "http://h/#a#b", "http://h/[x]"}) {
    EXPECT_FALSE(URL::parse(text)) << text;
  }
  EXPECT_FALSE(URL::parse("http://h/\0"s));
}

#ifndef QX_SANITIZED
[[noreturn]] void exitAfterAWantOfMemory() {
  const rlimit none{1, 1};
  setrlimit(RLIMIT_AS, &none);
  void* volatile taken = nullptr;
  for (std::size_t size = 1 << 20; size > 0; size /= 2) {
    do {
      taken = std::malloc(size);
    } while (taken != nullptr);
  }
  try {
    std::_Exit(URL::parse("file:///") ? 1 : 2);
  } catch (const std::bad_alloc&) {
    std::_Exit(0);
  }
}

// As if it were no reference, whoever knows that it is one would go on with nothing.
TEST(URLDeathTest, WantOfMemoryIsNoRefusal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitAfterAWantOfMemory(), testing::ExitedWithCode(0), "");
}
#endif

TEST(URLTest, FilePathsSurvive) {
  for (const std::string_view path :
       {"/", "/tmp/x", "/tmp/a b/\u00E9%41?#[]\"\\.png", "/a:b@c;d", "/\x01\xFF"}) {
    const URL url = URL::file(path);
    EXPECT_TRUE(url.isFileURL());
    EXPECT_EQ(url.host(), "");
    EXPECT_EQ(url.filePath(), path);
    EXPECT_TRUE(URL::parse(url.absoluteString())) << url.absoluteString();
  }
  EXPECT_EQ(URL::file("/a b").absoluteString(), "file:///a%20b");
  EXPECT_EQ(URL::parse("file://localhost/a%20b")->filePath(), "/a b");
}

TEST(URLTest, AppendsWithOneSlash) {
  struct Case {
    std::string_view base;
    std::string_view component;
    std::string_view joined;
  };
  const Case cases[] = {
      {"https://h", "v1/events", "https://h/v1/events"},
      {"https://h/", "/v1/", "https://h/v1/"},
      {"https://h/a//", "//b", "https://h/a/b"},
      {"https://h/a?q=1/2#f", "b", "https://h/a/b?q=1/2#f"},
      {"https://h?q", "b", "https://h/b?q"},
      {"https://h/a", "x y?z%", "https://h/a/x%20y%3Fz%25"},
      {"https://h/a", "", "https://h/a/"},
      {"a", "b:c", "a/b:c"},
  };
  for (const auto& [base, component, joined] : cases) {
    EXPECT_EQ(URL::parse(base)->appendingPathComponent(component).absoluteString(), joined);
  }
}

}  // namespace
}  // namespace QXPlatform
