#pragma once
// Values kept between frames under an interface id: a typed store keyed by (id, type),
// standing in for the per-id temporary memory of the interface toolkit. A missing value
// means nothing is remembered; clearing drops everything, as the toolkit may at any time.

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <typeindex>
#include <utility>

namespace ostrel::ui {

using Id = std::uint64_t;

// An id derived from a parent id and a text (64-bit FNV-1a over both).
constexpr Id derive_id(Id parent, std::string_view text) {
    Id h = 14695981039346656037ULL;
    for (int i = 0; i < 8; ++i) {
        h ^= (parent >> (8 * i)) & 0xFFU;
        h *= 1099511628211ULL;
    }
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

constexpr Id derive_id(Id parent, Id other) {
    Id h = derive_id(parent, std::string_view{});
    for (int i = 0; i < 8; ++i) {
        h ^= (other >> (8 * i)) & 0xFFU;
        h *= 1099511628211ULL;
    }
    return h;
}

class TempMemory {
public:
    template <class T>
    std::optional<T> get(Id id) const {
        auto it = values_.find({id, std::type_index(typeid(T))});
        if (it == values_.end()) return std::nullopt;
        return std::any_cast<T>(it->second);
    }
    template <class T>
    void insert(Id id, T value) {
        values_[{id, std::type_index(typeid(T))}] = std::move(value);
    }
    template <class T>
    std::optional<T> remove(Id id) {
        auto it = values_.find({id, std::type_index(typeid(T))});
        if (it == values_.end()) return std::nullopt;
        T out = std::any_cast<T>(std::move(it->second));
        values_.erase(it);
        return out;
    }
    void clear() { values_.clear(); }

private:
    std::map<std::pair<Id, std::type_index>, std::any> values_;
};

}  // namespace ostrel::ui
