// The web build's requests: the browser's fetch does the transfer between frames, and each frame
// only looks which ones have finished, as the libcurl backend does on the desktop.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/net/NetSystem.h"

namespace engine {
namespace {

emscripten_fetch_t* Fetch(void* h) {
    return static_cast<emscripten_fetch_t*>(h);
}

// The fetch callbacks only mark the transfer; the frame completes it.
constexpr int kFinishedMark = 0;
void* FinishedMark() {
    // The address serves as a unique marker and its value is not read or written, so casting away
    // const does no harm.
    return const_cast<int*>(&kFinishedMark);
}
void MarkFinished(emscripten_fetch_t* fetch) {
    // Touches only the fetch object, leaving transfers_ alone, so a callback cannot disturb a loop
    // over the list.
    fetch->userData = FinishedMark();
}

bool HttpAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

// The multi handle stays null here, since the browser runs each fetch on its own.
NetSystem::NetSystem() = default;

NetSystem::~NetSystem() {
    for (Transfer& t : transfers_) {
        // Settles requests that callers may still hold before their fetches are closed.
        t.request->Fail(0, "stopped");
        Release(t);
    }
    transfers_.clear();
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
    emscripten_fetch_attr_t attr;
    // Clears the attributes, so userData starts as null and differs from the finished mark until a
    // callback sets it.
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Collects the whole body in memory, where Finish finds it as data and numBytes.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutSeconds * 1000);
    attr.onsuccess = MarkFinished;
    // Success and error share one callback; Finish tells them apart by the status.
    attr.onerror = MarkFinished;
    // Returns at once; the transfer goes on while the browser has control.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->url().c_str());
    if (!fetch) {
        request->Fail(0, "the request could not start");
        return request;
    }
    transfers_.push_back({fetch, request});
    return request;
}

void NetSystem::Poll() {
    // The index advances only past unfinished transfers: Finish erases its entry, which moves the
    // next one into the same slot.
    for (size_t i = 0; i < transfers_.size();) {
        if (Fetch(transfers_[i].handle)->userData == FinishedMark())
            Finish(transfers_[i].handle, 0);
        else
            ++i;
    }
}

void NetSystem::Finish(void* handle, int /*result*/) {
    for (size_t i = 0; i < transfers_.size(); ++i) {
        Transfer& t = transfers_[i];
        if (t.handle != handle) continue;
        WebRequest& r = *t.request;
        const emscripten_fetch_t* f = Fetch(handle);
        const long code = f->status;
        // The size limit is applied here, to the completed body, rather than piece by piece as it
        // arrives.
        if (f->numBytes > r.maxBytes_)
            r.Fail(code, "the answer is larger than " + std::to_string(r.maxBytes_) + " bytes");
        else if (code == 0)
            r.Fail(code, f->statusText[0] ? f->statusText : "no answer");
        else if (code < 200 || code > 299)
            r.Fail(code, "HTTP status " + std::to_string(code));
        else {
            // Copies the body before Release, because closing the fetch frees its data.
            r.text_.assign(f->data, static_cast<size_t>(f->numBytes));
            r.Succeed(code);
        }
        Release(t);
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void NetSystem::Release(Transfer& t) {
    // Frees the fetch object as well, so the handle must not be used afterwards.
    emscripten_fetch_close(Fetch(t.handle));
    t.handle = nullptr;
}

}  // namespace engine
