// Reading multiline text contents with their inline format codes into an
// MTextDocument. The parser never fails: every text gives a document, and what
// it does not understand stays as literal text or is skipped.
#pragma once

#include <string_view>

#include "dravix/entities/mtext_format/types.hpp"

namespace dravix::mtext_format {

// With merge_spans, neighbouring runs of equal properties join into one span.
MTextDocument parse_mtext(std::string_view contents, bool merge_spans);

}  // namespace dravix::mtext_format
