/*
 * Keeps the store in a function-local static built on first use; Close assigns a fresh value, so
 * references from Store() stay valid.
 */
#include "engine/content/PlayerPrefs.h"

#include <filesystem>

namespace engine {

PrefStore& PlayerPrefs::Store() {
    static PrefStore store;
    return store;
}

void PlayerPrefs::Open(const std::string& dataDir) {
    Close();
    Store().Load((std::filesystem::path(dataDir) / "prefs.json").string());
}

void PlayerPrefs::Close() {
    PrefStore& store = Store();
    if (store.dirty()) store.Save();
    store = PrefStore();
}

}  // namespace engine
