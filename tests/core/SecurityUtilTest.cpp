/*
 * Checks text encryption against fixed answers, the encoding helpers beneath it, and where its
 * settings come from. The settings are state shared by the whole process: Configure replaces them,
 * ResetForTests drops them, and the first Encrypt without any looks them up in the environment and
 * then in the config asset. For that reason the fixtures reset them on the way out, and a test
 * that needs the unconfigured state resets first.
 */
#include "core/utils/SecurityUtil.h"
#include "core/utils/TextEncoding.h"

#include "AssetsCoreFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvane::Core;

namespace {
// Test-only settings; the shipped ones live in the game's configuration.
SecuritySettings TestSettings() {
  // Both values have to match the pass phrase and hexsalt of the OpenSSL recipe below; a change to
  // either makes the expected ciphers wrong, including those in the settings tests.
  return SecuritySettings{"TestPassPhrase16",
                          {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d}};
}

// Configures before each test and resets after it, so no settings leak into tests that expect to
// find none.
class SecurityUtilTest : public ::testing::Test {
 protected:
  SecurityUtilTest() { SecurityUtil::Configure(TestSettings()); }
  ~SecurityUtilTest() override { SecurityUtil::ResetForTests(); }
};
}  // namespace

// The expected texts were made independently with the OpenSSL command line:
//   D=$(openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:TestPassPhrase16
//         -kdfopt hexsalt:0102030405060708090a0b0c0d -kdfopt iter:1000 PBKDF2 | tr -d ':\n')
//   K=${D:0:64}; IV=${D:64:32}     (the first 32 derived bytes are the key, the next 16 the vector)
//   printf '%s' "$TEXT" | iconv -f UTF-8 -t UTF-16LE | openssl enc -aes-256-cbc -K $K -iv $IV | base64 -w0
//     | sed -e 's/+/%2B/g' -e 's|/|%2F|g' -e 's/=/%3D/g'
// (each command on one line; the pipes continue the one before).
// and the digest with: printf '%s' 'player-42secret' | openssl md5
TEST_F(SecurityUtilTest, KnownAnswers) {
  struct Case {
    const char* clear;
    const char* cipher;
  };
  // Nine ASCII characters become 18 bytes of UTF-16, padded to two 16-byte blocks, hence 44 Base64
  // characters with one "=". The second text adds characters outside ASCII and an emoji that needs
  // a surrogate pair. The empty text still yields one full block of padding, 24 characters ending
  // in "==".
  const std::vector<Case> cases = {
      {"player-42", "uRp97usgLldZFeB%2F9935ks3gxzL3RcjjQU%2FINFDHBBg%3D"},
      {"Grüße, 世界 😀", "XEAA%2Fi7sffOBId3kGCvclK1H%2Byeg9gq5IwBBdpln9BE%3D"},
      {"", "hSP%2FTLz11jT8Kt3Ni4OO%2BQ%3D%3D"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecurityUtil::Encrypt(c.clear), c.cipher) << c.clear;
    EXPECT_EQ(SecurityUtil::Decrypt(c.cipher), c.clear) << c.clear;
  }
  EXPECT_EQ(SecurityUtil::EncryptMD5("player-42", "secret"), "1671a64403a4a6cf8ef1c8ed0b69a46f");
}

TEST_F(SecurityUtilTest, DecryptRepairsPlusSignsDecodedOnceTooOften) {
  // "XEAA/i7sffOBId3kGCvclK1H+yeg9gq5IwBBdpln9BE=" passed through one URL decoding too many: its "+" became " ".
  EXPECT_EQ(SecurityUtil::Decrypt("XEAA/i7sffOBId3kGCvclK1H yeg9gq5IwBBdpln9BE="), "Grüße, 世界 😀");
  // A mixed form: the slash and the equals sign are still escaped but the plus is bare, which URL
  // decoding reads as a space. It has to decrypt all the same.
  EXPECT_EQ(SecurityUtil::Decrypt("XEAA%2Fi7sffOBId3kGCvclK1H+yeg9gq5IwBBdpln9BE%3D"), "Grüße, 世界 😀");
}

