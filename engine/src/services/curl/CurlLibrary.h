#pragma once

#include <curl/curl.h>

namespace bb {

// The libcurl functions the HTTP client calls, named without their "curl_" prefix.
// clang-format off
#define BB_CURL_FUNCTIONS(X)                                                                  \
    X(global_init) X(free) X(url) X(url_set) X(url_get) X(url_cleanup)                        \
    X(slist_append) X(slist_free_all)                                                         \
    X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror)              \
    X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle)                 \
    X(multi_perform) X(multi_poll) X(multi_wakeup) X(multi_info_read)
// clang-format on

// libcurl, loaded on the worker thread when the first request is sent rather than with the
// program: with its TLS, name and login libraries it is about a fifth of all the program would
// otherwise load and link before its window opens, and nothing asks for HTTP that early.
struct CurlLibrary {
#define BB_CURL_SLOT(name) decltype(&::curl_##name) name = nullptr;
    BB_CURL_FUNCTIONS(BB_CURL_SLOT)
#undef BB_CURL_SLOT

    // Loaded and globally initialised once a process, on the first call; null (logged once)
    // when libcurl cannot be loaded.
    static const CurlLibrary* get();
};

}  // namespace bb
