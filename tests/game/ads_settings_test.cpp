/*
 * Runs the loading of ad settings through real frames and checks which source wins: a document
 * from a loopback server, the cached file in the test's data directory, or the shipped copy. A
 * test builds a FirstScene, which puts up a fresh runtime with its objects, then steps it until
 * the ad service has been started. The key the service got tells which document was used, and the
 * cache file and the captured log show the side effects. The component instances, the current
 * runtime and the data path are process-wide, so FirstScene and the fixture set them anew around a
 * run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "GameContentSupport.h"
#include "engine/ads/AdService.h"
#include "engine/core/Application.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/net/NetSystem.h"
#include "game/ads/AdMediationManager.h"
#include "game/ads/DynamicAdNetworksId.h"
#include "game/ads/LoadAdNetworksSettings.h"
#include "game/ads/SettingsDocument.h"
#include "tests/support/LoopbackHttpServer.h"

namespace bladebolt {
namespace {

using namespace engine;
using testing::HttpReply;
using testing::LoopbackHttpServer;

// The key expected when neither a server nor a cache gives usable settings. It repeats the value
// in the content file, so the two must change together.
constexpr const char* kShippedKey = "bb-android-7f3c21";  // content/Resources/balance-settings.json
// The server, cache and shipped documents carry different Android keys, so comparing one string
// tells which of them was applied.
const std::string kServerDoc = R"({"MEDIATION_ANDROIDAPPID": "server-key", "ADMOB_APPID": "a1"})";
const std::string kCachedDoc = R"({"MEDIATION_ANDROIDAPPID": "cached-key"})";

// The fixed seed gives the same bytes in every run, so a failure can be repeated. n must be at
// least 1, as the first byte is overwritten.
std::string RandomBytes(size_t n) {
    std::mt19937 random(4096);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    bytes[0] = '{';  // not even a leading brace makes it a document
    return bytes;
}

// A document whose ADMOB_APPID holds arrays nested so that the whole is `levels` deep.
std::string Nested(size_t levels) {
    // The outer object counts as one level, so levels - 1 arrays are written: Nested(3) holds
    // [[]]. levels must be at least 1, since 0 would wrap around to a huge size.
    return R"({"MEDIATION_ANDROIDAPPID": "deep-key", "ADMOB_APPID": )" +
           std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

// One run's first scene: the ad manager with its content key, the settings component and the
// loader on an object of its own (which does not survive scene loads by itself).
struct FirstScene {
    // Declared first because the two references below are bound to systems created in it. It is
    // separate from the fixture's runtime of the same name.
    Runtime rt;
    NetSystem& net = rt.AddSystem(std::make_unique<NetSystem>());
    AdService& ads = rt.AddSystem(std::make_unique<AdService>());
    AdMediationManager* manager = nullptr;
    LoadAdNetworksSettings* loader = nullptr;

    explicit FirstScene(const std::string& server) {
        // The fixture has a runtime as well. This one has to be current before the objects below
        // are made, and the two instance pointers are emptied so that nothing from an earlier run
        // in this process passes for this run's component.
        rt.MakeCurrent();
        AdMediationManager::Instance() = nullptr;
        DynamicAdNetworksId::instance() = nullptr;
        // Set before the objects go live, so the loader finds the address from its first frame on.
        // An empty address stands for a run without a server.
        net.SetRemoteSettingsUrl(server);
        GameObject* m = rt.CreateStagedObject("AdMediationManager");
        manager = m->AddComponent<AdMediationManager>();
        // A fourth distinct key: seeing it in the service means that no document supplied an
        // Android key.
        manager->appKey.androidKey = "content-key";
        GameObject* ids = rt.CreateStagedObject("AdNetworksSettings");
        ids->AddComponent<DynamicAdNetworksId>();
        GameObject* l = rt.CreateStagedObject("SettingsLoader");
        loader = l->AddComponent<LoadAdNetworksSettings>();
        // The objects go live together, after the manager has its key, so no component starts
        // against a half-built scene.
        rt.MakeLive({m, ids, l});
    }
    // Frames until the settings are read, for at most `seconds` of real time: generous, as a
    // loaded machine can take seconds to serve and parse the largest answers.
    void RunUntilRead(double seconds = 30) {
        // At least one frame is stepped even if the service has already started. Running out of
        // time is not reported here; the caller's check of initCount or of the key fails instead.
        // The short sleep leaves real time for the server's answer, which simulated frames alone
        // would not.
        const auto start = std::chrono::steady_clock::now();
        do {
            rt.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (ads.initCount() == 0 &&
                 std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds));
    }
    DynamicAdNetworksId& ids() const { return *DynamicAdNetworksId::instance(); }
};

struct AdSettingsTest : testing::GameContentTest {
    LogCapture log;

    void SetUp() override {
        GameContentTest::SetUp();
        // Puts the cache in this test's own directory, so a file left by another run can't decide
        // the outcome.
        Application::SetPersistentDataPath(dataDir.string());
    }
    void TearDown() override {
        // The data path is global and must not leak into later tests. A FirstScene made its own
        // runtime current, so the fixture's is made current again before the base class tears
        // down.
        Application::SetPersistentDataPath("");
        rt.MakeCurrent();
        GameContentTest::TearDown();
    }
    std::string cacheFile() const { return (dataDir / "balance-settings.json").string(); }
    // The result of the read is dropped, so a failed read shows up as a text that differs from the
    // expected one.
    std::string CacheText() const {
        std::string text;
        ReadWholeFile(cacheFile(), kSettingsFileCap, text);
        return text;
    }
};

TEST_F(AdSettingsTest, WithNoServerAFirstRunUsesTheShippedCopy) {
    FirstScene run("");
    run.RunUntilRead();
    EXPECT_EQ(run.ads.initCount(), 1);
    EXPECT_EQ(run.ads.appKey(), kShippedKey);
    EXPECT_EQ(run.ids().DynamicIdsURL(), "");
    // Using the shipped copy must not write it to the cache.
    EXPECT_FALSE(std::filesystem::exists(cacheFile()));
}

TEST_F(AdSettingsTest, ADownloadedDocumentStartsTheServiceAndIsCachedForARunWithoutNetwork) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, kServerDoc, 0.2}; });
    {
        // This run ends with the block, so the offline run below can get the document from the
        // file alone. The server's delay of 0.2 keeps the answer out of the first frame, which
        // lets the check for zero starts hold.
        FirstScene run(server.base());
        run.rt.Step(1.0f / 60);
        EXPECT_EQ(run.ads.initCount(), 0);  // waits for the settings
        run.RunUntilRead();
        EXPECT_EQ(run.ads.initCount(), 1);
        EXPECT_EQ(run.ads.appKey(), "server-key");
        EXPECT_EQ(run.ids().AdmobAppId(), "a1");
        // The address keeps its spaces; what was sent has them encoded.
        const std::string& url = run.ids().DynamicIdsURL();
        // rfind with position 0 tests for a prefix; what follows q= differs between runs and is
        // left out of the comparison.
        EXPECT_EQ(url.rfind(server.base() + "/DynamicVariables/Bladebolt AdNetworks Settings/"
                                            "balance-settings.json?q=",
                            0),
                  0u)
            << url;
    }
    EXPECT_EQ(CacheText(), kServerDoc);
    ASSERT_EQ(server.paths().size(), 1u);
    EXPECT_EQ(
        server.paths()[0].rfind(
            "/DynamicVariables/Bladebolt%20AdNetworks%20Settings/balance-settings.json?q=", 0),
        0u);

    FirstScene offline("");
    offline.RunUntilRead();
    EXPECT_EQ(offline.ads.appKey(), "server-key");
    // The captured lines cover both the online and the offline run.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("server-key"), std::string::npos) << "a key in the log: " << line;
}

TEST_F(AdSettingsTest, AnswersThatAreNotSettingsNeitherReplaceTheCacheNorStopTheService) {
    struct Case {
        const char* path;
        HttpReply reply;
        const char* warning;  // empty: no warning
    };
    // The cases fail at different stages: an error status, a body that breaks off, a body of 10
    // MiB, a connection reset, and text that arrives whole but is refused by the parser.
    const Case cases[] = {
        {"empty", {200, ""}, ""},
        {"error", {500, "<html>Internal error</html>"}, ""},
        {"html", {200, "<html>Sign in</html>"}, "it is not valid JSON"},
        {"array", {200, "[1, 2]"}, "it is not a JSON object"},
        {"truncated", {200, R"({"MEDIATION_ANDROIDAPPID": "trun)"}, "it is not valid JSON"},
        {"cut", {200, kServerDoc, 0, 10}, ""},
        {"huge", {200, std::string(10 << 20, ' ')}, ""},
        {"reset", {200, kServerDoc, 0, SIZE_MAX, true}, ""},
        {"random", {200, RandomBytes(4096)}, "it is not valid JSON"},
        // 400 KB, under the answer cap: refused while it is read, never walked afterwards.
        {"deep", {200, Nested(200000)}, "it is nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Written again for every case, so a case that damaged the cache can't affect the next
        // one. The log is cleared for the same reason: the warning has to come from this case.
        ASSERT_EQ(WriteFileAtomically(cacheFile(), kCachedDoc), "");
        LoopbackHttpServer server([&](const std::string&) { return c.reply; });
        log.Clear();
        FirstScene run(server.base());
        run.RunUntilRead();
        EXPECT_EQ(run.ads.initCount(), 1);
        EXPECT_EQ(run.ads.appKey(), "cached-key");
        EXPECT_EQ(CacheText(), kCachedDoc);
        // Cases with an empty text leave the log unchecked.
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
    }
}

TEST_F(AdSettingsTest, ACorruptCacheGivesWayToTheShippedCopy) {
    for (const std::string& cached : {std::string("{\"MEDIATION_AND"), Nested(200000)}) {
        // The second text is about 400 KB, so the trace shows just its beginning.
        SCOPED_TRACE(cached.substr(0, 40));
        log.Clear();
        ASSERT_EQ(WriteFileAtomically(cacheFile(), cached), "");
        FirstScene run("");
        run.RunUntilRead();
        EXPECT_EQ(run.ads.appKey(), kShippedKey);
        EXPECT_TRUE(log.Contains("Cached ad network settings are not used"));
    }
}

// What outside hands may leave where the cache goes: it is never read from nor written through.
TEST_F(AdSettingsTest, WhatIsNotAPlainCacheFileIsNeitherReadNorWrittenThrough) {
    namespace fs = std::filesystem;
    // Stands for a file outside the cache that a followed link would overwrite.
    const fs::path victim = dataDir / "victim.txt";
    struct Case {
        const char* name;
        std::function<void()> plant;
        bool answered;  // the server answers kServerDoc; otherwise there is none
        const char* key;
    };
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(cacheFile().c_str(), 0644), 0); }, false, kShippedKey},
        {"endless", [&] { fs::create_symlink("/dev/zero", cacheFile()); }, false, kShippedKey},
        {"links",
         [&] {
             // Both the cache name and the temporary name beside it point at the victim, so a
             // write that followed either link would change its text.
             fs::create_symlink(victim, cacheFile());
             fs::create_symlink(victim, cacheFile() + ".tmp");
         },
         true, "server-key"},
    };
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, kServerDoc}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(victim) << "precious";
        c.plant();
        FirstScene run(c.answered ? server.base() : "");
        run.RunUntilRead();
        EXPECT_EQ(run.ads.appKey(), c.key);
        std::string kept;
        ReadWholeFile(victim, kSettingsFileCap, kept);
        EXPECT_EQ(kept, "precious");
        if (c.answered) {
            // The cache now reads as the downloaded text while the victim kept its own, so the
            // link was replaced rather than followed.
            EXPECT_EQ(CacheText(), kServerDoc);
        }
        // remove takes away the link and not its target, and a missing file is no error. A
        // leftover would make the next case's planting fail.
        for (const fs::path& p : {fs::path(cacheFile()), fs::path(cacheFile() + ".tmp")})
            fs::remove(p);
    }
}

TEST(AdSettingsDocument, NestingUpToTheLimitIsReadAndDeeperIsRefused) {
    SettingsMembers members;
    // At the limit of 64 the text is the object plus 63 nested arrays. The array comes back as its
    // own text, and ADMOB_APPID is first in the result although it is second in the document.
    EXPECT_EQ(ReadSettingsDocument(Nested(kMaxSettingsDepth), members), "");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].value,
              std::string(kMaxSettingsDepth - 1, '[') + std::string(kMaxSettingsDepth - 1, ']'));
    EXPECT_EQ(members[1].value, "deep-key");
    // One level over the limit and far over it. members still holds the two entries read above, so
    // finding it empty shows that a refusal clears it.
    for (size_t levels : {size_t(kMaxSettingsDepth) + 1, size_t(200000)}) {
        EXPECT_EQ(ReadSettingsDocument(Nested(levels), members),
                  "it is nested deeper than 64 levels");
        EXPECT_TRUE(members.empty());
    }
}

TEST_F(AdSettingsTest, MemberNamesMatchInAnyCaseAndNullsAndUnknownsAreSkipped) {
    FirstScene run("");
    run.RunUntilRead();
    // Applied on top of the shipped copy already read. The number 5 is taken as text, the null
    // leaves the Android key alone, and the name with a dotless i must not pass for the iOS key's
    // name.
    run.ids().UseNewSettings(
        R"({"admob_appid": "lower", "Mediation_AndroidAppId": null, "VUNGLE_APPID": 5,
            "NOT_A_NETWORK": "x", "medıation_iosappid": "not ascii",
            "houseads_rewardedid": "house", "Mediation_IosAppId": "ios"})");
    EXPECT_EQ(run.ids().AdmobAppId(), "lower");
    EXPECT_EQ(run.ids().HouseadsRewardedId(), "house");
    EXPECT_EQ(run.manager->appKey.iosKey, "ios");
    EXPECT_EQ(run.ids().VungleAppId(), "5");
    EXPECT_EQ(run.manager->appKey.androidKey, kShippedKey);  // kept from the shipped copy
    EXPECT_EQ(run.ids().MediationIosAppId(), "ios");
    EXPECT_EQ(run.ids().AdcolonyAppId(), "");
}

TEST_F(AdSettingsTest, ADocumentWithoutTheAndroidKeyKeepsTheContentKeyAndStillStarts) {
    LoopbackHttpServer server([](const std::string&) {
        return HttpReply{200, R"({"ADMOB_APPID": "a"})"};
    });
    FirstScene run(server.base());
    run.RunUntilRead();
    EXPECT_EQ(run.ads.initCount(), 1);
    // The downloaded document is used as it is: the gap is not filled from the shipped copy, which
    // would have given its own key.
    EXPECT_EQ(run.ads.appKey(), "content-key");
}

TEST_F(AdSettingsTest, TheRequestOutlivesALoadOfItsScene) {
    // The delay of 0.3 keeps the request open while the two short frames and the scene load go by.
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, kServerDoc, 0.3}; });
    FirstScene run(server.base());
    run.rt.SetSceneBuilder([](const std::string&, std::vector<GameObject*>&) {});
    run.rt.Step(1.0f / 60);
    run.rt.LoadScene("menu");  // a quick pick leaves the first scene at once
    run.rt.Step(1.0f / 60);
    Ref<LoadAdNetworksSettings> loader(run.loader);
    // The loader's object is still there after its scene has gone, because the request is not yet
    // answered.
    ASSERT_TRUE(loader);
    run.RunUntilRead();
    EXPECT_EQ(run.ads.appKey(), "server-key");
    EXPECT_TRUE(loader->done());
    EXPECT_FALSE(loader->gameObject()->dontDestroyOnLoad);  // back with its scene
}

TEST_F(AdSettingsTest, AnotherSettingsComponentIsDestroyedAndTheFirstKept) {
    FirstScene run("");
    DynamicAdNetworksId* first = DynamicAdNetworksId::instance().get();
    GameObject* again = run.rt.CreateStagedObject("Again");
    // A Ref reads as false once its component is destroyed, which a plain pointer could not tell.
    Ref<DynamicAdNetworksId> second(again->AddComponent<DynamicAdNetworksId>());
    run.rt.MakeLive({again});
    run.rt.Step(1.0f / 60);
    EXPECT_EQ(DynamicAdNetworksId::instance().get(), first);
    EXPECT_FALSE(second);
}

TEST(AdSettingsStamp, DropsTheSeparatorsAndAPmButKeepsAnAm) {
    // The hour is not padded, so 12, 17, 2024, 3, 05 and 09 join to 1217202430509. The kept AM is
    // what tells the morning from the same time in the afternoon.
    EXPECT_EQ(DynamicAdNetworksId::Stamp("12/17/2024 3:05:09 PM"), "1217202430509");
    EXPECT_EQ(DynamicAdNetworksId::Stamp("12/17/2024 3:05:09 AM"), "1217202430509AM");
    const std::string now = DynamicAdNetworksId::DeviceDateText();
    EXPECT_TRUE(now.ends_with(" AM") || now.ends_with(" PM")) << now;
}

}  // namespace
}  // namespace bladebolt
