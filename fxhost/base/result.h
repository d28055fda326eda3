// A value, or the one-line message that tells why there is none.
//
// fxhost's readers, parsers and writers return this one shape, so that every
// caller handles a refusal the same way: test the result, then take the value
// or the message. The message names the place (file, line, option) and what is
// wrong with it; callers add context in front, never behind.
#ifndef FXHOST_BASE_RESULT_H
#define FXHOST_BASE_RESULT_H

#include <string>
#include <utility>
#include <variant>

namespace fxhost {

// Why an input was refused or an operation failed.
struct Failure {
  std::string message;
};

inline Failure Fail(std::string message) { return Failure{std::move(message)}; }

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only on success (std::bad_variant_access otherwise).
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // Only on failure (std::bad_variant_access otherwise).
  const std::string& error() const { return std::get<1>(state_).message; }
  // The failure, to pass on from a function of another result type.
  Failure failure() const { return Failure{error()}; }

 private:
  std::variant<T, Failure> state_;
};

// Success without a value, or the failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : error_(std::move(failure.message)), ok_(false) {}  // NOLINT

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  Failure failure() const { return Failure{error()}; }

 private:
  std::string error_;
  bool ok_ = true;
};

using Status = Result<void>;

}  // namespace fxhost

#endif  // FXHOST_BASE_RESULT_H
