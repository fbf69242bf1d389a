// The low-level PDF object writer. A Chunk is a buffer of complete indirect objects that
// carry provisional object numbers; every object header and every reference written
// into it is remembered by position, so the file assembler can renumber them without
// parsing (stream data may hold any bytes). It also keeps the largest names, strings,
// arrays, dictionaries and numbers written, for the conformance limits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::varnic {

using Ref = std::int32_t;

struct Limits {
    std::uint64_t name = 0;
    std::uint64_t string = 0;
    std::uint64_t array = 0;
    std::uint64_t dict = 0;
    std::int64_t integer = 0;  // largest magnitude
    float real = 0;            // largest magnitude
    void merge(const Limits& o);
};

// Appends a PDF number: whole values as integers, others as the shortest decimal that
// reads back as the same 32-bit float, never with an exponent.
void append_real(std::string& out, float v);
void append_integer(std::string& out, std::int64_t v);

class Chunk {
public:
    explicit Chunk(bool pretty = false);

    void begin_obj(Ref r);
    void end_obj();

    void begin_dict();
    void end_dict();
    void begin_array();
    void end_array();
    void key(std::string_view name);
    void name(std::string_view name);
    void integer(std::int64_t v);
    void real(float v);
    void boolean(bool v);
    void null();
    void ref(Ref r);
    // A reference already in final numbering (written while assembling the file).
    void final_ref(Ref r);
    void text(std::string_view utf8);           // a PDF text string
    void literal(std::string_view bytes);       // a byte string (...)
    void hex(std::span<const std::uint8_t> bytes);  // a byte string <...>
    void rect(float x0, float y0, float x1, float y1);
    // [0 1 0 1 ...]: the pair 0, 1 once per component.
    void unit_ranges(std::size_t n);

    // A stream: the dictionary is open after begin_stream (with /Length written); the
    // caller adds entries and end_stream closes it and writes the data.
    void begin_stream(std::size_t length);
    void end_stream(std::span<const std::uint8_t> data);
    void end_stream(std::string_view data);

    // Whole indirect objects in one call.
    void name_obj(Ref r, std::string_view key, std::string_view value);

    struct RefMark {
        std::size_t offset;  // of the number's first digit
        std::uint32_t digits;
        Ref number;
    };
    struct ObjMark {
        Ref number;
        std::size_t offset;  // of the object header
    };

    const std::string& bytes() const { return bytes_; }
    const std::vector<ObjMark>& objects() const { return objects_; }
    const std::vector<RefMark>& refs() const { return refs_; }
    const Limits& limits() const { return limits_; }
    bool empty() const { return bytes_.empty(); }
    bool pretty() const { return pretty_; }
    // Appends another chunk's objects (used when a writer fills its own chunk first).
    void extend(const Chunk& other);

private:
    void sep();
    void value();
    void write_ref_number(Ref r);
    void newline_indent();

    std::string bytes_;
    std::vector<ObjMark> objects_;
    std::vector<RefMark> refs_;
    std::vector<std::int64_t> open_;  // >= 0: array count; < 0: -(dict entries) - 1
    Limits limits_;
    bool pretty_ = false;
};

// Copies a chunk into `out`, rewriting object numbers through `map` (indexed by the
// provisional number; 0 means undefined) and recording each object's final offset.
void copy_renumbered(const Chunk& c, const std::vector<Ref>& map, std::string& out,
                     std::vector<std::size_t>& offsets);

}  // namespace ostrel::varnic
