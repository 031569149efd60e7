#pragma once
// A fault in the game's content: names the file and the JSON pointer of the bad value.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string pointer, const std::string& message)
        : std::runtime_error(Format(file, pointer, message)),
          file_(std::move(file)),
          pointer_(std::move(pointer)) {}
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }

  private:
    static std::string Format(const std::string& f, const std::string& p, const std::string& m) {
        std::string s = f;
        if (!p.empty()) s += ": " + p;
        return s + ": " + m;
    }
    std::string file_;
    std::string pointer_;
};

}  // namespace engine
