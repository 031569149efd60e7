#include "engine/input/Cursor.h"

namespace engine {
namespace {

// Process-wide like the cursor itself.
bool gVisible = true;

}  // namespace

bool Cursor::visible() {
    return gVisible;
}

void Cursor::SetVisible(bool visible) {
    gVisible = visible;
}

}  // namespace engine
