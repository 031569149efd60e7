#pragma once
// The runtime's web requests: starts transfers and advances them once per frame, at the start
// of the frame, so a request's completion is seen by the game on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/net/WebRequest.h"

namespace engine {

class NetSystem final : public RuntimeSystem {
  public:
    NetSystem();
    ~NetSystem() override;
    NetSystem(const NetSystem&) = delete;
    NetSystem& operator=(const NetSystem&) = delete;

    // The current runtime's web requests, or null.
    static NetSystem* Current();

    // Starts a GET of `url` (http or https only; the address is percent-encoded where needed).
    // A request that cannot start is returned already failed.
    std::shared_ptr<WebRequest> Get(std::string_view url, const WebRequestOptions& options = {});

    // Moves every transfer on without waiting; completes the finished ones.
    void Poll();
    size_t runningCount() const { return transfers_.size(); }

    // The base address (scheme and host) of the settings server the game asks at start-up;
    // empty: none is asked. Set from the content's services file or the command line.
    void SetRemoteSettingsUrl(std::string url) { remoteSettingsUrl_ = std::move(url); }
    const std::string& remoteSettingsUrl() const { return remoteSettingsUrl_; }

    void BeginFrame() override { Poll(); }

  private:
    struct Transfer {
        void* handle = nullptr;  // CURL*
        std::shared_ptr<WebRequest> request;
    };
    void Finish(void* handle, int result);
    void Release(Transfer& t);

    void* multi_ = nullptr;  // CURLM*
    std::vector<Transfer> transfers_;
    std::string remoteSettingsUrl_;
};

// Reads "settingsServer" (a text) from the content's services file. Empty on success (also when
// the member is absent, which leaves `out` as it was); otherwise the fault, naming the file.
std::string LoadRemoteSettingsUrl(const std::string& file, std::string& out);

}  // namespace engine
