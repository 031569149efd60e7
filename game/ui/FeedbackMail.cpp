/*
 * Builds a mail link by appending its parts in order, with the subject and body passed through a
 * bytewise encoder.
 */
#include "game/ui/FeedbackMail.h"

namespace bladebolt {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // At worst each byte becomes three characters, so the string never has to grow.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // A plain char may be negative, and its shifted value would then index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes %20.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string ComposeMailLink(std::string_view address, std::string_view subject,
                            std::string_view body) {
    std::string link = "mailto:";
    link += address;
    link += "?subject=";
    link += PercentEncode(subject);
    link += "&body=";
    link += PercentEncode(body);
    return link;
}

}  // namespace bladebolt
