/*
 * Makes an EC key and a self-signed certificate in the constructor, and issueServer then signs
 * server certificates with that stored pair. Both kinds are built by newCertificate, which differs
 * only in the extensions and in whose name and key sign. A failed key, extension, signature or
 * file write throws std::runtime_error through check, so a test stops at the cause.
 */
#pragma once

// A throwaway certificate authority made at run time, and the server
// certificates it signs, as PEM files for a TLS server under test. Nothing
// is kept beyond the test's folder.

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace vantorel::test {

class TestCertificateAuthority {
public:
    // A self-signed authority named `commonName`.
    explicit TestCertificateAuthority(const QByteArray& commonName)
        : m_key(newKey())
        , m_cert(newCertificate(commonName, m_key.get(), nullptr, nullptr, true, nullptr))
    {
    }

    QByteArray certificatePem() const { return pemOf(m_cert.get()); }

    // A server certificate for 127.0.0.1 and localhost, signed by this
    // authority; its certificate and key written to the two files.
    void issueServer(const QString& certPath, const QString& keyPath) const
    {
        // Each call makes its own key, so the authority's private key stays in memory and only the
        // server's key reaches a file.
        const KeyPtr key = newKey();
        const CertPtr cert = newCertificate("127.0.0.1", key.get(), m_cert.get(), m_key.get(), false,
            "IP:127.0.0.1,DNS:localhost");
        write(certPath, pemOf(cert.get()));
        write(keyPath, keyPemOf(key.get()));
    }

private:
    // With these deleters, OpenSSL objects are also released when check throws halfway through.
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertFree {
        void operator()(X509* cert) const { X509_free(cert); }
    };
    struct BioFree {
        void operator()(BIO* bio) const { BIO_free(bio); }
    };
    using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
    using CertPtr = std::unique_ptr<X509, CertFree>;

    static void check(bool ok, const char* what)
    {
        if (!ok)
            throw std::runtime_error(what);
    }

    static KeyPtr newKey()
    {
        KeyPtr key(EVP_EC_gen("P-256"));
        check(key != nullptr, "EC key");
        return key;
    }

    static void addExtension(X509* cert, X509* issuer, int nid, const char* value)
    {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // Without an issuer the certificate stands as its own issuer, which the key identifier
        // extensions need for their lookups.
        X509V3_set_ctx(&context, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        check(extension != nullptr, "extension");
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }

    // Signed by `issuerKey` under `issuer`'s name; self-signed without an issuer.
    static CertPtr newCertificate(const QByteArray& commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
        bool authority, const char* altNames)
    {
        CertPtr cert(X509_new());
        check(cert != nullptr, "certificate");
        // The field counts from zero: 2 means X.509 version 3, the one that may carry extensions.
        X509_set_version(cert.get(), 2);
        // Shared by every authority in the process, so no two certificates made here get the same
        // serial number.
        static long serial = 1;
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
        // Valid from an hour ago until a day from now, so a slightly slow clock on the checking
        // side does no harm.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
        X509_set_pubkey(cert.get(), key);
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
            reinterpret_cast<const unsigned char*>(commonName.constData()), int(commonName.size()), -1, 0);
        X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
        if (authority) {
            addExtension(cert.get(), issuer, NID_basic_constraints, "critical,CA:TRUE");
            addExtension(cert.get(), issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
        } else {
            addExtension(cert.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
            addExtension(cert.get(), issuer, NID_key_usage, "critical,digitalSignature");
            addExtension(cert.get(), issuer, NID_ext_key_usage, "serverAuth");
            addExtension(cert.get(), issuer, NID_subject_alt_name, altNames);
        }
        // The hash is taken from the public key, which must be set by now. An issued certificate
        // copies its authority key identifier from this extension of the issuer, so the authority
        // needs it too.
        addExtension(cert.get(), issuer, NID_subject_key_identifier, "hash");
        if (issuer)
            addExtension(cert.get(), issuer, NID_authority_key_identifier, "keyid:always");
        // Signing comes last because the signature covers everything set above. X509_sign returns
        // the signature's size, or zero on failure.
        check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
        return cert;
    }

    template <class Write> static QByteArray pem(Write&& write)
    {
        std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
        check(bio && write(bio.get()) == 1, "PEM");
        char* data = nullptr;
        // The pointer leads into the BIO's own memory; the QByteArray copies the bytes before the
        // BIO is freed.
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, qsizetype(size));
    }
    static QByteArray pemOf(X509* cert)
    {
        return pem([cert](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
    }
    static QByteArray keyPemOf(EVP_PKEY* key)
    {
        return pem([key](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A short write counts as a failure too.
        check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "writing a PEM file");
    }

    // Declared before m_cert because members are built in this order and the certificate is signed
    // with this key.
    KeyPtr m_key;
    CertPtr m_cert;
};

} // namespace vantorel::test
