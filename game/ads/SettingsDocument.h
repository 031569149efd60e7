#pragma once
// Reads the remote ad-network settings document: a JSON object whose members name identifiers.
// The text comes from outside (a server's answer, a file in the data folder), so its nesting is
// bounded while it is read: containers nested more than kMaxSettingsDepth levels deep (the
// document's own object is the first) refuse the whole document, so nothing ever walks outside
// data by recursion.
#include <string>
#include <string_view>
#include <vector>

namespace bladebolt {

// The document is flat; this leaves room for any value a hand-edited one might hold.
inline constexpr int kMaxSettingsDepth = 64;

struct SettingsMember {
    std::string name;   // in ASCII upper case: member names match in any case
    std::string value;  // a string's own text; any other value in its JSON text form
};
using SettingsMembers = std::vector<SettingsMember>;

// Why `text` is not a settings document ("it is not valid JSON", ...), or empty when it is one;
// then its members, null values left out, are in `out`.
std::string ReadSettingsDocument(std::string_view text, SettingsMembers& out);

}  // namespace bladebolt
