#include "dravix/tables/records.hpp"

#include <utility>

#include "dravix/types/text.hpp"

namespace dravix {
namespace {

template <class R>
R named(std::string name) {
    R r;
    r.name = std::move(name);
    return r;
}

constexpr std::string_view MODEL_SPACE = "*Model_Space";
constexpr std::string_view PAPER_SPACE = "*Paper_Space";

}  // namespace

Layer Layer::make(std::string name) { return named<Layer>(std::move(name)); }

LineType LineType::make(std::string name, std::string description) {
    auto r = named<LineType>(std::move(name));
    r.description = std::move(description);
    return r;
}

TextStyle TextStyle::make(std::string name) { return named<TextStyle>(std::move(name)); }
BlockRecord BlockRecord::make(std::string name) { return named<BlockRecord>(std::move(name)); }
DimStyle DimStyle::make(std::string name) { return named<DimStyle>(std::move(name)); }
AppId AppId::make(std::string name) { return named<AppId>(std::move(name)); }
View View::make(std::string name) { return named<View>(std::move(name)); }
VPort VPort::make(std::string name) { return named<VPort>(std::move(name)); }
Ucs Ucs::make(std::string name) { return named<Ucs>(std::move(name)); }
VxTableRecord VxTableRecord::make(std::string name) { return named<VxTableRecord>(std::move(name)); }

bool BlockRecord::is_model_space() const { return ascii_iequal(name, MODEL_SPACE); }

bool BlockRecord::is_paper_space() const {
    if (name.size() < PAPER_SPACE.size() || !ascii_iequal(std::string_view(name).substr(0, PAPER_SPACE.size()), PAPER_SPACE))
        return false;
    if (name.size() == PAPER_SPACE.size()) return true;
    // A UTF-8 continuation byte would mean the name was cut inside a character.
    return (static_cast<unsigned char>(name[PAPER_SPACE.size()]) & 0xC0) != 0x80;
}

}  // namespace dravix
