#include "quorvane/engine/audit/report.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace quorvane::engine::audit {

namespace {

// The command line shows this many findings; the JSON lists them all.
constexpr std::size_t SHOWN_FINDINGS = 100;

std::string finding_line(const Issue& i, bool fixed) {
    std::string line = i.handle ? fmt::format("{}: object {}: {}", i.location, *i.handle, i.message)
                                : fmt::format("{}: {}", i.location, i.message);
    if (fixed) line += fmt::format(" ({})", i.fix);
    return line;
}

}  // namespace

std::string hex_upper(std::uint64_t v) { return fmt::format("{:X}", v); }

Issue issue(std::string_view kind, std::string_view location, doc::Handle handle, std::string message,
            std::string_view fix) {
    return Issue{kind, std::string(location), hex_upper(handle.value), std::move(message), std::string(fix)};
}

Issue general_issue(std::string_view kind, std::string_view location, std::string message, std::string_view fix) {
    return Issue{kind, std::string(location), std::nullopt, std::move(message), std::string(fix)};
}

std::string Loc::label(const std::vector<doc::Layout>& layouts) const {
    if (std::holds_alternative<Model>(where)) return "Model";
    if (const auto* l = std::get_if<Layout>(&where))
        return l->index < layouts.size() ? "layout " + layouts[l->index].name : std::string("layout ?");
    return "block " + std::get<Block>(where).name;
}

std::string Report::message() const {
    const std::size_t n = issues.size();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < n && i < SHOWN_FINDINGS; ++i) lines.push_back(finding_line(issues[i], fixed));
    if (n > SHOWN_FINDINGS) lines.push_back(fmt::format("\u2026 and {} more", n - SHOWN_FINDINGS));
    lines.push_back(fmt::format("Audit: {} error{} found, {} fixed.", n, n == 1 ? "" : "s", fixed ? n : 0));
    if (n != 0 && !fixed) lines.emplace_back("Run AUDIT and answer Yes to fix them.");
    std::string out;
    for (const std::string& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

nlohmann::json issue_json(const Issue& i) {
    nlohmann::json j = nlohmann::json::object();
    j["kind"] = std::string(i.kind);
    j["location"] = i.location;
    if (i.handle) j["handle"] = *i.handle;
    j["message"] = i.message;
    j["fix"] = i.fix;
    return j;
}

nlohmann::json Report::to_json() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Issue& i : issues) list.push_back(issue_json(i));
    nlohmann::json j = nlohmann::json::object();
    j["errors"] = issues.size();
    j["fixed"] = fixed ? issues.size() : 0;
    j["issues"] = std::move(list);
    j["message"] = message();
    return j;
}

}  // namespace quorvane::engine::audit
