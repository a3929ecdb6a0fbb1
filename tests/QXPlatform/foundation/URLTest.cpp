#include "QXPlatform/foundation/URL.h"
#include "tests/support/Test.h"

namespace QXPlatform {
namespace {

using namespace std::string_literals;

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
