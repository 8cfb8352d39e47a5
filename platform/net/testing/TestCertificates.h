#pragma once
// Certificates made with openssl for the tests, once per test program, in a folder of its
// own: an authority, a server certificate it signed for 127.0.0.1, one it signed for another
// host name, and a self-signed one.

#include <QString>

namespace net_testing {

struct TestCertificates {
  QString caFile;
  QString serverCert, serverKey;        // 127.0.0.1, signed by the authority
  QString otherHostCert, otherHostKey;  // otro.example, signed by the authority
  QString selfSignedCert, selfSignedKey;
  bool ok = false;
  QString error;
};

const TestCertificates& Certificates();

}  // namespace net_testing
