#pragma once
// Holds the identifiers the game presents to ad networks, as read from the remote settings
// document (or its cached or shipped copy), and hands the ad-mediation keys to the ad manager,
// which it then initialises. Keeps its first instance(); survives scene loads.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/WorkerTask.h"
#include "game/ads/SettingsChoice.h"
#include "game/core/GameState.h"

// Member name of the document, field, property: one line per identifier, in document order.
#define BB_AD_NETWORK_IDS(X)                                                           \
    X("ADCOLONY_APPID", adcolonyAppId, AdcolonyAppId)                                  \
    X("ADCOLONY_INTERSTITIALID", adcolonyInterstitialId, AdcolonyInterstitialId)       \
    X("ADCOLONY_REWARDEDID", adcolonyRewardedId, AdcolonyRewardedId)                   \
    X("ADMOB_APPID", admobAppId, AdmobAppId)                                           \
    X("ADMOB_INTERSTITIALID", admobInterstitialId, AdmobInterstitialId)                \
    X("ADMOB_REWARDEDID", admobRewardedId, AdmobRewardedId)                            \
    X("APPLOVIN_APPID", applovinAppId, ApplovinAppId)                                  \
    X("APPLOVIN_INTERSTITIALID", applovinInterstitialId, ApplovinInterstitialId)       \
    X("APPLOVIN_REWARDEDID", applovinRewardedId, ApplovinRewardedId)                   \
    X("CHARTBOOST_APPID", chartboostAppId, ChartboostAppId)                            \
    X("CHARTBOOST_INTERSTITIALID", chartboostInterstitialId, ChartboostInterstitialId) \
    X("CHARTBOOST_REWARDEDID", chartboostRewardedId, ChartboostRewardedId)             \
    X("HEYZAP_APPID", heyzapAppId, HeyzapAppId)                                        \
    X("HEYZAP_INTERSTITIALID", heyzapInterstitialId, HeyzapInterstitialId)             \
    X("HEYZAP_REWARDEDID", heyzapRewardedId, HeyzapRewardedId)                         \
    X("MEDIATION_ANDROIDAPPID", mediationAndroidAppId, MediationAndroidAppId)          \
    X("MEDIATION_IOSAPPID", mediationIosAppId, MediationIosAppId)                      \
    X("HOUSEADS_APPID", houseadsAppId, HouseadsAppId)                                  \
    X("HOUSEADS_INTERSTITIALID", houseadsInterstitialId, HouseadsInterstitialId)       \
    X("HOUSEADS_REWARDEDID", houseadsRewardedId, HouseadsRewardedId)                   \
    X("VUNGLE_APPID", vungleAppId, VungleAppId)                                        \
    X("VUNGLE_INTERSTITIALID", vungleInterstitialId, VungleInterstitialId)             \
    X("VUNGLE_REWARDEDID", vungleRewardedId, VungleRewardedId)

namespace bladebolt {

class DynamicAdNetworksId : public engine::Behaviour {
    BB_COMPONENT(DynamicAdNetworksId)
  public:
    static engine::Ref<DynamicAdNetworksId>& instance() {
        return GameState::Current().adNetworksSettings;
    }
    static constexpr const char* balanceSettingsFileName = "balance-settings";

    void Awake() override;
    void Start() override;

    // The document's address as built at creation (folder name with its spaces); the request
    // itself goes to requestURL(), where the folder and the stamp are percent-encoded. Empty
    // when no settings server is configured.
    const std::string& DynamicIdsURL() const { return dynamicIdsURL; }
    const std::string& requestURL() const { return requestURL_; }
    const std::string& cacheFile() const { return dataPath; }

#define BB_AD_ID_PROPERTY(member, field, property) \
    const std::string& property() const {          \
        return field;                              \
    }
    BB_AD_NETWORK_IDS(BB_AD_ID_PROPERTY)
#undef BB_AD_ID_PROPERTY

    // A document arrived from the server: cache it and use it (unless it is not a settings
    // document at all, then the cached or shipped copy is used instead).
    void UseNewSettings(const std::string& jsonText);
    // No document arrived: the cached copy, or else the shipped one.
    void UseCurrentSettings();

    // The same choice with its reading, parsing and caching away from the frame (`answer` empty:
    // none arrived). Once the task is done, Use() takes its result on the main thread.
    std::unique_ptr<engine::WorkerResult<SettingsChoice>> ChooseInBackground(std::string answer);
    void Use(SettingsChoice choice);

    // The clock text with "/", ":", " " and "PM" taken out: 12/17/2024 3:05:09 PM gives
    // 1217202430509 (an "AM" stays).
    static std::string Stamp(std::string_view dateText);
    // The device's default text of the local date and time: M/d/yyyy h:mm:ss AM|PM.
    static std::string DeviceDateText();

  private:
    const std::string& CachePath();
    void ParseJson(const SettingsMembers& members);

    std::string dynamicIdsURL;
    std::string requestURL_;
#define BB_AD_ID_FIELD(member, field, property) std::string field;
    BB_AD_NETWORK_IDS(BB_AD_ID_FIELD)
#undef BB_AD_ID_FIELD
    std::string jsonToRead;
    std::string dataPath;
};

}  // namespace bladebolt
