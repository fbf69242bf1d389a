#include "dravix/entities/mtext_format/types.hpp"

namespace dravix::mtext_format {

void MTextParagraph::push_span_merged(MTextSpan span) {
    if (!spans.empty()) {
        MTextSpan& last = spans.back();
        if (!last.stacking && !span.stacking && last.properties == span.properties) {
            last.text += span.text;
            return;
        }
    }
    spans.push_back(std::move(span));
}

std::string MTextParagraph::to_plain_text() const {
    std::string out;
    for (const auto& s : spans) {
        if (!s.stacking) {
            out += s.text;
            continue;
        }
        out += s.stacking->numerator;
        out += s.stacking->stack_type == StackType::Tolerance ? " " : "/";
        out += s.stacking->denominator;
    }
    return out;
}

std::string MTextDocument::to_plain_text() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        out += paragraphs[i].to_plain_text();
    }
    return out;
}

}  // namespace dravix::mtext_format
