#pragma once
// The feedback mail link of the review prompt.
#include <string>
#include <string_view>

namespace bladebolt {

// `text` with every byte outside the unreserved characters (letters, digits, "-._~") written as
// %XX, so spaces, "&", "#" and "?" cannot cut or break a link.
std::string PercentEncode(std::string_view text);

// "mailto:ADDRESS?subject=SUBJECT&body=BODY" with the subject and body percent-encoded.
std::string ComposeMailLink(std::string_view address, std::string_view subject,
                            std::string_view body);

}  // namespace bladebolt