TEST_F(SecurityUtilTest, BadInputFailsLoudly) {
  // Text that is not Base64 raises invalid_argument, while well-formed text that fails to decrypt
  // raises runtime_error, so a caller can tell the two apart.
  EXPECT_THROW(SecurityUtil::Decrypt("not base64!"), std::invalid_argument);
  // Three characters do not fill a Base64 group of four.
  EXPECT_THROW(SecurityUtil::Decrypt("abc"), std::invalid_argument);
  // Valid Base64 of one block that does not decrypt to valid padding.
  EXPECT_THROW(SecurityUtil::Decrypt("AAAAAAAAAAAAAAAAAAAAAA%3D%3D"), std::runtime_error);

  // Encrypted under the fixture's settings before Configure replaces them. The salt stays the
  // same, so the phrase alone makes the key differ.
  const std::string cipher = SecurityUtil::Encrypt("player-42");
  SecurityUtil::Configure(SecuritySettings{"OtherPassPhrase!", TestSettings().salt});
  EXPECT_THROW(SecurityUtil::Decrypt(cipher), std::runtime_error) << "a wrong key is refused, not misread";
}

TEST(SecurityUtilSettingsTest, UseWithoutSettingsIsRefused) {
  // This suite has no fixture, so it clears the shared settings itself.
  SecurityUtil::ResetForTests();
  EXPECT_FALSE(SecurityUtil::IsConfigured());
  EXPECT_THROW(SecurityUtil::Encrypt("x"), std::logic_error);
  // Each call leaves one part empty and the other filled, so both checks are exercised separately.
  EXPECT_THROW(SecurityUtil::Configure(SecuritySettings{"", {1}}), std::invalid_argument);
  EXPECT_THROW(SecurityUtil::Configure(SecuritySettings{"phrase", {}}), std::invalid_argument);
}

TEST(TextEncodingTest, Base64RoundTripsEveryPaddingLength) {
  // The explicit length keeps the leading zero byte, at which a plain C string would end. The
  // space after \x80 also matters: without it the letters abc would be read as further hex digits.
  // Lengths 0 to 8 cover all three remainders modulo 3, and so each padding form.
  const std::string bytes("\x00\xff\x10\x80 abc", 8);
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    const std::string part = bytes.substr(0, length);
    EXPECT_EQ(TextEncoding::FromBase64(TextEncoding::ToBase64(part)), part) << length;
  }
  EXPECT_EQ(TextEncoding::ToBase64("Ma"), "TWE=");
  // Line breaks inside the text are skipped, but padding followed by more data is refused, as the
  // next two cases show.
  EXPECT_EQ(TextEncoding::FromBase64("TW\r\nE="), "Ma");
  EXPECT_THROW(TextEncoding::FromBase64("T=E="), std::invalid_argument);
  EXPECT_THROW(TextEncoding::FromBase64("TWE=TWE="), std::invalid_argument);
}

TEST(TextEncodingTest, MalformedTextReadsAsReplacementCharacters) {
  // The literal is split because the a would otherwise be taken as a hex digit of the escape. One
  // bad byte becomes one U+FFFD (EF BF BD) and the a after it survives.
  EXPECT_EQ(TextEncoding::Utf16LEToUtf8(TextEncoding::Utf8ToUtf16LE("\xff"
                                                                    "a")),
            "\xEF\xBF\xBD"
            "a");
  // In little-endian order the two bytes form the unit D800, a high surrogate with nothing after
  // it.
  EXPECT_EQ(TextEncoding::Utf16LEToUtf8(std::string("\x00\xD8", 2)), "\xEF\xBF\xBD") << "unpaired surrogate";
  EXPECT_EQ(TextEncoding::Utf16LEToUtf8(std::string("a\x00z", 3)), "a\xEF\xBF\xBD") << "odd last byte";
  // An escaped plus stays a plus and a bare one becomes a space, while the invalid %zz and the
  // cut-off %4 pass through unchanged.
  EXPECT_EQ(TextEncoding::UrlDecode("a%2Bb+c%zz%4"), "a+b c%zz%4");
}

