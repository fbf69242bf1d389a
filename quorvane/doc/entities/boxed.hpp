// A value kept on the heap: copies are deep, comparison compares the values.
// The entity kind holds its large kinds this way, so that the small ones
// (lines, arcs, polylines...) do not pay for the largest in every entity.
#pragma once

#include <memory>
#include <utility>

namespace quorvane::doc {

template <class T>
class Boxed {
public:
    Boxed() : p_(std::make_unique<T>()) {}
    Boxed(T v) : p_(std::make_unique<T>(std::move(v))) {}  // NOLINT: a boxed value stands for the value
    Boxed(const Boxed& o) : p_(std::make_unique<T>(*o.p_)) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& o) {
        if (this != &o) *this = Boxed(o);
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;

    // A moved-from box is empty and only fit to be destroyed or assigned.
    T& get() { return *p_; }
    const T& get() const { return *p_; }
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }

    bool operator==(const Boxed& o) const { return *p_ == *o.p_; }

private:
    std::unique_ptr<T> p_;
};

// The value itself, whether it is kept in place or boxed.
template <class T>
T& unboxed(T& v) {
    return v;
}
template <class T>
const T& unboxed(const T& v) {
    return v;
}
template <class T>
T& unboxed(Boxed<T>& v) {
    return *v;
}
template <class T>
const T& unboxed(const Boxed<T>& v) {
    return *v;
}

}  // namespace quorvane::doc
