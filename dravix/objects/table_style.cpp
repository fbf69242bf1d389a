#include "dravix/objects/table_style.hpp"

namespace dravix {

TableStyle TableStyle::make(std::string name) {
    TableStyle s;
    s.name = std::move(name);
    for (RowCellStyle* row : {&s.header_row, &s.title_row}) {
        row->text_height = 0.25;
        row->alignment = 2;
    }
    return s;
}

void TableStyle::set_all_text_styles(const std::string& name, std::optional<Handle> handle) {
    for (RowCellStyle* row : {&data_row, &header_row, &title_row}) {
        row->text_style_name = name;
        row->text_style = handle;
    }
}

}  // namespace dravix
