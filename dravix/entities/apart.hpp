// A record held apart from the value that owns it: allocated separately, copied
// deeply and compared by content. Large entity kinds sit behind it so that the
// entity variant stays as small as the largest kind held in place.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace dravix {

template <class T>
class Apart {
public:
    Apart() : p_(std::make_unique<T>()) {}
    Apart(T value) : p_(std::make_unique<T>(std::move(value))) {}  // NOLINT: implicit on purpose
    Apart(const Apart& o) : p_(std::make_unique<T>(*o.p_)) {}
    Apart(Apart&&) noexcept = default;
    Apart& operator=(const Apart& o) {
        if (this != &o) p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    Apart& operator=(Apart&&) noexcept = default;

    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    bool operator==(const Apart& o) const { return *p_ == *o.p_; }

private:
    std::unique_ptr<T> p_;  // never null, except in a moved-from value
};

// Whether T is one of the variant's alternatives.
template <class T, class V, std::size_t I = 0>
constexpr bool is_alternative() {
    if constexpr (I == std::variant_size_v<V>) return false;
    else return std::is_same_v<T, std::variant_alternative_t<I, V>> || is_alternative<T, V, I + 1>();
}

// The record of kind T in a kind variant, looking through Apart; null for
// another kind.
template <class T, class V>
T* get_kind(V& v) {
    if constexpr (is_alternative<Apart<T>, V>()) {
        if (auto* a = std::get_if<Apart<T>>(&v)) return &**a;
        return nullptr;
    } else {
        return std::get_if<T>(&v);
    }
}

}  // namespace dravix
