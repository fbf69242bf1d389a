#include "quorvane/doc/plot/plotter.hpp"

#include "quorvane/base/record_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::doc::plotter {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

DevicePaper paper(std::string name, double w, double h, std::array<double, 4> margins = {}) {
    return DevicePaper{std::move(name), w, h, margins};
}

std::vector<std::string> paper_names(const PlotterConfig& c) {
    std::vector<std::string> out;
    for (const auto& p : c.papers) out.push_back(p.name);
    return out;
}

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(PlotterNames, ParsingCleaningAndKeys) {
    EXPECT_EQ(parse_plot_output(" PnG\t"), PlotOutput::Png);
    EXPECT_EQ(parse_plot_output("svg"), PlotOutput::Svg);
    EXPECT_EQ(parse_plot_output("Pdf"), PlotOutput::Pdf);
    EXPECT_EQ(parse_plot_output(""), std::nullopt);
    EXPECT_EQ(parse_plot_output("pdfx"), std::nullopt);

    struct Case {
        std::string given, cleaned, key;
    };
    const std::vector<Case> cases = {
        {"  ISO A4 ", "ISO A4", "isoa4"},
        {"iso_a4", "iso_a4", "isoa4"},
        {"ISO-A4\u3000", "ISO-A4", "isoa4"},
        {"A\x01\x7F\xC2\x85" "B\tC D", "ABC D", "abcd"},  // U+0085 is a control character too
        {"\x01  x", "x", "x"},                            // trimmed again once the control character is gone
        {"Ärger Ü", "Ärger Ü", "ÄrgerÜ"},                 // only ASCII letters are lowered
        {repeat("é", 120), repeat("é", 100), repeat("é", 100)},
        {repeat("a", 99) + "  b", repeat("a", 99), repeat("a", 99)},  // the cut leaves a blank, trimmed again
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clean_name(c.given), c.cleaned) << c.given;
        EXPECT_EQ(key(clean_name(c.given)), c.key) << c.given;
    }
}

