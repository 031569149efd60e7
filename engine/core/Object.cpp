#include "engine/core/Object.h"

namespace engine {
namespace {
int NextId() {
    // Identifiers only need to be unique within the process; the counter is not game state.
    static int next = 0;
    return ++next;
}
}  // namespace

Object::Object() : token_(new LifeToken), id_(NextId()) {}

Object::~Object() {
    token_->alive = false;
    if (--token_->refs == 0) delete token_;
}

}  // namespace engine
