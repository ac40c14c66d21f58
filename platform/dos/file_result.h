// What a call of the file view gives the command layer instead of raising:
// its value, or the DOS error it failed with (the BASIC error number that
// qt::BasicError carries and the detail it names). The commands turn the
// error into DOS's message (cmd::message_for) at the one place they report.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include "platform/devices/error.h"

namespace dos {

struct Error {
    int number = 0;
    std::string detail;  // what failed ("A:\REPORT.TXT"); may be empty
};

template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    T& value() { return *m_value; }
    const T& value() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    // The value, or fallback when the call failed.
    T value_or(T fallback) const { return ok() ? *m_value : std::move(fallback); }
    // Only when !ok().
    const Error& error() const { return m_error; }
    // The BASIC error number, 0 when the call succeeded.
    int error_number() const { return ok() ? 0 : m_error.number; }

private:
    std::optional<T> m_value;
    Error m_error;
};

// A call that gives nothing back but may fail.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return m_error; }
    int error_number() const { return ok() ? 0 : m_error.number; }

private:
    Error m_error;
    bool m_failed = false;
};

// The value of a call that succeeded, or its error raised as the BASIC
// error it names: the raising calls of the view that the programs use are
// these over the calls that give results.
template <typename T>
T raised(Result<T> result) {
    if (!result) qt::raise_error(result.error().number, result.error().detail);
    return std::move(*result);
}
inline void raised(const Result<void>& result) {
    if (!result) qt::raise_error(result.error().number, result.error().detail);
}

// A host file the view opened; closed with the object.
class OpenFile {
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }
    // The descriptor, for an owner of its own (closed by it).
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

}  // namespace dos