TEST(PlotterFileName, KeepsLettersDigitsAndAFewMarks) {
    struct Case {
        std::string given;
        std::optional<std::string> want;
    };
    const std::vector<Case> cases = {
        {"HP DesignJet 2.1", "HP DesignJet 2_1.plotter.json"},
        {"a/b:c\\d.e", "a_b_c_d_e.plotter.json"},
        {" My (big) plotter +1, -x ", "My (big) plotter +1, -x.plotter.json"},
        {"Tracé Ünïcode", "Tracé Ünïcode.plotter.json"},
        // Thai vowel signs are alphabetic; tone marks and the silencer are not.
        {"เครื่องพิมพ์", "\u0E40\u0E04\u0E23\u0E37_\u0E2D\u0E07\u0E1E\u0E34\u0E21\u0E1E_.plotter.json"},
        {"Ⅻ ½ ٣", "Ⅻ ½ ٣.plotter.json"},
        {"a\u00A0b*c?", "a_b_c_.plotter.json"},
        {".hidden", "_hidden.plotter.json"},
        {"\x01 \t\x7F", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(plotter_file_name(c.given), c.want) << c.given;
}

TEST(PlotterFileName, LongNamesFitTheFileNameLimit) {
    struct Case {
        std::string given;
        std::string stem;  // the file name without ".plotter.json"
    };
    const std::vector<Case> cases = {
        {repeat("a", 150), repeat("a", 100)},
        {repeat("😀a", 60), repeat("_a", 50)},
        {repeat("ก", 100), repeat("ก", 80)},             // 300 bytes of Thai: 80 whole letters fit in 242
        {"x" + repeat("ก", 99), "x" + repeat("ก", 80)},  // 241 bytes; one more letter would pass 242
        {repeat("ก", 80) + " " + repeat("ก", 19), repeat("ก", 80)},  // a blank left at the end goes
    };
    for (const auto& c : cases) {
        auto name = plotter_file_name(c.given);
        ASSERT_TRUE(name) << c.given;
        EXPECT_EQ(*name, c.stem + ".plotter.json");
        EXPECT_LE(name->size(), MAX_FILE_NAME_BYTES);
    }
}

TEST(PlotterFileName, NamesSharingOneFileAreDetected) {
    struct Case {
        std::string a, b;
        bool clash;
    };
    const std::vector<Case> cases = {
        {"A/B", "A:B", true},
        {"Plotter 2.1", "Plotter 2_1", true},
        {repeat("ก", 85) + "x", repeat("ก", 85) + "y", true},  // differ only past the cut
        {"Plotter", " Plotter ", false},                      // the same device
        {"Plotter", "plotter", false},                        // different files
        {"A/B", "A B", false},
        {"\x01", "\x02", false},  // neither has a file
    };
    for (const auto& c : cases) EXPECT_EQ(plotter_file_clash(c.a, c.b), c.clash) << c.a << " | " << c.b;
}

TEST(PlotterPaper, SanitisingTurnsUprightClampsAndNames) {
    struct Case {
        const char* what;
        DevicePaper given;
        DevicePaper want;
    };
    const std::vector<Case> cases = {
        {"landscape turns upright", paper("A3", 420, 297), paper("A3", 297, 420)},
        {"zero and NaN", paper("P", 0, NaN, {1, 0, 0, 0}), paper("P", 1, 1)},
        {"infinite and huge", paper("P", INF, -INF), paper("P", 1, 1)},
        {"too large", paper("P", 9000, 6000), paper("P", 5080, 5080)},
        {"margins fill the width", paper("P", 200, 300, {100, 10, 100, 10}), paper("P", 200, 300)},
        {"margins leave a sliver", paper("P", 200.5, 300, {100, 10, 100, 10}), paper("P", 200.5, 300, {100, 10, 100, 10})},
        {"margins fill the height", paper("P", 200, 300, {0, 150, 0, 150}), paper("P", 200, 300)},
        {"margins clamped", paper("P", 5000, 5000, {-5, NaN, 2000, INF}), paper("P", 5000, 5000, {0, 0, 1000, 0})},
        {"unnamed", paper(" \t", 297, 210), paper("User (210.00 x 297.00 MM)", 210, 297)},
        {"unnamed fraction", paper("", 215.9, 279.4), paper("User (215.90 x 279.40 MM)", 215.9, 279.4)},
        {"unnamed clamped", paper("\x01", NaN, 1e9), paper("User (1.00 x 5080.00 MM)", 1, 5080)},
    };
    for (const auto& c : cases) {
        const DevicePaper got = c.given.sanitized();
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(got.sanitized(), got) << c.what;
    }
}

TEST(PlotterConfig, SanitisingKeepsTheInvariants) {
    struct Case {
        std::uint32_t given, want;
    };
    for (const auto& c : {Case{0, 50}, Case{49, 50}, Case{300, 300}, Case{2400, 2400}, Case{10000, 2400}}) {
        PlotterConfig cfg;
        cfg.resolution = c.given;
        EXPECT_EQ(cfg.sanitized().resolution, c.want) << c.given;
    }

    PlotterConfig cfg;
    cfg.name = " \x01" "Dev\x02" "ice ";
    cfg.description = "  line one\r\n\tline two\x7F\xC2\x9F" + repeat("é", 1200);
    cfg.papers = {paper("", 210, 297), paper("", 297, 210), paper("ISO A4", 210, 297), paper("iso_a4", 1, 1),
                  paper("A3", 297, 420)};
    cfg.default_paper_name = "a-3";
    const PlotterConfig s = cfg.sanitized();
    EXPECT_EQ(s.name, "Device");
    EXPECT_EQ(s.description, "  line one\nline two" + repeat("é", 1000 - 19));
    EXPECT_EQ(paper_names(s), (std::vector<std::string>{"User (210.00 x 297.00 MM)", "ISO A4", "A3"}));
    EXPECT_EQ(s.default_paper_name, "A3");
    EXPECT_EQ(s.sanitized(), s);

    cfg.default_paper_name = "A5";  // names no paper: the first paper stands in
    EXPECT_EQ(cfg.sanitized().default_paper_name, "User (210.00 x 297.00 MM)");
    cfg.papers.clear();
    EXPECT_EQ(cfg.sanitized().default_paper_name, "");
}

TEST(PlotterConfig, AtMost512PapersAreConsidered) {
    PlotterConfig distinct;
    for (int i = 0; i < 600; ++i) distinct.papers.push_back(paper("P" + std::to_string(i), 100, 100));
    const PlotterConfig d = distinct.sanitized();
    ASSERT_EQ(d.papers.size(), 512u);
    EXPECT_EQ(d.papers.back().name, "P511");

    PlotterConfig repeats = distinct;
    for (int i = 0; i < 512; ++i) repeats.papers[i].name = i % 2 ? "same-name" : "Same Name";
    EXPECT_EQ(paper_names(repeats.sanitized()), (std::vector<std::string>{"Same Name"}));
}

TEST(PlotterConfig, PapersAreFoundByKey) {
    PlotterConfig cfg;
    cfg.papers = {paper("ISO A4", 210, 297), paper("ANSI B", 279.4, 431.8)};
    cfg.default_paper_name = "ansi_b";
    ASSERT_NE(cfg.paper("iso-a4"), nullptr);
    EXPECT_EQ(cfg.paper("iso-a4")->name, "ISO A4");
    EXPECT_EQ(cfg.paper(" - _ "), nullptr);
    EXPECT_EQ(cfg.paper("A4"), nullptr);
    EXPECT_EQ(cfg.default_paper()->name, "ANSI B");
    cfg.default_paper_name = "";
    EXPECT_EQ(cfg.default_paper()->name, "ISO A4");
    cfg.papers.clear();
    EXPECT_EQ(cfg.default_paper(), nullptr);
}

// ---- the file ---------------------------------------------------------------------------------

PlotterConfig sample() {
    PlotterConfig c;
    c.name = "Büro \"Plotter\"";
    c.description = "Line one\nline two";
    c.output = PlotOutput::Png;
    c.resolution = 600;
    c.orientation = Orientation::Portrait;
    c.papers = {paper("ISO A4", 210, 297, {5, 5.5, 5, 1e-7}), paper("", 420, 297)};
    c.default_paper_name = "iso a4";
    return c;
}

TEST(PlotterFile, LayoutIsSortedAndIndented) {
    EXPECT_EQ(sample().to_file_text(), R"json({
  "defaultPaper": "ISO A4",
  "description": "Line one\nline two",
  "name": "Büro \"Plotter\"",
  "orientation": "portrait",
  "output": "png",
  "papers": [
    {
      "height": 297.0,
      "margins": [
        5.0,
        5.5,
        5.0,
        1e-7
      ],
      "name": "ISO A4",
      "width": 210.0
    },
    {
      "height": 420.0,
      "margins": [
        0.0,
        0.0,
        0.0,
        0.0
      ],
      "name": "User (297.00 x 420.00 MM)",
      "width": 297.0
    }
  ],
  "quorvanePlotter": 1,
  "resolution": 600
})json");
    PlotterConfig bare;
    bare.name = "B";
    EXPECT_EQ(bare.to_file_text(), R"({
  "defaultPaper": "",
  "description": "",
  "name": "B",
  "orientation": "landscape",
  "output": "pdf",
  "papers": [],
  "quorvanePlotter": 1,
  "resolution": 300
})");
}

