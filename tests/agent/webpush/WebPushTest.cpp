#include "agent/webpush/WebPush.h"

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <regex>

#include "QXPlatform/foundation/Handle.h"
#include "QXPlatform/foundation/JSON.h"
#include "agent/webpush/Base64URL.h"
#include "agent/webpush/KeyDerivation.h"
#include "agent/webpush/P256.h"
#include "agent/webpush/RecordCipher.h"
#include "agent/webpush/VAPID.h"
#include "tests/support/Test.h"

namespace QXAgent {
namespace {

using QXPlatform::Data;
using QXPlatform::Handle;

Data bytes(std::string_view text) {
  return decodeBase64URL(text).value();
}

// The example of RFC 8291, section 5.
constexpr std::string_view kMessage = "When I grow up, I want to be a watermelon";
const SubscriptionKeys kKeys{
    bytes("q1dXpw3UpT5VOmu_cf_v6ih07Aems3njxI-JWgLcM94"),
    bytes("BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4"),
    bytes("BTBZMqHH6r4Tts7J_aSIgg")};
const std::string kBody(
    bytes("DGv6ra1nlYgDCS1FRnbzlwAAEABBBP4z9KsN6nGRTbVYI_c7VJSPQTBtkgcy27mlmlMoZIIgDll6e3vC"
          "YLocInmYWAmS6TlzAC8wEqKK6PBru3jl7A_yl95bQpu6cVPTpK4Mqgkf1CXztLVBSt2Ks3oZwbuwXPXL"
          "WyouBWLVWGNWQexSgSxsj_Qulcy4a-fN")
        .view());

std::string withByte(std::size_t place, char byte) {
  std::string body = kBody;
  body.at(place) = byte;
  return body;
}

TEST(WebPushTest, OpensThePublishedExampleAndNoDamagedOne) {
  const auto message = openMessage(kKeys, kBody);
  ASSERT_TRUE(message) << message.error().message;
  EXPECT_EQ(*message, kMessage);

  const std::pair<const char*, std::string> damaged[] = {
      {"empty", ""},
      {"header alone", kBody.substr(0, 86)},
      {"no room for a tag", kBody.substr(0, 86 + 16)},
      {"cut off", kBody.substr(0, kBody.size() - 1)},
      {"longer", kBody + '\0'},
      {"over what a push service takes", kBody + std::string(kMostSealedBytes, '\0')},
      {"other salt", withByte(0, 'x')},
      {"record size too small for any", withByte(18, '\0')},
      {"record size below the record", withByte(18, '\0').replace(19, 1, 1, '\x20')},
      {"compressed sender's key", withByte(20, 33)},
      {"sender's key is no point", withByte(30, 'x')},
      {"sender's key in another form", withByte(21, '\x06')},
      {"other text", withByte(90, 'x')},
      {"other tag", withByte(kBody.size() - 1, 'x')},
  };
  for (const auto& [what, body] : damaged) EXPECT_FALSE(openMessage(kKeys, body)) << what;
}

TEST(WebPushTest, OpensNothingWithOtherOrDamagedKeys) {
  SubscriptionKeys otherAuth = kKeys;
  otherAuth.auth = makeSubscriptionKeys().auth;
  SubscriptionKeys noPoint = kKeys;
  noPoint.publicKey = Data(std::string(65, '\x04'));
  SubscriptionKeys shortKey = kKeys;
  shortKey.privateKey = Data("short");
  for (const auto& keys : {makeSubscriptionKeys(), otherAuth, noPoint, shortKey, SubscriptionKeys()}) {
    EXPECT_FALSE(openMessage(keys, kBody));
  }
}

TEST(WebPushTest, OpensWhatAnotherImplementationSealed) {
  const char* fresh = std::getenv("QX_PEER_MESSAGES");
  std::ifstream file(fresh == nullptr ? QX_PEER_MESSAGES : fresh);
  int opened = 0;
  for (std::string line; std::getline(file, line);) {
    const auto parsed = QXPlatform::parseJSON(line);
    ASSERT_TRUE(parsed);
    const auto field = [&](std::string_view key) { return bytes(parsed->find(key)->string().value()); };
    const SubscriptionKeys keys{field("privateKey"), field("publicKey"), field("auth")};
    const auto message = openMessage(keys, field("body").view());
    const bool isWhole = parsed->find("message") != nullptr;
    ASSERT_EQ(message.ok(), isWhole) << *parsed->find("name")->string();
    if (!isWhole) continue;
    EXPECT_EQ(*message, field("message").view()) << *parsed->find("name")->string();
    ++opened;
  }
  EXPECT_EQ(opened, 5);
}

TEST(WebPushTest, SealsWhatTheReceiverOpensUpToTheLimit) {
  const SubscriptionKeys keys = makeSubscriptionKeys();
  for (const auto& message :
       {std::string(), std::string("{}"), std::string("\0\x02\0", 3), std::string(kMostMessageBytes, 'x')}) {
    const auto body = sealMessage(keys.subscription(), message);
    ASSERT_TRUE(body);
    EXPECT_LE(body->size(), kMostSealedBytes);
    const auto opened = openMessage(keys, *body);
    ASSERT_TRUE(opened) << opened.error().message;
    EXPECT_EQ(*opened, message);
  }
  EXPECT_NE(*sealMessage(keys.subscription(), "twice"), *sealMessage(keys.subscription(), "twice"));
}

// A body whose record holds `record` as it is, delimiter and padding included.
std::string sealRecord(const SubscriptionKeys& keys, std::string_view recordSize, std::string_view record) {
  const P256Key sender = makeP256Key();
  const Data senderKey = publicKeyBytes(sender);
  const std::string salt(kSaltSize, 's');
  const auto contentKeys = deriveContentKeys({sender, p256PublicKey(keys.publicKey.view()),
                                              keys.publicKey.view(), senderKey.view(), keys.auth.view()},
                                             salt);
  return salt + std::string(recordSize) + '\x41' + std::string(senderKey.view()) +
         encryptRecord(*contentKeys, record);
}

TEST(WebPushTest, TakesOneLastRecordWithItsPaddingAndNoOther) {
  using namespace std::string_view_literals;
  const SubscriptionKeys keys = makeSubscriptionKeys();
  constexpr auto kSize = "\0\0\x10\0"sv;
  const struct {
    std::string_view size;
    std::string_view record;
    bool opens;
  } table[] = {
      {kSize, "{}\x02"sv, true},         {kSize, "{}\x02\0\0"sv, true}, {"\0\0\0\x12"sv, "\x02"sv, true},
      {"\0\0\0\x11"sv, "\x02"sv, false}, {kSize, "{}\x01"sv, false},    {kSize, "{}"sv, false},
      {kSize, "\0\0"sv, false},          {kSize, "{}\x02x"sv, false},   {kSize, "{}\x02\x01\0"sv, false},
  };
  for (const auto& [size, record, opens] : table) {
    EXPECT_EQ(openMessage(keys, sealRecord(keys, size, record)).ok(), opens)
        << testing::PrintToString(record);
  }
}

TEST(WebPushTest, SealsNothingThatCannotArrive) {
  const Subscription whole = makeSubscriptionKeys().subscription();
  EXPECT_FALSE(sealMessage(whole, std::string(kMostMessageBytes + 1, 'x')));
  EXPECT_FALSE(sealMessage({Data(std::string(65, '\x04')), whole.auth}, "{}"));
  EXPECT_FALSE(sealMessage({whole.auth, whole.auth}, "{}"));
  EXPECT_FALSE(sealMessage({whole.publicKey, Data("short")}, "{}"));
}

TEST(Base64URLTest, ReadsOnlyTheURLSafeAlphabetWithoutPadding) {
  EXPECT_EQ(encodeBase64URL("\xFB\xFF\xFE!"), "-__-IQ");
  EXPECT_EQ(bytes("-__-IQ").view(), "\xFB\xFF\xFE!");
  for (const std::string_view text : {"+/+A", "IQ==", "I", "IQ\n", "-__-I"}) {
    EXPECT_FALSE(decodeBase64URL(text)) << text;
  }
}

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
