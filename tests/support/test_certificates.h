// Certificates made at test time: a certificate authority of its own and the server certificates
// it signs, so TLS tests need no files from the system and no network.
#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace test_support {

// A private key and its certificate, both PEM text.
struct Credential {
    std::string certificatePem;
    std::string keyPem;
};

class TestAuthority {
  public:
    explicit TestAuthority(const std::string& commonName);

    // The authority's own certificate: what a client must trust.
    std::string certificatePem() const;
    // A server certificate for `subjectAltNames` in OpenSSL's notation ("IP:127.0.0.1,DNS:localhost"),
    // valid from an hour ago for a day.
    Credential issueServerCredential(const std::string& subjectAltNames) const;

  private:
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertificateFree {
        void operator()(X509* certificate) const { X509_free(certificate); }
    };
    std::unique_ptr<EVP_PKEY, KeyFree> key_;
    std::unique_ptr<X509, CertificateFree> certificate_;
};

}  // namespace test_support
