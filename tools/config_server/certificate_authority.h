// Certificates made on the spot: a certificate authority of its own and the server certificates it
// signs, so the loopback servers of tests and development need no files from the system and no
// network. Setting-up failures throw std::runtime_error (these are tools, not the game).
#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace loopback_https {

// A private key and its certificate, both PEM text.
struct Credential {
    std::string certificatePem;
    std::string keyPem;
};

class CertificateAuthority {
  public:
    explicit CertificateAuthority(const std::string& commonName);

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

}  // namespace loopback_https
