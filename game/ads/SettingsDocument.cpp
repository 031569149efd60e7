#include "game/ads/SettingsDocument.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace bladebolt {
namespace {

using Json = nlohmann::json;

// Upper case in ASCII only: a locale's rules must not turn a member name into another.
std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::string ReadSettingsDocument(std::string_view text, SettingsMembers& out) {
    out.clear();
    if (text.empty()) return "it is empty";
    // The parser itself keeps its nesting on a list, not on the stack; what is bounded here is
    // what comes after it (the text form of a value is written by recursion).
    bool tooDeep = false;
    // `depth` counts the containers around an event: a container opened at depth d is level d+1.
    const Json::parser_callback_t bound = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (!opens || depth < kMaxSettingsDepth) return true;
        tooDeep = true;
        return false;
    };
    const Json doc = Json::parse(text.begin(), text.end(), bound, /*allow_exceptions=*/false);
    if (tooDeep) return fmt::format("it is nested deeper than {} levels", kMaxSettingsDepth);
    if (doc.is_discarded()) return "it is not valid JSON";
    if (!doc.is_object()) return "it is not a JSON object";
    out.reserve(doc.size());
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_null()) continue;  // outside the format: what is there is kept
        out.push_back({AsciiUpper(it.key()),
                       it->is_string() ? it->get<std::string>()
                                       : it->dump(-1, ' ', false, Json::error_handler_t::replace)});
    }
    return {};
}

}  // namespace bladebolt
