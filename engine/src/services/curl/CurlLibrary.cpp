/*
 * Fills a table of libcurl function pointers from the shared library at run time and hands out
 * that one table, or null when a lookup or the global initialisation fails.
 */
#include "services/curl/CurlLibrary.h"

#include "engine/base/Log.h"
#include "services/RuntimeLibrary.h"

namespace bb {
namespace {

const CurlLibrary* load() {
    static RuntimeLibrary library({"libcurl.so.4"});
    static CurlLibrary functions;
    bool bound = library.isOpen();
// The && chain skips the remaining lookups after the first failure, so bound stays true only if
// each name was found.
#define BB_CURL_BIND(name) bound = bound && library.bind(functions.name, "curl_" #name);
    BB_CURL_FUNCTIONS(BB_CURL_BIND)
#undef BB_CURL_BIND
    if (!bound || functions.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        logError("http: libcurl unavailable (%s); requests will fail",
                 library.why().empty() ? "it would not initialise" : library.why().c_str());
        return nullptr;
    }
    return &functions;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static const CurlLibrary* const loaded = load();  // once, whichever thread asks first
    return loaded;
}

}  // namespace bb
