#pragma once
// What a rewarded-video provider offers and what a requester of a video implements.

namespace bladebolt {

enum class VideoResult { RewardPlayer = 0, DoNotRewardPlayer = 1 };

class AdStatusCallback {
  public:
    virtual ~AdStatusCallback() = default;
    virtual void onVideoAdWatched(VideoResult result) = 0;
    virtual void onVideoFailed() = 0;
};

class AdvertisingManager {
  public:
    virtual ~AdvertisingManager() = default;
    virtual bool isVideoReady() = 0;
    virtual void ShowRewardedAd(AdStatusCallback* objectToCallback) = 0;
};

}  // namespace bladebolt
