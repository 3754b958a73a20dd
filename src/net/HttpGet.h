#pragma once
// One HTTP GET on libcurl's multi interface, advanced by polling (from a routine, once per frame) so
// it never blocks the main thread.
#include <memory>
#include <string>

namespace canopy {

class HttpGet {
public:
    // Starts the request; `timeoutSeconds` bounds the whole transfer.
    explicit HttpGet(const std::string& url, long timeoutSeconds = 10);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Advances the transfer; true once it has finished (successfully or not).
    bool Poll();
    [[nodiscard]] bool done() const { return done_; }
    // After done: true for a completed transfer with a 2xx status.
    [[nodiscard]] bool ok() const { return done_ && error_.empty(); }
    [[nodiscard]] const std::string& body() const { return body_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] long status() const { return status_; }

private:
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self);

    void* multi_ = nullptr;
    void* easy_ = nullptr;
    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
};

}  // namespace canopy
