// Switching and closing documents. A running command belongs to the document it
// started on, so it is ended before another document becomes active or its own
// document goes away.
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {

bool Session::switch_document(std::size_t index) {
    if (index >= docs_.size()) return false;
    if (index == active_) return true;
    if (prompting()) cancel();
    active_ = index;
    ++doc_generation_;
    return true;
}

bool Session::close_document(std::size_t index) {
    if (index >= docs_.size()) return false;
    if (prompting()) cancel();
    docs_.erase(docs_.begin() + static_cast<std::ptrdiff_t>(index));
    if (active_ > index || active_ >= docs_.size()) active_ = docs_.empty() ? 0 : (active_ > index ? active_ - 1 : docs_.size() - 1);
    ++doc_generation_;
    return true;
}

}  // namespace quorvane::engine
