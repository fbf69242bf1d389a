// A small XMP packet writer: properties of the few schemas a PDF document uses, written
// in the order they are added, with every namespace declared once on one description.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::varnic {

class XmpWriter {
public:
    void property(std::string_view prefix, std::string_view name, std::string_view value);
    void lang_alt(std::string_view prefix, std::string_view name, std::string_view value);
    void seq(std::string_view prefix, std::string_view name, const std::vector<std::string>& items);
    void bag(std::string_view prefix, std::string_view name, const std::vector<std::string>& items);
    // A raw element body already in XMP form (for structured values).
    void raw(std::string_view prefix, std::string_view name, std::string body);
    void pdfa_extension_schemas(bool with_pdfua);
    std::string finish() const;

    static std::string escape(std::string_view s);

private:
    struct Entry {
        std::string prefix, name, body;
    };
    std::vector<Entry> entries_;
};

}  // namespace ostrel::varnic
