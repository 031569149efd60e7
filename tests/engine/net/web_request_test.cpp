/*
 * Runs the HTTP client against a loopback server whose routes each act out one kind of answer,
 * good or broken. A request starts with `Get` and moves forward as `Poll` is called, the way a
 * frame loop would drive it, until it reports done. The tests check that an answer is all or
 * nothing, that no single poll blocks, and that bad addresses fail. The last part covers how URLs
 * are escaped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/NetSystem.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace engine;
using bladebolt::testing::HttpReply;
using bladebolt::testing::LoopbackHttpServer;

namespace {

const std::string kDocument = R"({"MEDIATION_ANDROIDAPPID": "k"})";

HttpReply Route(const std::string& path) {
    if (path == "/good") return {200, kDocument};
    if (path == "/empty") return {200, ""};
    if (path == "/slow") return {200, kDocument, 3.0};
    // 10 << 20 is 10 MiB, more than the client accepts with its default options.
    if (path == "/huge") return {200, std::string(10 << 20, 'x')};
    if (path == "/error") return {500, "<html>oops</html>"};
    if (path == "/truncated") return {200, kDocument, 0, 5};
    if (path == "/reset") return {200, kDocument, 0, SIZE_MAX, true};
    return {404, "not here"};
}

// Polls as the frame would until the request is done, for at most `seconds`; also counts the
// longest single poll, which must never be a wait.
struct Polled {
    double longestPollSeconds = 0;
};

// Also returns when the time runs out, so callers must check `isDone` themselves before trusting
// the outcome.
Polled RunUntilDone(NetSystem& net, const WebRequest& r, double seconds = 5) {
    Polled p;
    const auto start = std::chrono::steady_clock::now();
    while (!r.isDone() &&
           std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
        const auto t0 = std::chrono::steady_clock::now();
        net.Poll();
        // Only the poll is timed; the sleep below falls outside the measurement.
        p.longestPollSeconds =
            std::max(p.longestPollSeconds,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return p;
}

}  // namespace

TEST(WebRequest, AnswersAreTakenOnlyWhenWholeSmallAndSuccessful) {
    LoopbackHttpServer server(Route);
    NetSystem net;
    struct Case {
        const char* path;
        bool succeeds;
        std::string text;
    };
    // Failed cases expect no text at all, even where the server sent an error page or the first
    // part of a document.
    const Case cases[] = {
        {"/good", true, kDocument}, {"/empty", true, ""},      {"/huge", false, ""},
        {"/error", false, ""},      {"/truncated", false, ""}, {"/reset", false, ""},
        {"/missing", false, ""},
    };
    for (const Case& c : cases) {
        auto r = net.Get(server.base() + c.path);
        const Polled p = RunUntilDone(net, *r);
        ASSERT_TRUE(r->isDone()) << c.path;
        EXPECT_EQ(r->succeeded(), c.succeeds) << c.path << ": " << r->error();
        EXPECT_EQ(r->text(), c.text) << c.path;
        EXPECT_LT(p.longestPollSeconds, 0.1) << c.path;
    }
    // Failed requests must be released as well as successful ones.
    EXPECT_EQ(net.runningCount(), 0u);
}

TEST(WebRequest, ASlowAnswerTimesOutWithoutBlockingAPoll) {
    LoopbackHttpServer server(Route);
    NetSystem net;
    WebRequestOptions quick;
    // Shorter than the route's 3.0 second delay, and both fit in the five seconds of polling, so a
    // failed result comes from the timeout and not from the answer.
    quick.timeoutSeconds = 0.5;
    auto r = net.Get(server.base() + "/slow", quick);
    const Polled p = RunUntilDone(net, *r);
    ASSERT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    EXPECT_LT(p.longestPollSeconds, 0.1);
}

TEST(WebRequest, RefusedConnectionsAndOtherSchemesFail) {
    NetSystem net;
    // A port nobody listens on: take a free one and close it again.
    int port = 0;
    {
        // The inner scope matters: the server must be destroyed before the request is made, or the
        // port would still be listening.
        LoopbackHttpServer probe([](const std::string&) { return HttpReply{}; }, 0, 0);
        // The port is whatever follows the last colon of the base address.
        port = std::stoi(probe.base().substr(probe.base().rfind(':') + 1));
    }
    auto refused = net.Get("http://127.0.0.1:" + std::to_string(port) + "/x");
    RunUntilDone(net, *refused);
    EXPECT_TRUE(refused->isDone());
    EXPECT_FALSE(refused->succeeded());
    // There is no polling here, so these must already be finished and failed when `Get` returns.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1/x"}) {
        auto r = net.Get(url);
        EXPECT_TRUE(r->isDone()) << url;
        EXPECT_FALSE(r->succeeded()) << url;
    }
}

TEST(WebRequest, SpacesInTheAddressAreSentEncoded) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "{}"}; });
    NetSystem net;
    // Spaces in the path and in the query both become %20; a plus sign is not used for the query.
    auto r = net.Get(server.base() + "/Dynamic Variables/a b.json?q=1 2");
    RunUntilDone(net, *r);
    ASSERT_TRUE(r->succeeded()) << r->error();
    // Must hold before the first path is read below.
    ASSERT_EQ(server.paths().size(), 1u);
    EXPECT_EQ(server.paths()[0], "/Dynamic%20Variables/a%20b.json?q=1%202");
}

TEST(UrlEncoding, KeepsWhatAUrlMeansAndEncodesTheRest) {
    struct Case {
        const char* in;
        const char* url;
        const char* component;
    };
    // A whole URL keeps its delimiters, while a component escapes them, so "../x" loses its slash
    // only in the second form. Text outside ASCII is escaped byte by byte: the two UTF-8 bytes c3
    // a9 become %C3%A9.
    const Case cases[] = {
        {"http://h:8/a/b?q=1&r=2#f", "http://h:8/a/b?q=1&r=2#f",
         "http%3A%2F%2Fh%3A8%2Fa%2Fb%3Fq%3D1%26r%3D2%23f"},
        {"Bladebolt AdNetworks Settings", "Bladebolt%20AdNetworks%20Settings",
         "Bladebolt%20AdNetworks%20Settings"},
        {"a\"<>\x7f\xc3\xa9", "a%22%3C%3E%7F%C3%A9", "a%22%3C%3E%7F%C3%A9"},
        {"../x", "../x", "..%2Fx"},
        {"1217202430509AM", "1217202430509AM", "1217202430509AM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeUrl(c.in), c.url) << c.in;
        EXPECT_EQ(EncodeUrlComponent(c.in), c.component) << c.in;
    }
}
