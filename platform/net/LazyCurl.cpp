// libcurl, opened when the first mail, FTP transfer or web request starts.
#include <cstdarg>

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "platform/net/Transfer.h"
#include "platform/vb/LazyLibrary.h"

namespace {
// The definitions below look their functions up in this one object, and CurlLibraryError passes
// its error on to other files.
vb::LazyLibrary lazyCurl("libcurl.so.4");
}  // namespace

namespace net {
QString CurlLibraryError() { return lazyCurl.error(); }
}  // namespace net

// These definitions carry libcurl's own names and signatures, so callers use the normal API. The
// last argument of a FUNCTION line is a failure value of its return type: nullptr for a handle,
// part or list, CURLE_FAILED_INIT for a code. Callers thus meet a missing library as an ordinary
// libcurl failure.
ORV_LAZY_PROCEDURE(lazyCurl, curl_easy_cleanup, (CURL * curl), (curl))
ORV_LAZY_FUNCTION(lazyCurl, CURL*, curl_easy_init, (void), (), nullptr)
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_easy_perform, (CURL * curl), (curl), CURLE_FAILED_INIT)
ORV_LAZY_PROCEDURE(lazyCurl, curl_easy_reset, (CURL * curl), (curl))
ORV_LAZY_FUNCTION(lazyCurl, const char*, curl_easy_strerror, (CURLcode code), (code),
                  lazyCurl.errorText())
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
ORV_LAZY_FUNCTION(lazyCurl, curl_mimepart*, curl_mime_addpart, (curl_mime * mime), (mime), nullptr)
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_mime_data,
                  (curl_mimepart * part, const char* data, size_t datasize), (part, data, datasize),
                  CURLE_FAILED_INIT)
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_mime_encoder,
                  (curl_mimepart * part, const char* encoding), (part, encoding), CURLE_FAILED_INIT)
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_mime_filename,
                  (curl_mimepart * part, const char* filename), (part, filename), CURLE_FAILED_INIT)
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_mime_filedata,
                  (curl_mimepart * part, const char* filename), (part, filename), CURLE_FAILED_INIT)
ORV_LAZY_PROCEDURE(lazyCurl, curl_mime_free, (curl_mime * mime), (mime))
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_mime_headers,
                  (curl_mimepart * part, struct curl_slist* headers, int take_ownership),
                  (part, headers, take_ownership), CURLE_FAILED_INIT)
ORV_LAZY_FUNCTION(lazyCurl, curl_mime*, curl_mime_init, (CURL * easy), (easy), nullptr)
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_mime_subparts,
                  (curl_mimepart * part, curl_mime* subparts), (part, subparts), CURLE_FAILED_INIT)
ORV_LAZY_FUNCTION(lazyCurl, CURLcode, curl_mime_type, (curl_mimepart * part, const char* mimetype),
                  (part, mimetype), CURLE_FAILED_INIT)
ORV_LAZY_FUNCTION(lazyCurl, struct curl_slist*, curl_slist_append,
                  (struct curl_slist * list, const char* data), (list, data), nullptr)
ORV_LAZY_PROCEDURE(lazyCurl, curl_slist_free_all, (struct curl_slist * list), (list))
ORV_LAZY_FUNCTION(lazyCurl, curl_version_info_data*, curl_version_info, (CURLversion age), (age),
                  nullptr)

// The value after the option has the type the option's number tells.
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  // Looked up on the first call and kept for later ones, a null result included.
  static const auto f = lazyCurl.function<decltype(&curl_easy_setopt)>("curl_easy_setopt");
  if (!f) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode r;
  // Variable arguments cannot be handed on as they are, so the value is read with its real type
  // and passed again. Option numbers are grouped by type in steps of 10000, and the tests rise, so
  // each needs only its upper bound. CURLOPT_HTTPHEADER is 10023 and is read as a pointer;
  // CURLOPT_POSTFIELDSIZE_LARGE is 30120 and is read as curl_off_t. Callers must pass exactly that
  // type: a plain 1 where a long is read is undefined behaviour, hence 1L.
  if (option < CURLOPTTYPE_OBJECTPOINT)
    r = f(curl, option, va_arg(args, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    r = f(curl, option, va_arg(args, void*));
  else if (option < CURLOPTTYPE_OFF_T)
    r = f(curl, option, va_arg(args, void (*)()));
  else if (option < CURLOPTTYPE_BLOB)
    r = f(curl, option, va_arg(args, curl_off_t));
  else
    r = f(curl, option, va_arg(args, void*));
  va_end(args);
  return r;
}

// Every piece of information is read through one pointer.
extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  static const auto f = lazyCurl.function<decltype(&curl_easy_getinfo)>("curl_easy_getinfo");
  // The caller's variable is left untouched here, so it should hold a usable default beforehand,
  // as "long code = 0" does in HttpRequest.
  if (!f) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  // The pointer goes through unchanged, and libcurl writes to it by the type of info:
  // CURLINFO_RESPONSE_CODE needs a long*, not an int*.
  const CURLcode r = f(curl, info, va_arg(args, void*));
  va_end(args);
  return r;
}
