/*
 * Opens libcurl at run time, fills a table with the functions it needs and initialises the
 * library, once per process. Load returns either a complete table or the reason it failed, and
 * LoadCurl keeps that record in a static. A failure is therefore as lasting as a success: later
 * calls give the same error without trying again.
 */
#include "Curl.h"

#include <dlfcn.h>

namespace ovelka::net {

namespace {
#ifdef __ANDROID__
constexpr const char* kLibrary = "libcurl.so";  // packed with the app
#else
constexpr const char* kLibrary = "libcurl.so.4";
#endif

// The function named, into out; the first name not found goes into missing.
template <class F>
void Bind(void* library, const char* name, F& out, std::string& missing) {
    // F is deduced from the table's field, so the symbol takes on that field's signature; nothing
    // checks it against the library.
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out && missing.empty()) missing = name;
}

struct Loaded {
    Curl curl{};
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded l;
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, which must not reach std::string, so the reason is added only
        // when there is one.
        const char* why = dlerror();
        l.error = std::string("cannot load ") + kLibrary + (why ? std::string(" (") + why + ")" : std::string());
        return l;
    }
    Curl& c = l.curl;
    std::string missing;
    Bind(library, "curl_global_init", c.global_init, missing);
    Bind(library, "curl_multi_init", c.multi_init, missing);
    Bind(library, "curl_multi_cleanup", c.multi_cleanup, missing);
    Bind(library, "curl_multi_add_handle", c.multi_add_handle, missing);
    Bind(library, "curl_multi_remove_handle", c.multi_remove_handle, missing);
    Bind(library, "curl_multi_perform", c.multi_perform, missing);
    Bind(library, "curl_multi_poll", c.multi_poll, missing);
    Bind(library, "curl_multi_info_read", c.multi_info_read, missing);
    Bind(library, "curl_easy_init", c.easy_init, missing);
    Bind(library, "curl_easy_cleanup", c.easy_cleanup, missing);
    Bind(library, "curl_easy_setopt", c.easy_setopt, missing);
    Bind(library, "curl_easy_getinfo", c.easy_getinfo, missing);
    Bind(library, "curl_easy_strerror", c.easy_strerror, missing);
    if (!missing.empty()) {
        l.error = std::string(kLibrary) + " has no " + missing;
        return l;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = std::string(kLibrary) + " does not initialise";
        return l;
    }
    l.ok = true;
    return l;  // the library stays loaded for the life of the process
}
}  // namespace

const Curl* LoadCurl(std::string& error) {
    // A function-local static is initialised once even when threads race for it, and its address
    // stays fixed, so callers may keep the pointer.
    static const Loaded loaded = Load();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.curl : nullptr;
}

}  // namespace ovelka::net
