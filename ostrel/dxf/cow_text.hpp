// A text that is either borrowed from its input (when processing changed
// nothing) or owned (when it had to be rebuilt). Decoders and unescapers return
// it so that the common case, plain text, costs no copy.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace ostrel::dxf {

class CowText {
public:
    static CowText borrowed(std::string_view text) { return CowText(text); }
    static CowText owned(std::string text) { return CowText(std::move(text)); }

    std::string_view view() const { return owned_ ? std::string_view(text_) : view_; }
    bool is_owned() const { return owned_; }
    // The owned text, or a copy of the borrowed one.
    std::string take() && { return owned_ ? std::move(text_) : std::string(view_); }

private:
    explicit CowText(std::string_view v) : view_(v) {}
    explicit CowText(std::string s) : text_(std::move(s)), owned_(true) {}

    std::string_view view_;
    std::string text_;
    bool owned_ = false;
};

}  // namespace ostrel::dxf
