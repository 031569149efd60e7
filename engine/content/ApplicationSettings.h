#pragma once
// The program's identity as its content states it (content/application.json): the identifier,
// version and product name the game reports, and the folder its saved data goes in.
#include <string>

namespace engine {

// Reads `path` ({"identifier": ..., "version": ..., "productName": ..., "dataFolder": ...}) and
// makes it the application's identity. Returns an empty string on success, else a message naming
// the file and the entry; the identity is then unchanged.
std::string LoadApplicationSettings(const std::string& path);

}  // namespace engine
