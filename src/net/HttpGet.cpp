/*
 * Runs one GET through a private pair of libcurl handles. The constructor only configures and
 * attaches them; the transfer moves when Poll is called, during which curl hands body bytes to
 * Write. The completion message then settles status_ and error_, and later polls return at once.
 */
#include "net/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace canopy {
namespace {

void GlobalInit() {
    // process-lifetime: the HTTP library is set up once per process
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpGet::HttpGet(const std::string& url, long timeoutSeconds) : url_(url) {
    GlobalInit();
    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    multi_ = multi;
    easy_ = easy;
    // Finishing here keeps Poll from ever using a null handle; the destructor frees whichever
    // handle was created.
    if (multi == nullptr || easy == nullptr) {
        error_ = "could not set up the HTTP request";
        done_ = true;
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpGet::Write);
    // Curl keeps this raw pointer for Write, so the object must stay at its address.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeoutSeconds);
    // Keeps libcurl from using signals for timeouts, which would disturb other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_multi_add_handle(multi, easy);
}

HttpGet::~HttpGet() {
    if (multi_ != nullptr && easy_ != nullptr) {
        // The easy handle must leave the multi handle before either is cleaned up.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy_));
    }
    if (easy_ != nullptr)
        curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (multi_ != nullptr)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::size_t HttpGet::Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<HttpGet*>(self);
    // A time reply is a few bytes; a megabyte is far past anything a time service sends.
    if (request->body_.size() + size * count > (1u << 20)) {
        // Taking fewer bytes than offered makes curl abort, and Poll reports the write error.
        return 0;
    }
    request->body_.append(data, size * count);
    return size * count;
}

bool HttpGet::Poll() {
    if (done_) {
        return true;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
        error_ = "HTTP transfer failed";
        done_ = true;
        return true;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        done_ = true;
        curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status_);
        if (msg->data.result != CURLE_OK) {
            error_ = curl_easy_strerror(msg->data.result);
        } else if (status_ < 200 || status_ >= 300) {
            // Redirects are not followed, so a 301 ends as "HTTP status 301".
            error_ = "HTTP status " + std::to_string(status_);
        }
    }
    return done_;
}

}  // namespace canopy
