#include "ostrel/ui/capture.hpp"

#include <fmt/format.h>

namespace ostrel::ui::capture {

struct Shared {
    enum class State : std::uint8_t { Pending, Ready, Failed, Taken, Closed };
    std::function<void()> repaint;
    std::uint64_t limit = 0;
    std::mutex lock;
    State state = State::Pending;
    std::shared_ptr<const Image> image;
    std::optional<CaptureError> error;
};

std::string CaptureError::message() const {
    switch (kind) {
    case DimensionOverflow: return fmt::format("screenshot dimensions {}\u00d7{} overflow the checked pixel or byte count", a, b);
    case PixelCountMismatch: return fmt::format("screenshot has {} pixels for its {}\u00d7{} dimensions", c, a, b);
    case TooLarge: return fmt::format("screenshot uses {} bytes, over the {}-byte per-image limit", a, b);
    }
    return "screenshot error";
}

std::optional<CaptureError> check(std::uint64_t width, std::uint64_t height, std::uint64_t pixels, std::uint64_t limit) {
    if (width == 0 || height == 0) return CaptureError{CaptureError::PixelCountMismatch, width, height, pixels};
    const unsigned __int128 count = static_cast<unsigned __int128>(width) * height;
    if (count >= (static_cast<unsigned __int128>(1) << 62U))
        return CaptureError{CaptureError::DimensionOverflow, width, height, 0};
    if (pixels != static_cast<std::uint64_t>(count))
        return CaptureError{CaptureError::PixelCountMismatch, width, height, pixels};
    const auto bytes = static_cast<std::uint64_t>(count) * 4;
    if (bytes > limit) return CaptureError{CaptureError::TooLarge, bytes, limit, 0};
    return std::nullopt;
}

std::pair<CaptureSlot, CaptureSlot::Callback> CaptureSlot::create(std::function<void()> repaint, std::uint64_t limit) {
    auto shared = std::make_shared<Shared>();
    shared->repaint = std::move(repaint);
    shared->limit = limit;
    std::weak_ptr<Shared> weak = shared;
    return {CaptureSlot(std::move(shared)), [weak](std::shared_ptr<const Image> image) { complete(weak, std::move(image)); }};
}

CaptureSlot& CaptureSlot::operator=(CaptureSlot&& other) noexcept {
    if (this != &other) {
        close();
        shared_ = std::move(other.shared_);
    }
    return *this;
}

CaptureSlot::~CaptureSlot() { close(); }

void CaptureSlot::close() {
    if (!shared_) return;
    std::shared_ptr<const Image> released;
    {
        std::lock_guard guard(shared_->lock);
        shared_->state = Shared::State::Closed;
        released = std::move(shared_->image);
    }
}

std::optional<Result> CaptureSlot::take() {
    if (!shared_) return std::nullopt;
    std::lock_guard guard(shared_->lock);
    if (shared_->state == Shared::State::Ready) {
        shared_->state = Shared::State::Taken;
        return Result{std::move(shared_->image)};
    }
    if (shared_->state == Shared::State::Failed) {
        shared_->state = Shared::State::Taken;
        return Result{*shared_->error};
    }
    return std::nullopt;
}

void complete(const std::weak_ptr<Shared>& weak, std::shared_ptr<const Image> image) {
    auto shared = weak.lock();
    if (!shared || !image) return;
    auto error = check(image->width, image->height, image->pixels(), shared->limit);
    {
        std::lock_guard guard(shared->lock);
        if (shared->state != Shared::State::Pending) return;
        if (error) {
            shared->state = Shared::State::Failed;
            shared->error = error;
        } else {
            shared->state = Shared::State::Ready;
            shared->image = std::move(image);
        }
    }
    if (shared->repaint) shared->repaint();
}

}  // namespace ostrel::ui::capture
