// Certificates for the HTTPS fakes, made with the OpenSSL API when a test program first asks: a
// test CA, a server certificate for 127.0.0.1 and localhost, and a client certificate as PKCS#12.
// Files live in a private temporary folder (mode 0700) removed at exit; no key is ever committed.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

namespace nettest {

struct KeyPair {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
};

class TestPki {
public:
    TestPki();
    ~TestPki();
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    [[nodiscard]] const std::string& Folder() const { return folder_; }
    // The test CA as PEM (the file to trust through KAVRO_CA_FILE).
    [[nodiscard]] const std::string& CaFile() const { return caFile_; }
    [[nodiscard]] X509* CaCert() const { return ca_.cert; }
    // The server's certificate for IP 127.0.0.1 and DNS localhost, signed by the CA.
    [[nodiscard]] const KeyPair& Server() const { return server_; }
    // A server certificate for "localhost" alone: a request to 127.0.0.1 fails its host check.
    [[nodiscard]] const KeyPair& LocalhostOnly() const { return localhostOnly_; }
    // A certificate for 127.0.0.1 signed by a CA nobody trusts.
    [[nodiscard]] const KeyPair& Untrusted() const { return untrusted_; }
    // The client certificate as PKCS#12 with its password.
    [[nodiscard]] const std::string& ClientP12() const { return clientP12_; }
    [[nodiscard]] const std::string& ClientPassword() const { return clientPassword_; }
    // A new store holding the CA, for a server that requires the client's certificate (the caller
    // hands it to the server, which frees it).
    [[nodiscard]] X509_STORE* NewClientCaStore() const;

private:
    std::string folder_;
    std::string caFile_;
    std::string clientP12_;
    std::string clientPassword_ = "senha-do-teste";
    KeyPair ca_;
    KeyPair otherCa_;
    KeyPair server_;
    KeyPair localhostOnly_;
    KeyPair untrusted_;
    KeyPair client_;
};

// The one set of certificates of the test program.
[[nodiscard]] TestPki& Pki();

}  // namespace nettest