TEST(PlotterFile, WrittenConfigurationsReadBackSanitised) {
    PlotterConfig odd = sample();
    odd.name = "  \x01odd/name ";
    odd.resolution = 1;
    odd.papers.push_back(paper("", NaN, 5e6, {INF, 1, 2, 3}));
    for (const PlotterConfig& c : {sample(), odd}) {
        auto back = PlotterConfig::from_file_text(c.to_file_text());
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(*back, c.sanitized());
        // Written again, the file comes out byte for byte the same.
        EXPECT_EQ(back->to_file_text(), c.to_file_text());
    }
}

TEST(PlotterFile, ReadsDefaultsAndLenientForms) {
    auto minimal = PlotterConfig::from_file_text(R"({"quorvanePlotter": 1, "name": "Dev"})");
    ASSERT_TRUE(minimal) << minimal.error().message();
    PlotterConfig want;
    want.name = "Dev";
    EXPECT_EQ(*minimal, want);
    EXPECT_EQ(minimal->output, PlotOutput::Pdf);
    EXPECT_EQ(minimal->resolution, 300u);
    EXPECT_EQ(minimal->orientation, Orientation::Landscape);

    auto lenient = PlotterConfig::from_file_text(
        R"({"quorvanePlotter":1,"name":"Dev","output":{"svg":null},"resolution":4294967295,"extra":{"x":[1]},
            "papers":[["A4"],["Big",500,400.5,[1,2,3,4]],{"name":"C","width":100}],"defaultPaper":"big"})");
    ASSERT_TRUE(lenient) << lenient.error().message();
    EXPECT_EQ(lenient->output, PlotOutput::Svg);
    EXPECT_EQ(lenient->resolution, 2400u);
    EXPECT_EQ(lenient->papers, (std::vector<DevicePaper>{paper("A4", 210, 297), paper("Big", 400.5, 500, {1, 2, 3, 4}),
                                                         paper("C", 100, 297)}));
    EXPECT_EQ(lenient->default_paper_name, "Big");
}

