// The least metadata an archival level accepts: a title and a creation date.
#pragma once

#include "ostrel/varnic/metadata.hpp"

namespace varnic_test {

inline ostrel::varnic::Metadata archival_metadata() {
    ostrel::varnic::Metadata m;
    m.title = "t";
    m.creation_date = ostrel::varnic::DateTime{2024, 1, 2, 3, 4, 5, 0, 0};
    return m;
}

}  // namespace varnic_test
