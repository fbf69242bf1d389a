// The table reader's tests: records read as one TABLES section into a bare drawing.
#pragma once

#include "quorvane/io/dxf_read/tables.hpp"
#include "read_tags.hpp"

namespace read_tables_test {

struct Read {
    quorvane::doc::Drawing d = quorvane::doc::Drawing::bare();
    quorvane::io::dxf_read::ReadContext rx;
};

// Reads the records as one TABLES section into `r`.
inline void read_into(Read& r, const read_test::Pairs& records) {
    const auto rec = read_test::parse(records);
    quorvane::io::dxf_read::tables::tables(rec.all(), r.d, r.rx);
}

inline Read read(const read_test::Pairs& records) {
    Read r;
    read_into(r, records);
    return r;
}

}  // namespace read_tables_test