TEST(PlotterFile, AKeyGivenTwiceCountsWithItsLastValue) {
    const auto r = PlotterConfig::from_file_text(
        R"({"quorvanePlotter":5,"name":"a","resolution":600,"name":"Dev","quorvanePlotter":1,)"
        R"("papers":[{"name":"A4","width":1,"width":210}],"resolution":72})");
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->name, "Dev");
    EXPECT_EQ(r->resolution, 72u);
    ASSERT_EQ(r->papers.size(), 1u);
    EXPECT_EQ(r->papers[0].width, 210.0);
}

TEST(PlotterFile, RefusalsAreOneLineForTheUser) {
    const std::string no_marker = "not a Quorvane plotter configuration (no `quorvanePlotter`)";
    struct Case {
        std::string text;
        std::string message;
        bool prefix = false;  // the message only begins so: the rest is the JSON reader's
    };
    const std::vector<Case> cases = {
        {std::string(MAX_FILE_BYTES + 1, ' '), "the plotter configuration file is too large"},
        {"{", "not a Quorvane plotter configuration: ", true},
        {R"({"name":"a"})", no_marker},
        {R"({"quorvanePlotter":2,"name":"a"})", "plotter configuration format version 2 is newer than this Quorvane reads"},
        {R"({"quorvanePlotter":1,"name":"a","output":"PDF"})", "bad plotter configuration: unknown variant `PDF`", true},
        {R"({"quorvanePlotter":1,"name":"a","resolution":-1})", "bad plotter configuration: ", true},
        {R"({"quorvanePlotter":1,"name":"a","resolution":300.0})", "bad plotter configuration: ", true},
        {R"({"quorvanePlotter":1,"name":"a","papers":[{"margins":[1,2,3]}]})", "bad plotter configuration: ", true},
        {R"({"quorvanePlotter":1,"name":"a","papers":[["A",1,2,[0,0,0,0],5]]})", "bad plotter configuration: ", true},
        {R"({"quorvanePlotter":1,"name":"a","papers":[{"width":"210"}]})", "bad plotter configuration: ", true},
        {R"({"quorvanePlotter":1})", "the plotter configuration has no name"},
        {R"({"quorvanePlotter":1,"name":" \u0001\t"})", "the plotter configuration has no name"},
    };
    for (const auto& c : cases) {
        auto r = PlotterConfig::from_file_text(c.text);
        ASSERT_FALSE(r) << c.text.substr(0, 80);
        if (c.prefix) {
            EXPECT_TRUE(r.error().message().starts_with(c.message)) << r.error().message();
        } else {
            EXPECT_EQ(r.error().message(), c.message) << c.text.substr(0, 80);
        }
        EXPECT_EQ(r.error().message().find('\n'), std::string::npos) << r.error().message();
    }
    const std::string doc = R"({"quorvanePlotter":1,"name":"a"})";
    EXPECT_TRUE(PlotterConfig::from_file_text(doc + std::string(MAX_FILE_BYTES - doc.size(), '\n')));
}

}  // namespace
}  // namespace quorvane::doc::plotter
