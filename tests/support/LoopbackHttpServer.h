/*
 * Serves canned HTTP replies one connection at a time: Serve accepts, Answer reads the request
 * head, records the path, asks the handler for a reply and sends it. The handler runs on the
 * server thread, so whatever it shares with the test needs its own synchronisation. Between the
 * two threads, paths_ is guarded by mutex_, while stop_ and requests_ are atomic. The port is
 * known before the thread starts, so base() is valid as soon as the constructor returns.
 */
#pragma once
// A tiny HTTP server for tests of web requests: bound to 127.0.0.1 on a free port, answering
// each request with the reply its path chooses, on a thread of its own. It stops by itself after
// a bounded number of connections or seconds, and when it goes out of scope.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bladebolt::testing {

// The defaults describe a complete 200 reply with an empty body. The delay comes first, then the
// headers, then either the reset or the body, so cutAfter has no effect when reset is set.
struct HttpReply {
    int status = 200;
    std::string body;
    double delaySeconds = 0;     // wait before answering
    // Content-Length still announces the full body: with 10 bytes and a cut at 4, the client is
    // promised 10 and receives 4.
    size_t cutAfter = SIZE_MAX;  // close the connection after this many body bytes
    bool reset = false;          // reset the connection after the headers
};

class LoopbackHttpServer {
  public:
    using Handler = std::function<HttpReply(const std::string& path)>;

    explicit LoopbackHttpServer(Handler handler, int maxConnections = 32, double maxSeconds = 30)
        : handler_(std::move(handler)), maxConnections_(maxConnections), maxSeconds_(maxSeconds) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because Serve uses the listening socket and the members set up before it.
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread is joined before the socket is closed, since it may still be polling or accepting
    // on that descriptor. An idle server notices stop_ within about 50 ms; one waiting for a
    // silent client can take 2 seconds.
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Counted after the path is stored, so a caller that sees n requests finds at least n paths.
    int requests() const { return requests_; }
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }

  private:
    void Serve() {
        const auto start = std::chrono::steady_clock::now();
        int served = 0;
        while (!stop_ && served < maxConnections_) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed > maxSeconds_) break;
            pollfd p{listen_, POLLIN, 0};
            // The short timeout is what lets the loop recheck stop_ and the time limit while
            // nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            // Connections count towards the limit even when they never send a full request, unlike
            // requests_.
            ++served;
            Answer(fd);
            ::close(fd);
        }
    }

    void Answer(int fd) {
        std::string request;
        char buf[2048];
        // Reads until the blank line that ends the headers. A client that closes or stays silent
        // for 2 seconds gets no reply and is not recorded.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // The path sits between the first two spaces: in "GET /a HTTP/1.1" they are at 3 and 6,
        // giving the two characters from 4, "/a".
        const size_t a = request.find(' '), b = request.find(' ', a + 1);
        const std::string path = request.substr(a + 1, b - a - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(path);
        }
        ++requests_;
        const HttpReply reply = handler_(path);
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delaySeconds);
        // Sleeping in 10 ms slices keeps a long delay from holding up the destructor.
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                           " X\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        Send(fd, head);
        if (reply.reset) {
            // The close that triggers it is the one in Serve, right after this return.
            linger l{1, 0};  // closing now sends a reset
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            return;
        }
        Send(fd, reply.body.substr(0, std::min(reply.cutAfter, reply.body.size())));
    }

    // send may take only part of the data, so the loop continues from what was accepted.
    // MSG_NOSIGNAL turns a departed client into an error return instead of a SIGPIPE that would
    // end the test process.
    static void Send(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    Handler handler_;
    int maxConnections_;
    double maxSeconds_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

}  // namespace bladebolt::testing
