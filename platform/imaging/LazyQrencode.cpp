// libqrencode, opened when the first QR image is made.
#include <qrencode.h>

#include "platform/vb/LazyLibrary.h"

namespace {
vb::LazyLibrary lazyQr("libqrencode.so.4");
}  // namespace

ORV_LAZY_FUNCTION(lazyQr, QRcode*, QRcode_encodeString8bit,
                  (const char* string, int version, QRecLevel level), (string, version, level),
                  nullptr)
ORV_LAZY_PROCEDURE(lazyQr, QRcode_free, (QRcode * qrcode), (qrcode))
