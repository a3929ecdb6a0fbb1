#include "QXPlatform/network/URLRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "QXPlatform/network/URLResponse.h"

namespace QXPlatform {
namespace {

using testing::ElementsAre;
using testing::Pair;

URLRequest requestTo(const char* url) {
  return URLRequest(URL::parse(url).value());
}

TEST(URLRequestTest, SettingAHeaderReplacesIt) {
  URLRequest request = requestTo("https://host/");
  request.setValueForHTTPHeaderField("1", "X-One");
  request.setValueForHTTPHeaderField("2", "X-Two");
  request.setValueForHTTPHeaderField("3", "x-one");
  EXPECT_THAT(request.headers(), ElementsAre(Pair("X-One", "3"), Pair("X-Two", "2")));
}

TEST(URLRequestTest, AHeaderCannotBeginAnother) {
  URLRequest request = requestTo("https://host/");
  request.setValueForHTTPHeaderField(" token\r\nX-Evil: 1\r\n", "Authorization");
  request.setValueForHTTPHeaderField("1", "X-Evil: 1\r\nX");
  request.setValueForHTTPHeaderField("1", "");
  EXPECT_THAT(request.headers(), ElementsAre(Pair("Authorization", "token  X-Evil: 1")));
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

}  // namespace
}  // namespace QXPlatform
