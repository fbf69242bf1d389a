#include <gtest/gtest.h>

#include "quorvane/io/orvi_dwg_hatch.hpp"

namespace {

using quorvane::io::orvi_dwg_hatch::degrees;

TEST(ReadDwgHatch, EllipticEdgeParametersBecomeDegrees) {
    struct Case {
        const char* what;
        std::string in;
        std::optional<std::string> out;
    };
    const std::vector<Case> cases{
        {"no hatch at all", "0\nLINE\n50\n1.5\n", std::nullopt},
        {"elliptic edge", "0\nHATCH\n72\n3\n10\n0\n40\n0.5\n50\n0\n51\n1.5707963267948966\n73\n1\n",
         "0\nHATCH\n72\n3\n10\n0\n40\n0.5\n50\n0\n51\n90\n73\n1\n"},
        {"circular edge and pattern angles kept", "0\nHATCH\n72\n2\n50\n1.5\n51\n3\n52\n1\n53\n1\n", std::nullopt},
        {"elliptic edge of another record", "0\nELLIPSE\n72\n3\n50\n1\n0\nHATCH\n", std::nullopt},
        {"line ends kept", "0\r\nHATCH\r\n72\r\n3\r\n50\r\n-0.004363323129985824\r\n",
         "0\r\nHATCH\r\n72\r\n3\r\n50\r\n-0.25\r\n"},
        {"padded codes", "  0\nHATCH\n 72\n3\n 51\n0.7941248096574199\n", "  0\nHATCH\n 72\n3\n 51\n45.5\n"},
        // Group codes and the edge type are read as the tag codec reads them.
        {"leading zeros, signs and blanks", "0\nHATCH\n072\n+3\n050\n1\n\t51\u3000\n0.5\n",
         "0\nHATCH\n072\n+3\n050\n57.29577951308232\n\t51\u3000\n28.64788975654116\n"},
        {"an edge type written as a real", "0\nHATCH\n72\n3.0\n50\n1\n", "0\nHATCH\n72\n3.0\n50\n57.29577951308232\n"},
        {"a code that is no number is no code", "0\nHATCH\n72x\n3\n50\n1\n", std::nullopt},
        {"a 51 ends the edge", "0\nHATCH\n72\n3\n51\n1\n50\n1\n", "0\nHATCH\n72\n3\n51\n57.29577951308232\n50\n1\n"},
        {"a value that is no number", "0\nHATCH\n72\n3\n50\nx\n51\n0", "0\nHATCH\n72\n3\n50\nx\n51\n0\n"},
        {"a source count ends the edge", "0\nHATCH\n72\n3\n97\n0\n50\n1\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(degrees(c.in), c.out) << c.what;
}

}  // namespace
