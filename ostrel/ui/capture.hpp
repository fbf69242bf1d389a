#pragma once
// A slot that receives one screenshot of a viewport from the toolkit's screenshot
// callback, checks its size against its pixels and a byte limit, and hands it to the
// code that asked for it. The callback holds the slot's state only weakly, so a slot
// dropped while a screenshot is still on its way frees everything; the image then dies
// with the callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ostrel::ui::capture {

// Top-down RGBA pixels, four bytes each.
struct Image {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t pixels() const { return rgba.size() / 4; }
};

struct CaptureError {
    enum Kind : std::uint8_t { DimensionOverflow, PixelCountMismatch, TooLarge };
    Kind kind;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::uint64_t c = 0;
    std::string message() const;
    friend bool operator==(const CaptureError&, const CaptureError&) = default;
};

using Result = std::variant<std::shared_ptr<const Image>, CaptureError>;

// Checks an image against its dimensions and the byte limit.
std::optional<CaptureError> check(std::uint64_t width, std::uint64_t height, std::uint64_t pixels, std::uint64_t limit);

struct Shared;

class CaptureSlot {
public:
    using Callback = std::function<void(std::shared_ptr<const Image>)>;

    // The slot and the callback to pass with the screenshot request; `repaint` asks the
    // toolkit to run the viewport again so that `take` is polled soon.
    static std::pair<CaptureSlot, Callback> create(std::function<void()> repaint, std::uint64_t limit);

    CaptureSlot(CaptureSlot&&) noexcept = default;
    CaptureSlot& operator=(CaptureSlot&&) noexcept;
    ~CaptureSlot();

    // The result once the callback delivered it; handed out once.
    std::optional<Result> take();
    void close();

private:
    explicit CaptureSlot(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
};

// The body of the callback: checks the image and stores the result while the slot waits.
void complete(const std::weak_ptr<Shared>& weak, std::shared_ptr<const Image> image);

}  // namespace ostrel::ui::capture
