/*
 * Reads the "ads" object of a JSON file into AdServiceSettings. LoadAdServiceSettings handles the
 * file and the outer shape, then Read takes the members one at a time, with ReadNumber for the
 * plain numbers. The first fault ends the reading and comes back as text with the file and member
 * path in front. Values are stored as they are checked, so those read before a fault stay in
 * `out`.
 */
#include "engine/ads/AdSettingsFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// An absent key counts as success and leaves `out` untouched, which is how defaults survive.
bool ReadNumber(const Json& ads, const char* key, float& out, std::string& error) {
    auto it = ads.find(key);
    if (it == ads.end()) return true;
    if (!it->is_number()) {
        error = std::string("/ads/") + key + ": expected a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

std::string Read(const Json& ads, AdServiceSettings& out) {
    std::string error;
    if (auto it = ads.find("network"); it != ads.end()) {
        if (!it->is_string()) return "/ads/network: expected a text";
        out.network = it->get<std::string>();
    }
    if (auto it = ads.find("loadLatency"); it != ads.end()) {
        // The size test must come before the indexing: a const array may not be indexed past its
        // end.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return "/ads/loadLatency: expected [min, max] seconds";
        out.minLatency = (*it)[0].get<float>();
        out.maxLatency = (*it)[1].get<float>();
    }
    for (auto [key, field] :
         {std::pair{"fillRate", &out.fillRate}, std::pair{"retrySeconds", &out.retrySeconds},
          std::pair{"videoSeconds", &out.videoSeconds},
          std::pair{"interstitialCloseDelay", &out.interstitialCloseDelay}})
        if (!ReadNumber(ads, key, *field, error)) return error;
    return {};
}

}  // namespace

std::string LoadAdServiceSettings(const std::string& file, AdServiceSettings& out) {
    std::string text;
    if (const FileReadStatus st = ReadWholeFile(file, kSettingsFileCap, text);
        st != FileReadStatus::Ok)
        return file + ": the services file " + Describe(st);
    // With exceptions off, malformed text gives a discarded value, which the object test below
    // also turns away.
    const Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return file + ": not a JSON object";
    auto ads = j.find("ads");
    if (ads == j.end()) return {};
    if (!ads->is_object()) return file + ": /ads: expected an object";
    if (std::string e = Read(*ads, out); !e.empty()) return file + ": " + e;
    return {};
}

}  // namespace engine
