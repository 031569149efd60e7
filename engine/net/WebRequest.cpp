/*
 * Collects a response body under a size limit, records how a request ended, and percent-encodes
 * addresses. Succeed and Fail each set the final state; Fail also discards whatever body had
 * arrived. Both public encoders share one loop and differ only in the characters they keep.
 */
#include "engine/net/WebRequest.h"

#include <cstdio>

namespace engine {

size_t WebRequest::Append(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const size_t n = size * count;
    // A body of exactly maxBytes_ is accepted; one byte more is refused.
    if (r->text_.size() + n > r->maxBytes_) {
        r->overLimit_ = true;
        return 0;  // libcurl stops the transfer with a write error
    }
    r->text_.append(data, n);
    return n;
}

void WebRequest::Succeed(long code) {
    responseCode_ = code;
    state_ = WebRequestState::Succeeded;
}

void WebRequest::Fail(long code, std::string why) {
    responseCode_ = code;
    text_.clear();
    // clear alone may keep the buffer, so this asks for the memory back while the failed request
    // is still held.
    text_.shrink_to_fit();
    error_ = std::move(why);
    state_ = WebRequestState::Failed;
}

namespace {

// Characters with a meaning in a URL, plus the unreserved ones: kept as they are.
bool KeptInUrl(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':  // unreserved
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':  // gen-delims
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':  // sub-delims
        case '+':
        case ',':
        case ';':
        case '=':
        // Keeping it stops "%20" from turning into "%2520".
        case '%':  // already encoded
            return true;
        default:
            return false;
    }
}

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string Encode(std::string_view text, bool (*kept)(unsigned char)) {
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes above 127 from printing as sign-extended values; UTF-8 0xC3
    // becomes "%C3".
    for (unsigned char c : text) {
        if (kept(c)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // Room for the percent sign, two hex digits and the terminator.
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        out += buf;
    }
    return out;
}

}  // namespace

std::string EncodeUrl(std::string_view url) {
    return Encode(url, KeptInUrl);
}

std::string EncodeUrlComponent(std::string_view text) {
    // Separators are encoded too: "a/b&c" becomes "a%2Fb%26c", and an existing "%" becomes "%25",
    // so encode a value only once.
    return Encode(text, Unreserved);
}

}  // namespace engine
