// The libcurl functions the game calls, forwarded to the library loaded on first use.
#define CURL_DISABLE_TYPECHECK  // the option setter is defined here, not only called
#include <curl/curl.h>

#include <cstdarg>

#include "platform/http/curl_library.h"

namespace Quillon::Platform {

LazyLibrary& CurlLibrary() {
    // Local to the function, so it is constructed on the first call, whichever forwarder makes it,
    // and does not depend on the order in which globals are initialised. The name includes the
    // major version because that is the file a runtime install provides; the plain libcurl.so
    // usually comes with development packages.
    static LazyLibrary library("libcurl.so.4");
    return library;
}

}  // namespace Quillon::Platform

using Quillon::Platform::CurlLibrary;

// Each entry gives the return type, the name, the parameters and the same parameters as call
// arguments. The signature has to match the declaration in curl.h. Functions with variable
// arguments cannot be listed, since C++ has no way to pass the "..." on; the two below are written
// by hand.
ESCAPE_FORWARD(CurlLibrary(), CURLcode, curl_global_init, (long flags), (flags))
ESCAPE_FORWARD(CurlLibrary(), CURL*, curl_easy_init, (void), ())
ESCAPE_FORWARD(CurlLibrary(), void, curl_easy_cleanup, (CURL * curl), (curl))
ESCAPE_FORWARD(CurlLibrary(), CURLcode, curl_easy_perform, (CURL * curl), (curl))
ESCAPE_FORWARD(CurlLibrary(), const char*, curl_easy_strerror, (CURLcode code), (code))
ESCAPE_FORWARD(CurlLibrary(), curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text))
ESCAPE_FORWARD(CurlLibrary(), void, curl_slist_free_all, (curl_slist * list), (list))
ESCAPE_FORWARD(CurlLibrary(), CURLM*, curl_multi_init, (void), ())
ESCAPE_FORWARD(CurlLibrary(), CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
ESCAPE_FORWARD(CurlLibrary(), CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy))
ESCAPE_FORWARD(CurlLibrary(), CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy))
ESCAPE_FORWARD(CurlLibrary(), CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
ESCAPE_FORWARD(CurlLibrary(), CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left))
ESCAPE_FORWARD(CurlLibrary(), CURLMcode, curl_multi_poll,
               (CURLM * multi, struct curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready),
               (multi, extra, count, timeoutMs, ready))
ESCAPE_FORWARD(CurlLibrary(), CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi))

// The value's type follows from the option's number, as libcurl itself reads it.
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    // Looked up once, on the first call. The type taken from the declaration keeps the pointer
    // variadic, as the call requires.
    static const auto real = reinterpret_cast<decltype(&curl_easy_setopt)>(CurlLibrary().Function("curl_easy_setopt"));
    va_list args;
    va_start(args, option);
    CURLcode result;
    // Option numbers are grouped by type in blocks of 10000, so the tests must stay in ascending
    // order. CURLOPT_TIMEOUT is 13 and reads a long, CURLOPT_URL is 10002 and reads a pointer,
    // CURLOPT_WRITEFUNCTION is 20011 and reads a function pointer. Callers must pass exactly the
    // type read here, such as 1L and not 1 for a long.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(args, curl_off_t));
    else
        result = real(curl, option, va_arg(args, void*));
    va_end(args);
    return result;
}

// Every value asked for is written through a pointer.
extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    static const auto real = reinterpret_cast<decltype(&curl_easy_getinfo)>(CurlLibrary().Function("curl_easy_getinfo"));
    va_list args;
    va_start(args, info);
    // One read serves long*, double* and char** alike; libcurl picks the real type from the info
    // code.
    void* out = va_arg(args, void*);
    va_end(args);
    return real(curl, info, out);
}
