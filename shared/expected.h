// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The one shape of a result that may instead be an error, for functions whose
// failure the caller handles (a Failure is thrown only for what ends the
// program). It follows C++23's std::expected, so the day the code moves to
// C++23 this header becomes two aliases.

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvel {

// The error side of an Expected: `return Unexpected(error);`.
template <class E>
struct Unexpected {
    explicit Unexpected(E e) : error(std::move(e)) {}
    E error;
};

// The members are named as std::expected's, which Expected stands in for, not
// as the tree names its own (docs/architecture.md).
// NOLINTBEGIN(readability-identifier-naming)

// A T, or an E saying why there is none. E is by default a message in Russian
// for the person at the screen.
template <class T, class E = std::string>
class [[nodiscard]] Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U, E>>>
    Expected(Unexpected<U> failed) : state_(std::in_place_index<1>, std::move(failed.error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(has_value());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(has_value());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    template <class U>
    T value_or(U&& otherwise) const& {
        return has_value() ? value() : static_cast<T>(std::forward<U>(otherwise));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const& {
        assert(!has_value());
        return std::get<1>(state_);
    }
    E&& error() && {
        assert(!has_value());
        return std::get<1>(std::move(state_));
    }

    // Holds a value equal to `other`, as std::expected compares with a T.
    template <class U>
    requires(!std::is_same_v<U, Expected>) friend bool operator==(const Expected& expected, const U& other) {
        return expected.has_value() && expected.value() == other;
    }

private:
    std::variant<T, E> state_;
};

// Done, or an E saying why not.
template <class E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    template <class U, class = std::enable_if_t<std::is_convertible_v<U, E>>>
    Expected(Unexpected<U> failed) : failed_(true), error_(std::move(failed.error)) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }

    const E& error() const& {
        assert(failed_);
        return error_;
    }
    E&& error() && {
        assert(failed_);
        return std::move(error_);
    }

private:
    bool failed_ = false;
    E error_{};
};

// NOLINTEND(readability-identifier-naming)

}  // namespace quorvel
