/*
 * Builds the address of the remote settings document and turns the chosen document into ad
 * identifiers. Awake claims the shared instance and composes the address; the fetching routine
 * requests it, has ChooseInBackground pick a document on a worker, and gives the result to Use.
 * UseNewSettings and UseCurrentSettings make the same choice synchronously. Each path ends in
 * ParseJson, which stores the identifiers and then initialises the ad manager.
 */
#include "game/ads/DynamicAdNetworksId.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/NetSystem.h"
#include "game/ads/AdMediationManager.h"

namespace bladebolt {

namespace {

constexpr const char* kPath = "/DynamicVariables/{0}/balance-settings.json?q={1}";
constexpr const char* kFolderSuffix = " AdNetworks Settings";
constexpr const char* kCacheName = "/balance-settings.json";

std::string BaseAddress() {
    engine::NetSystem* net = engine::NetSystem::Current();
    // Without a network system the base is empty, which leaves both addresses empty, and the
    // fetching routine then sends no request. Trailing slashes are dropped because kPath begins
    // with one.
    std::string base = net ? net->remoteSettingsUrl() : std::string();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

std::string DynamicAdNetworksId::Stamp(std::string_view dateText) {
    std::string out;
    out.reserve(dateText.size());
    for (size_t i = 0; i < dateText.size(); ++i) {
        const char c = dateText[i];
        if (c == '/' || c == ':' || c == ' ') continue;
        // At the last character substr yields a single character, so the test fails without
        // reading past the end. The extra increment skips the P and the loop's own skips the M.
        if (dateText.substr(i, 2) == "PM") {
            ++i;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string DynamicAdNetworksId::DeviceDateText() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // Hours 0 and 12 both read 12, and 13 reads 1. AM or PM is taken from the 24-hour value, so
    // midnight gives 12 AM and noon 12 PM.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900,
                       hour12, t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
}

void DynamicAdNetworksId::Awake() {
    if (!instance()) {
        instance() = this;
        runtime()->DontDestroyOnLoad(gameObject());
    } else {
        runtime()->Destroy(gameObject());
    }
    const std::string stamp = Stamp(DeviceDateText());
    const std::string folder = std::string(engine::Application::productName()) + kFolderSuffix;
    const std::string base = BaseAddress();
    if (base.empty()) return;  // no settings server: the cached or shipped copy is used
    dynamicIdsURL = base + fmt::format(kPath, folder, stamp);
    // The folder and the stamp are single parts of the address and are sent encoded as such.
    requestURL_ = base + fmt::format(kPath, engine::EncodeUrlComponent(folder),
                                     engine::EncodeUrlComponent(stamp));
}

void DynamicAdNetworksId::Start() {
    CachePath();
}

// Fills the path on first use, so callers need not wait for Start to have run.
const std::string& DynamicAdNetworksId::CachePath() {
    if (dataPath.empty()) dataPath = engine::Application::persistentDataPath() + kCacheName;
    return dataPath;
}

void DynamicAdNetworksId::UseNewSettings(const std::string& jsonText) {
    Use(ChooseSettings(jsonText, CachePath()));
}

void DynamicAdNetworksId::UseCurrentSettings() {
    Use(ChooseSettings(std::string(), CachePath()));
}

std::unique_ptr<engine::WorkerResult<SettingsChoice>> DynamicAdNetworksId::ChooseInBackground(
    std::string answer) {
    // The worker owns copies of the answer and the path and touches no member of this component,
    // which may be destroyed meanwhile. CachePath runs here, on the calling thread.
    return std::make_unique<engine::WorkerResult<SettingsChoice>>(
        [answer = std::move(answer), cache = CachePath()] {
            return ChooseSettings(answer, cache);
        });
}

void DynamicAdNetworksId::Use(SettingsChoice choice) {
    for (const std::string& warning : choice.warnings) engine::Log::Warning("{}", warning);
    if (!choice.found) {
        // The shipped copy is the game's own small file, read here on the main thread.
        auto asset = engine::Resources::Load<engine::TextAsset>(balanceSettingsFileName);
        choice.text = asset ? asset->text : std::string();
        // A refused shipped copy leaves the members empty. ParseJson then changes no identifier
        // but still initialises the manager with the keys it already has.
        if (std::string why = ReadSettingsDocument(choice.text, choice.members); !why.empty())
            engine::Log::Warning("Ad network settings are not used: {}", why);
    }
    jsonToRead = std::move(choice.text);
    ParseJson(choice.members);
}

void DynamicAdNetworksId::ParseJson(const SettingsMembers& members) {
    struct Entry {
        const char* member;
        std::string DynamicAdNetworksId::*field;
    };
    static const Entry kTable[] = {
#define BB_AD_ID_ENTRY(member, field, property) {member, &DynamicAdNetworksId::field},
        BB_AD_NETWORK_IDS(BB_AD_ID_ENTRY)
#undef BB_AD_ID_ENTRY
    };
    AdMediationManager* manager = AdMediationManager::Instance().get();
    // Unknown names are ignored, and an identifier the document lacks keeps its value. Names
    // arrive in upper case, so two that differ only in case hit the same field and the later one
    // in the list wins.
    for (const SettingsMember& m : members) {
        for (const Entry& e : kTable) {
            if (m.name != e.member) continue;
            if (manager && m.name == "MEDIATION_ANDROIDAPPID") manager->appKey.androidKey = m.value;
            if (manager && m.name == "MEDIATION_IOSAPPID") manager->appKey.iosKey = m.value;
            this->*e.field = m.value;
            break;
        }
    }
    // Comes after the loop because the manager must have its keys before it initialises.
    if (manager) manager->InitializeForCurrentPlatform();
}

}  // namespace bladebolt
