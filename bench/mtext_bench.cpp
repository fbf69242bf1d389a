// MText layout of a long multi-paragraph text: the plain layout (wrapping, stacks,
// format changes) and the paragraph layout (indents, tabs, justification, columns),
// both in the built-in stroke font so that the numbers do not depend on installed fonts.
#include <benchmark/benchmark.h>

#include <string>

#include "quorvane/fonts/mtext_layout.hpp"

namespace {

using quorvane::fonts::mtext::layout_mtext_with;
using quorvane::fonts::mtext::MTextColumns;
using quorvane::fonts::mtext::MTextParams;

// About 120 words per paragraph with colour, height and underline changes and stacks.
std::string paragraph(int n) {
    std::string p;
    for (int i = 0; i < 40; ++i) {
        p += "Lorem ipsum ";
        p += (i % 7 == 0) ? "{\\C1;dolor}" : "dolor";
        p += (i % 11 == 0) ? " \\H1.2x;sit\\H1;" : " sit";
        p += (i % 13 == 0) ? " 1\\S1/2;" : "";
        p += (i % 17 == 0) ? " \\Lamet\\l" : " amet";
        p += ' ';
    }
    return p + std::to_string(n);
}

std::string plain_contents(int paragraphs) {
    std::string s;
    for (int i = 0; i < paragraphs; ++i) s += (i ? "\\P" : "") + paragraph(i);
    return s;
}

std::string paragraph_contents(int paragraphs) {
    std::string s = "\\pxi-3,l3,qj,t3,r60,d80;";
    for (int i = 0; i < paragraphs; ++i) s += (i ? "\\P" : "") + std::to_string(i + 1) + ".\t" + paragraph(i);
    return s;
}

MTextParams params() {
    MTextParams p;
    p.height = 2.5;
    p.reference_width = 120.0;
    p.attachment = 1;
    return p;
}

void BM_MTextPlainLayout(benchmark::State& state) {
    const std::string contents = plain_contents(static_cast<int>(state.range(0)));
    const MTextParams p = params();
    for (auto _ : state) benchmark::DoNotOptimize(layout_mtext_with(contents, p));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contents.size()));
}
BENCHMARK(BM_MTextPlainLayout)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_MTextParagraphLayout(benchmark::State& state) {
    const std::string contents = paragraph_contents(static_cast<int>(state.range(0)));
    MTextParams p = params();
    MTextColumns columns;
    columns.dynamic = true;
    columns.height = 200.0;
    columns.gutter = 10.0;
    p.columns = columns;
    for (auto _ : state) benchmark::DoNotOptimize(layout_mtext_with(contents, p));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contents.size()));
}
BENCHMARK(BM_MTextParagraphLayout)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
