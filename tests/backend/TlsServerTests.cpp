/*
 * Proves that the HTTP server can serve HTTPS from PEM files and fails to start when its key
 * cannot be read. A helper writes a short-lived certificate and key into the test folder, and the
 * test logs in through a client that verifies the certificate. The files have to exist before the
 * first server starts and are removed after the second one has failed.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <string>

#include "BackendFixture.h"
#include "backend/http/HttpServer.h"

namespace backend_testing {
namespace {

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files.
bool WriteSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* certificate = X509_new();
  bool ok = key != nullptr && certificate != nullptr;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    // Valid from now for 3600 seconds, long enough for one test run.
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    // The certificate has no subject alternative name, so the common name is what the client can
    // match with the host it dials. The first -1 lets OpenSSL measure the string.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equal to subject makes it self-signed. The signature covers these fields, so signing
    // comes last.
    X509_set_issuer_name(certificate, name);
    ok = X509_sign(certificate, key, EVP_sha256()) > 0;
  }
  if (ok) {
    FILE* out = std::fopen(certificateFile.c_str(), "wb");
    ok = out && PEM_write_X509(out, certificate);
    if (out) std::fclose(out);
  }
  if (ok) {
    FILE* out = std::fopen(keyFile.c_str(), "wb");
    // The null cipher leaves the key unencrypted, so no passphrase is needed to load it.
    ok = out && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (out) std::fclose(out);
  }
  // Both free functions accept null, so this also serves the path where creation failed.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return ok;
}

class TlsServerTests : public BackendFixture {};

TEST_P(TlsServerTests, ServesHttpsWithTheGivenCertificateAndRefusesUnreadableFiles) {
  const std::string folder = testing::TempDir();
  const std::string certificate = folder + "/leaprun-test-cert.pem";
  const std::string key = folder + "/leaprun-test-key.pem";
  ASSERT_TRUE(WriteSelfSignedCertificate(certificate, key));

  backend::HttpServerSettings settings;
  settings.certificateFile = certificate;
  settings.privateKeyFile = key;
  backend::HttpServer server(*service, settings);
  const int port = server.Start();
  EXPECT_EQ(server.BaseUrl(), "https://127.0.0.1:" + std::to_string(port));

  httplib::SSLClient client("127.0.0.1", port);
  // A self-signed certificate is its own authority; without this the verification turned on below
  // would refuse it.
  client.set_ca_cert_path(certificate.c_str());
  client.enable_server_certificate_verification(true);
  const auto login =
      client.Post("/Client/LoginWithCustomID", R"({"CustomId":"device-1","CreateAccount":true})", "application/json");
  ASSERT_TRUE(login) << httplib::to_string(login.error());
  EXPECT_EQ(login->status, 200);
  server.Stop();

  // Only the key's path changes; the certificate is still readable, so the key is what makes the
  // start fail.
  settings.privateKeyFile = folder + "/no-such-key.pem";
  backend::HttpServer broken(*service, settings);
  EXPECT_THROW(broken.Start(), std::runtime_error);
  std::remove(certificate.c_str());
  std::remove(key.c_str());
}

INSTANTIATE_TEST_SUITE_P(Engines, TlsServerTests, testing::Values(Engine::Sqlite), EngineName);

}  // namespace
}  // namespace backend_testing
