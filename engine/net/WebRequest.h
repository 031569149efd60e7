#pragma once
// A GET of a text over HTTP(S). The transfer runs inside libcurl's multi interface and moves on
// only when the frame polls it (NetSystem), so no thread of ours exists and no frame ever waits
// for the network. The request is done once it succeeded or failed; it never throws.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class WebRequestState { Running, Succeeded, Failed };

struct WebRequestOptions {
    double timeoutSeconds = 10;
    // Answers longer than this are cut off and count as failures: a settings document is small,
    // and a huge body is either a fault or hostile.
    size_t maxBytes = size_t(1) << 20;
};

class WebRequest {
  public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    WebRequestState state() const { return state_; }
    bool isDone() const { return state_ != WebRequestState::Running; }
    bool succeeded() const { return state_ == WebRequestState::Succeeded; }
    // The HTTP status of the answer, 0 when none came.
    long responseCode() const { return responseCode_; }
    // The body of a successful (2xx) answer; empty for a failed request.
    const std::string& text() const { return text_; }
    // Why the request failed; empty otherwise.
    const std::string& error() const { return error_; }

  private:
    friend class NetSystem;
    // libcurl's body callback; refuses the transfer once the body outgrows maxBytes_.
    static size_t Append(char* data, size_t size, size_t count, void* self);
    void Succeed(long code);
    void Fail(long code, std::string why);

    std::string url_;
    WebRequestState state_ = WebRequestState::Running;
    long responseCode_ = 0;
    std::string text_;
    std::string error_;
    size_t maxBytes_ = 0;
    bool overLimit_ = false;
};

// Percent-encodes what a URL cannot carry as it stands (spaces, control bytes, non-ASCII, quotes,
// angle brackets, ...) and keeps every character that has a meaning in a URL, so an address
// that is already valid passes unchanged.
std::string EncodeUrl(std::string_view url);
// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~): for one
// path segment or query value taken from outside, so it cannot add segments or parameters.
std::string EncodeUrlComponent(std::string_view text);

}  // namespace engine
