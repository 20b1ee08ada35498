// Curl.h: libcurl, loaded when the first request is made. Linked in, it and its TLS, Kerberos and LDAP libraries
// would be loaded and bound at every start, a request or none: most of the game's start-up.
#pragma once

#include <curl/curl.h>

#include <string>

namespace ovelka::net {

struct Curl {
    CURLcode (*global_init)(long flags);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int* running);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready);
    CURLMsg* (*multi_info_read)(CURLM*, int* left);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
};

// The library of the process, loaded and initialised once (by the name the system installs it under); null when it
// cannot be, with the reason in error.
const Curl* LoadCurl(std::string& error);

}  // namespace ovelka::net
