#pragma once
// Where the review prompt sends the player: the store page and the feedback mail's address and
// subject. A JSON settings file under content/Resources, loaded as an asset:
//   {"reviewPrompt": {"storePage": "https://...", "feedbackEmail": "...",
//                     "feedbackSubject": "..."}}
#include <string>

namespace bladebolt {

struct ReviewSettings {
    std::string storePage;
    std::string feedbackEmail;
    std::string feedbackSubject;
};

// Makes the settings loadable by resource path (a content field of asset type then names them).
void RegisterReviewSettingsLoader();

}  // namespace bladebolt
