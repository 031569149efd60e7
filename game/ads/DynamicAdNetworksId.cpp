/*
 * Builds the settings address, picks the text to use and applies it. Awake prepares the address
 * that LoadAdNetworksSettings requests; that routine then calls UseNewSettings or
 * UseCurrentSettings. Both leave their choice in jsonToRead, falling back from server to cache to
 * shipped copy, and end in ParseJson, which fills the fields and starts the ad manager.
 */
#include "game/ads/DynamicAdNetworksId.h"

#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/NetSystem.h"
#include "game/ads/AdMediationManager.h"
#include "game/ads/SettingsFiles.h"

namespace bladebolt {

using Json = nlohmann::json;

namespace {

constexpr const char* kPath = "/DynamicVariables/{0}/balance-settings.json?q={1}";
constexpr const char* kFolderSuffix = " AdNetworks Settings";
constexpr const char* kCacheName = "/balance-settings.json";

// Upper case in ASCII only: a locale's rules must not turn a member name into another.
std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Trailing slashes are dropped because kPath begins with one. An address of slashes alone becomes
// empty and counts as no server.
std::string BaseAddress() {
    engine::NetSystem* net = engine::NetSystem::Current();
    std::string base = net ? net->remoteSettingsUrl() : std::string();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// Why a text is not a settings document, or empty when it is one (a JSON object).
std::string NotADocument(const std::string& text, Json& parsed) {
    if (text.empty()) return "it is empty";
    // The last argument turns exceptions off, so bad input comes back as a discarded value.
    parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return "it is not valid JSON";
    if (!parsed.is_object()) return "it is not a JSON object";
    return {};
}

}  // namespace

std::string DynamicAdNetworksId::Stamp(std::string_view dateText) {
    std::string out;
    out.reserve(dateText.size());
    for (size_t i = 0; i < dateText.size(); ++i) {
        const char c = dateText[i];
        if (c == '/' || c == ':' || c == ' ') continue;
        // At the last character substr returns just that one, so the comparison is false and
        // nothing is read past the end. 1/5/2024 12:07:03 AM gives 152024120703AM.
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
    // Hours 0 and 12 both read 12, and 15 reads 3.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900,
                       hour12, t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
}

void DynamicAdNetworksId::Awake() {
    // The first instance stays and a later one destroys its own object, unlike AdMediationManager,
    // where the later one takes over.
    if (!instance()) {
        instance() = this;
        engine::Runtime::Current()->DontDestroyOnLoad(gameObject());
    } else {
        engine::Runtime::Current()->Destroy(gameObject());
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
    dataPath = engine::Application::persistentDataPath() + kCacheName;
}

void DynamicAdNetworksId::UseNewSettings(const std::string& jsonText) {
    Json parsed;
    if (std::string why = NotADocument(jsonText, parsed); !why.empty()) {
        // An error page or a cut-off answer must not replace a good cache.
        engine::Log::Warning("Ad network settings from the server are not used: {}", why);
        UseCurrentSettings();
        return;
    }
    // Taken before the cache is written, so a failed write costs only the cached copy, not this
    // run's settings.
    jsonToRead = jsonText;
    if (dataPath.empty()) dataPath = engine::Application::persistentDataPath() + kCacheName;
    if (!WriteTextFileAtomically(dataPath, jsonText))
        engine::Log::Warning("Ad network settings could not be cached in {}", dataPath);
    ParseJson();
}

void DynamicAdNetworksId::UseCurrentSettings() {
    // Covers a call made before Start has set the path.
    if (dataPath.empty()) dataPath = engine::Application::persistentDataPath() + kCacheName;
    // A cache that is missing or is not a JSON object leads to the shipped copy.
    if (!TakeCache()) TakeShipped();
    ParseJson();
}

bool DynamicAdNetworksId::TakeCache() {
    std::string text;
    if (!ReadTextFile(dataPath, text)) return false;
    Json parsed;
    if (std::string why = NotADocument(text, parsed); !why.empty()) {
        engine::Log::Warning("Cached ad network settings are not used: {}", why);
        return false;
    }
    jsonToRead = std::move(text);
    return true;
}

void DynamicAdNetworksId::TakeShipped() {
    auto asset = engine::Resources::Load<engine::TextAsset>(balanceSettingsFileName);
    // A missing asset gives an empty text, which ParseJson reports before it initialises the
    // manager with the keys it already has.
    jsonToRead = asset ? asset->text : std::string();
}

void DynamicAdNetworksId::ParseJson() {
    struct Entry {
        const char* member;
        std::string DynamicAdNetworksId::*field;
    };
    // The member names here are upper case, which is why each key goes through AsciiUpper before
    // the comparison: "AdMob_AppId" matches "ADMOB_APPID".
    static const Entry kTable[] = {
#define BB_AD_ID_ENTRY(member, field, property) {member, &DynamicAdNetworksId::field},
        BB_AD_NETWORK_IDS(BB_AD_ID_ENTRY)
#undef BB_AD_ID_ENTRY
    };
    Json doc;
    if (std::string why = NotADocument(jsonToRead, doc); !why.empty())
        engine::Log::Warning("Ad network settings are not used: {}", why);
    AdMediationManager* manager = AdMediationManager::Instance().get();
    // False for a rejected text, so the fields and keys keep their values.
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it->is_null()) continue;  // outside the format: keep what is there
            const std::string name = AsciiUpper(it.key());
            for (const Entry& e : kTable) {
                if (name != e.member) continue;
                // dump() would put quotes around a string, so strings are read directly; an
                // unquoted 12345 becomes "12345".
                std::string value = it->is_string() ? it->get<std::string>() : it->dump();
                if (manager && name == "IRONSOURCE_ANDROIDAPPID")
                    manager->appKey.androidKey = value;
                if (manager && name == "IRONSOURCE_IOSAPPID") manager->appKey.iosKey = value;
                // Moves the value away, so the copies for the manager have to be made first.
                this->*e.field = std::move(value);
                break;
            }
        }
    }
    // Runs even when no document was usable, because AdMediationManager::Start leaves
    // initialisation to this class whenever an instance exists.
    if (manager) manager->InitializeForCurrentPlatform();
}

}  // namespace bladebolt
