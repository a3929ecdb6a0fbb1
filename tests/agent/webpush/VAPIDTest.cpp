#include "agent/webpush/VAPID.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>

#include <regex>
#include <string>

#include "QXPlatform/foundation/Handle.h"
#include "QXPlatform/foundation/JSON.h"
#include "agent/webpush/Base64URL.h"
#include "agent/webpush/P256.h"

namespace QXAgent {
namespace {

using QXPlatform::Handle;

bool verifies(std::string_view publicKey, std::string_view text, std::string_view signature) {
  const auto octets = [](std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
  };
  const Handle<ECDSA_SIG, &ECDSA_SIG_free> numbers(ECDSA_SIG_new());
  ECDSA_SIG_set0(numbers.get(), BN_bin2bn(octets(signature), 32, nullptr),
                 BN_bin2bn(octets(signature.substr(32)), 32, nullptr));
  std::string encoded(80, '\0');
  auto* end = reinterpret_cast<unsigned char*>(encoded.data());
  const int size = i2d_ECDSA_SIG(numbers.get(), &end);
  const Handle<EVP_MD_CTX, &EVP_MD_CTX_free> context(EVP_MD_CTX_new());
  const P256Key key = p256PublicKey(publicKey);
  return EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), octets(encoded), static_cast<std::size_t>(size), octets(text),
                          text.size()) == 1;
}

TEST(VAPIDTest, SignsWhoSendsForWhomAndUntilWhen) {
  const VAPIDClaims claims{"https://push.example.net", "mailto:author@example.net",
                           std::chrono::sys_seconds(std::chrono::seconds(1453523768))};
  // Half of all keys and signatures begin with a byte whose top bit is set, one in 256 with a zero.
  for (int i = 0; i < 300; ++i) {
    const auto field = vapidAuthorization(makeVAPIDKey().view(), claims);
    ASSERT_TRUE(field);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(*field, parts, std::regex("vapid t=((.+)\\.(.+))\\.(.+), k=(.+)")));
    const auto part = [&](std::size_t index) { return decodeBase64URL(parts[index].str()).value(); };
    EXPECT_EQ(QXPlatform::parseJSON(part(2).view())->description(), R"({"alg":"ES256","typ":"JWT"})");
    EXPECT_EQ(QXPlatform::parseJSON(part(3).view())->description(),
              R"({"aud":"https://push.example.net","exp":1453523768,"sub":"mailto:author@example.net"})");
    ASSERT_EQ(part(4).size(), 64U);
    ASSERT_TRUE(verifies(part(5).view(), parts[1].str(), part(4).view()));
  }
}

TEST(VAPIDTest, TheAudienceIsTheOrigin) {
  const std::pair<std::string_view, std::string_view> table[] = {
      {"https://Push.Example.net/a/b?c", "https://push.example.net"},
      {"HTTPS://push.example.net:443/a", "https://push.example.net"},
      {"http://127.0.0.1:8080?a:1", "http://127.0.0.1:8080"},
      {"https://user:word@push.example.net", "https://push.example.net"},
      {"https://[2001:db8::1]/a", "https://[2001:db8::1]"},
      {"https://[2001:db8::1]:444#a", "https://[2001:db8::1]:444"},
  };
  for (const auto& [endpoint, audience] : table) {
    EXPECT_EQ(vapidAudience(QXPlatform::URL::parse(endpoint).value()), audience);
  }
}

TEST(VAPIDTest, KnowsThePublicKeyOfAPrivateOneAndRefusesWhatIsNone) {
  // The receiver's pair of the example in RFC 8291.
  const auto field = vapidAuthorization(
      decodeBase64URL("q1dXpw3UpT5VOmu_cf_v6ih07Aems3njxI-JWgLcM94")->view(), {"https://a", "mailto:b", {}});
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->ends_with(
      ", k=BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4"));
  for (const auto& key : {std::string(), std::string(31, '\x01'), std::string(33, '\x01'),
                          std::string(32, '\0'), std::string(32, '\xFF')}) {
    EXPECT_FALSE(vapidAuthorization(key, {"https://a", "mailto:b", {}}));
  }
}

}  // namespace
}  // namespace QXAgent
