// The test program's certificates, made in memory with the OpenSSL API.
#include "support/TestPki.h"

#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace nettest {

namespace {

EVP_PKEY* NewKey()
{
    // Each call makes a fresh P-256 EC key, so each certificate has its own key.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr) {
        throw std::runtime_error("EC key generation failed");
    }
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer goes into the context so extensions that depend on the signer take it from there;
    // for a self-signed certificate it is the certificate itself.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext == nullptr) {
        throw std::runtime_error("certificate extension failed");
    }
    // X509_add_ext keeps its own copy, which is why ext is freed right after.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate valid for a day; self-signed when `issuer` is empty.
KeyPair Make(const std::string& commonName, const KeyPair* issuer, bool isCa, const std::string& altNames, long serial)
{
    KeyPair kp;
    kp.key = NewKey();
    kp.cert = X509_new();
    // Version value 2 means an X.509 v3 certificate, which is needed for the extensions added
    // below.
    X509_set_version(kp.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(kp.cert), serial);
    // Valid from one hour before now until one day after now.
    X509_gmtime_adj(X509_getm_notBefore(kp.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(kp.cert), 86400);
    X509_set_pubkey(kp.cert, kp.key);
    X509_NAME* name = X509_get_subject_name(kp.cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Kavro Testes"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    X509* signer = issuer != nullptr ? issuer->cert : kp.cert;
    X509_set_issuer_name(kp.cert, X509_get_subject_name(signer));
    // Only CA certificates get keyCertSign and cRLSign; leaf certificates get the key usages
    // needed by a TLS server or client.
    AddExtension(kp.cert, signer, NID_basic_constraints, isCa ? "critical,CA:TRUE" : "CA:FALSE");
    AddExtension(kp.cert, signer, NID_key_usage,
                 isCa ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
    AddExtension(kp.cert, signer, NID_subject_key_identifier, "hash");
    // An empty altNames adds no subjectAltName, as for the CAs and the client.
    if (!altNames.empty()) {
        AddExtension(kp.cert, signer, NID_subject_alt_name, altNames);
    }
    if (X509_sign(kp.cert, issuer != nullptr ? issuer->key : kp.key, EVP_sha256()) == 0) {
        throw std::runtime_error("certificate signing failed");
    }
    return kp;
}

void Free(KeyPair& kp)
{
    X509_free(kp.cert);
    EVP_PKEY_free(kp.key);
    // Resetting to null pointers makes a second Free on the same pair harmless.
    kp = {};
}

}  // namespace

TestPki::TestPki()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-pki-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder readable only by its owner.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no private folder for the test certificates");
    }
    folder_ = pattern;
    // Each certificate gets its own serial, 1 to 6. Both CAs are made before the certificates they
    // sign.
    ca_ = Make("Kavro Teste CA", nullptr, true, "", 1);
    otherCa_ = Make("Outra CA", nullptr, true, "", 2);
    server_ = Make("127.0.0.1", &ca_, false, "IP:127.0.0.1,DNS:localhost", 3);
    localhostOnly_ = Make("localhost", &ca_, false, "DNS:localhost", 4);
    untrusted_ = Make("127.0.0.1", &otherCa_, false, "IP:127.0.0.1,DNS:localhost", 5);
    client_ = Make("cliente-nfe", &ca_, false, "", 6);

    caFile_ = folder_ + "/ca.pem";
    if (FILE* f = std::fopen(caFile_.c_str(), "w")) {
        PEM_write_X509(f, ca_.cert);
        std::fclose(f);
    }
    clientP12_ = folder_ + "/cliente.p12";
    PKCS12* p12 =
        PKCS12_create(clientPassword_.c_str(), "cliente-nfe", client_.key, client_.cert, nullptr, 0, 0, 0, 0, 0);
    if (p12 == nullptr) {
        throw std::runtime_error("PKCS#12 creation failed");
    }
    if (FILE* f = std::fopen(clientP12_.c_str(), "wb")) {
        i2d_PKCS12_fp(f, p12);
        std::fclose(f);
    }
    PKCS12_free(p12);
}

TestPki::~TestPki()
{
    for (KeyPair* kp : {&ca_, &otherCa_, &server_, &localhostOnly_, &untrusted_, &client_}) {
        // Frees the six pairs in the same list the constructor filled.
        Free(*kp);
    }
    std::error_code ignored;
    // Folder removal errors are swallowed so the destructor cannot throw.
    std::filesystem::remove_all(folder_, ignored);
}

X509_STORE* TestPki::NewClientCaStore() const
{
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, ca_.cert);
    return store;
}

TestPki& Pki()
{
    // Made on first use and destroyed at program exit, which removes its folder.
    static TestPki pki;
    return pki;
}

}  // namespace nettest