namespace {
// Starts unconfigured so that the first use has to load the settings. The environment variables
// belong to the process, so they are removed afterwards or they would override the asset in later
// tests.
class SecuritySettingsTest : public core_tests::AssetsCoreFixture {
 protected:
  SecuritySettingsTest() { SecurityUtil::ResetForTests(); }
  ~SecuritySettingsTest() override {
    SecurityUtil::ResetForTests();
    unsetenv("LEAPRUN_LINK_PASSPHRASE");
    unsetenv("LEAPRUN_LINK_SALT");
  }
};
}  // namespace

TEST_F(SecuritySettingsTest, FirstUseConfiguresFromTheConfigAsset) {
  Write("Configs/SecurityConfig.json",
        R"({"$type": "SecurityConfig", "passPhrase": "TestPassPhrase16", "salt": "0102030405060708090a0b0c0d"})");
  // Nothing called Configure, so Encrypt loads the asset itself. The phrase and salt equal the
  // test settings, which gives the known answer again.
  EXPECT_EQ(SecurityUtil::Encrypt("player-42"), "uRp97usgLldZFeB%2F9935ks3gxzL3RcjjQU%2FINFDHBBg%3D");
  for (const auto& entry : Logs().Entries()) {
    EXPECT_EQ(entry.message.find("TestPassPhrase16"), std::string::npos) << "a secret was logged";
    // Searches for the start of the salt, so a shortened printout is caught too.
    EXPECT_EQ(entry.message.find("0102030405"), std::string::npos) << "a secret was logged";
  }
}

TEST_F(SecuritySettingsTest, EnvironmentTakesPrecedence) {
  Write("Configs/SecurityConfig.json",
        R"({"$type": "SecurityConfig", "passPhrase": "SomethingElse123", "salt": "ffffffffffffffffffffffffff"})");
  // The asset holds other values, so the known answer appears only if both parts come from the
  // environment. The salt is in upper-case hex here, which has to read the same as lower case.
  setenv("LEAPRUN_LINK_PASSPHRASE", "TestPassPhrase16", 1);
  setenv("LEAPRUN_LINK_SALT", "0102030405060708090A0B0C0D", 1);
  EXPECT_EQ(SecurityUtil::Encrypt("player-42"), "uRp97usgLldZFeB%2F9935ks3gxzL3RcjjQU%2FINFDHBBg%3D");
}

TEST_F(SecuritySettingsTest, MissingOrMalformedSettingsAreRefused) {
  EXPECT_THROW(SecurityUtil::Encrypt("x"), std::logic_error) << "no asset, no environment";
  Write("Configs/SecurityConfig.json",
        R"({"$type": "SecurityConfig", "passPhrase": "TestPassPhrase16", "salt": "01020x"})");
  // The first use has already looked for settings and found none. Resetting the resources and
  // setting the root again makes the second use start afresh with the file written since.
  engine::Resources::ResetForTests();
  engine::Resources::SetRoot(root);
  try {
    SecurityUtil::Encrypt("x");
    ADD_FAILURE() << "a malformed salt was accepted";
  } catch (const std::invalid_argument& error) {
    // The error may say what is wrong with the salt but must not quote it.
    EXPECT_EQ(std::string(error.what()).find("01020x"), std::string::npos) << "the message holds the value";
  }
}

TEST_F(SecuritySettingsTest, ShippedConfigurationIsComplete) {
  // Points at the source tree's own assets instead of the fixture's files. The checks cover sizes
  // and a round trip, so a failure does not print the values.
  engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
  const std::optional<SecuritySettings> shipped = SecuritySettings::Load();
  ASSERT_TRUE(shipped.has_value());
  EXPECT_EQ(shipped->passPhrase.size(), 16u);
  EXPECT_EQ(shipped->salt.size(), 13u);
  const std::string cipher = SecurityUtil::Encrypt("player-42");
  EXPECT_EQ(SecurityUtil::Decrypt(cipher), "player-42");
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0u);
}
