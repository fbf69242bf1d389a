// Extended data: per registered application, a record of typed values kept in
// the order read. Lookups take the first record of a name (names compare byte
// for byte). The writers merge values they build from modelled properties into
// the stored record without losing what other code put there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dravix {

struct XDataValue {
    enum class Tag : std::uint16_t {
        String = 0, ControlString, LayerName, BinaryData, Handle, Point, WorldPosition, WorldDisplacement,
        WorldDirection, Real, Distance, ScaleFactor, Integer16, Integer32,
    };
    using Point3 = std::array<double, 3>;

    Tag tag = Tag::String;
    std::variant<std::string, std::vector<std::uint8_t>, std::uint64_t, Point3, double, std::int16_t, std::int32_t>
        payload = std::string{};

    static XDataValue string(std::string s) { return {Tag::String, std::move(s)}; }
    static XDataValue control(std::string s) { return {Tag::ControlString, std::move(s)}; }
    static XDataValue layer_name(std::string s) { return {Tag::LayerName, std::move(s)}; }
    static XDataValue binary(std::vector<std::uint8_t> b) { return {Tag::BinaryData, std::move(b)}; }
    static XDataValue handle(std::uint64_t h) { return {Tag::Handle, h}; }
    // Tag is one of the four point variants.
    static XDataValue point(Tag t, double x, double y, double z) { return {t, Point3{x, y, z}}; }
    static XDataValue point(double x, double y, double z) { return point(Tag::Point, x, y, z); }
    // Tag is Real, Distance or ScaleFactor.
    static XDataValue real(Tag t, double v) { return {t, v}; }
    static XDataValue real(double v) { return {Tag::Real, v}; }
    static XDataValue int16(std::int16_t v) { return {Tag::Integer16, v}; }
    static XDataValue int32(std::int32_t v) { return {Tag::Integer32, v}; }

    // Floats compare exactly (a NaN never equals anything).
    bool operator==(const XDataValue&) const = default;

    // "{" or "}" as a control string.
    bool is_open() const;
    bool is_close() const;
};

struct ExtendedDataRecord {
    std::string application_name;
    std::vector<XDataValue> values;

    ExtendedDataRecord() = default;
    explicit ExtendedDataRecord(std::string name) : application_name(std::move(name)) {}
    bool operator==(const ExtendedDataRecord&) const = default;
};

struct ExtendedData {
    std::vector<ExtendedDataRecord> records;

    void add_record(ExtendedDataRecord r) { records.push_back(std::move(r)); }
    const ExtendedDataRecord* get_record(std::string_view name) const;
    ExtendedDataRecord* get_record_mut(std::string_view name);
    std::optional<ExtendedDataRecord> remove_record(std::string_view name);
    // Replaces the first record of the name in its place, or appends.
    void upsert_record(ExtendedDataRecord r);
    // Merges a record built from modelled properties into the stored one of the
    // same application and moves the result to the end (see the .cpp).
    void merge_modeled_record(ExtendedDataRecord incoming);

    bool empty() const { return records.empty(); }
    bool operator==(const ExtendedData&) const = default;
};

}  // namespace dravix
