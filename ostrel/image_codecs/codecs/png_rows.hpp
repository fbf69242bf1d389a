// Streaming PNG writing: the header first, then bands of rows as the caller produces
// them, then the end. A renderer can so encode a tall picture without holding its
// converted rows twice. The bytes go to a caller-owned string that must outlive the
// writer.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "ostrel/image_codecs/image.hpp"

namespace ostrel::image_codecs {

// What every encoder of the layer is given; the standard settings are the defaults.
struct EncodeSettings {
    int compression = 6;  // zlib level 0..9
};

namespace codecs::png {

class PngRows {
public:
    // Starts the file in `sink`: signature and header of a picture as wide and of the
    // same colour and sample type as `first` (its rows are not written) and `rows` high.
    static std::expected<PngRows, CodecError> create(std::string& sink, const image::Image& first,
                                                     std::uint32_t rows, const EncodeSettings& settings);

    PngRows(PngRows&&) noexcept;
    PngRows& operator=(PngRows&&) noexcept;
    ~PngRows();

    // Appends the picture's rows; refuses another width or type and rows past the height.
    std::expected<void, CodecError> push(const image::Image& rows);
    // Writes the end; refuses while rows are missing.
    std::expected<void, CodecError> finish();

    // The encoder's own state, opaque outside the encoder.
    struct State;

private:
    explicit PngRows(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace codecs::png
}  // namespace ostrel::image_codecs
