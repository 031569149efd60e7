/*
 * Runs HTTP GETs through one libcurl multi handle that is advanced without waiting. Get prepares a
 * request and an easy handle and stores the pair in transfers_; Poll drives the transfers and
 * hands completed ones to Finish, which settles the request, frees the handle and drops the entry.
 * Body bytes reach the request through WebRequest::Append during Poll, so the text is already
 * there when Finish judges the outcome.
 */
#include "engine/net/NetSystem.h"

#include <mutex>

#include <curl/curl.h>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

CURL* Easy(void* h) {
    return static_cast<CURL*>(h);
}
CURLM* Multi(void* h) {
    return static_cast<CURLM*>(h);
}

void InitCurlOnce() {
    static std::once_flag once;
    // libcurl's global set-up has to precede its other use; the once flag keeps further NetSystem
    // instances from repeating it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HttpAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

// Returns false only if the address or a protocol restriction is refused; the results of the
// remaining options are not part of the answer.
bool Configure(CURL* easy, WebRequest& r, const WebRequestOptions& o,
               size_t (*append)(char*, size_t, size_t, void*)) {
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, r.url().c_str()) == CURLE_OK;
    // Neither the address nor a redirect may lead anywhere but the web.
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl takes whole milliseconds, so the default 10 seconds becomes 10000.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append);
    // A raw pointer: the shared_ptr in transfers_ keeps the request alive while libcurl can still
    // write to it, even if the caller drops theirs.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    // libcurl keeps its own copy of the text.
    const std::string agent(Application::productName());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    return ok;
}

}  // namespace

NetSystem::NetSystem() {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

NetSystem::~NetSystem() {
    for (Transfer& t : transfers_) {
        // Callers may still hold the request, so it must not stay in the running state forever.
        t.request->Fail(0, "stopped");
        Release(t);
    }
    transfers_.clear();
    // The easy handles are detached and freed above, before the multi handle they belonged to.
    curl_multi_cleanup(Multi(multi_));
}

NetSystem* NetSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<NetSystem>() : nullptr;
}

std::shared_ptr<WebRequest> NetSystem::Get(std::string_view url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(EncodeUrl(url));
    request->maxBytes_ = options.maxBytes;
    if (!HttpAddress(request->url())) {
        request->Fail(0, "not an http or https address");
        return request;
    }
    CURL* easy = curl_easy_init();
    if (!multi_ || !easy || !Configure(easy, *request, options, &WebRequest::Append) ||
        curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        // The handle has not entered transfers_ yet, so nothing else would free it.
        if (easy) curl_easy_cleanup(easy);
        request->Fail(0, "the request could not start");
        return request;
    }
    transfers_.push_back({easy, request});
    return request;
}

void NetSystem::Poll() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int queued = 0;
    // Handle and result are passed by value because the message is no longer valid once Finish
    // removes the handle from the multi.
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
}

void NetSystem::Finish(void* handle, int result) {
    for (size_t i = 0; i < transfers_.size(); ++i) {
        Transfer& t = transfers_[i];
        if (t.handle != handle) continue;
        WebRequest& r = *t.request;
        long code = 0;
        curl_easy_getinfo(Easy(handle), CURLINFO_RESPONSE_CODE, &code);
        // Tested first, because refusing the body also makes libcurl report a write error, which
        // would hide the real reason.
        if (r.overLimit_)
            r.Fail(code, "the answer is larger than " + std::to_string(r.maxBytes_) + " bytes");
        else if (result != CURLE_OK)
            r.Fail(code, curl_easy_strerror(static_cast<CURLcode>(result)));
        else if (code < 200 || code > 299)
            r.Fail(code, "HTTP status " + std::to_string(code));
        else
            r.Succeed(code);
        // Release needs the entry's handle, so it comes before the erase, which ends the lifetime
        // of t.
        Release(t);
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void NetSystem::Release(Transfer& t) {
    curl_multi_remove_handle(Multi(multi_), Easy(t.handle));
    curl_easy_cleanup(Easy(t.handle));
    t.handle = nullptr;
}

}  // namespace engine
