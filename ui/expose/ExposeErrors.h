#pragma once

#include <stdexcept>
#include <string>

namespace Corvane::Utils {

/// A member looked up by name that the wrapped type does not have.
class MissingMemberError : public std::runtime_error {
 public:
  MissingMemberError(std::string className, std::string memberName)
      : std::runtime_error("Member '" + className + "." + memberName + "' not found."),
        className_(std::move(className)),
        memberName_(std::move(memberName)) {}
  const std::string& ClassName() const { return className_; }
  const std::string& MemberName() const { return memberName_; }

 private:
  std::string className_;
  std::string memberName_;
};

/// A type name that denotes more than one type.
class AmbiguousTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A bad argument to a type lookup; names the argument.
class ExposeArgumentError : public std::invalid_argument {
 public:
  ExposeArgumentError(const std::string& message, std::string parameterName)
      : std::invalid_argument(message + " (Parameter '" + parameterName + "')"),
        parameterName_(std::move(parameterName)) {}
  const std::string& ParameterName() const { return parameterName_; }

 private:
  std::string parameterName_;
};

/// A value that cannot be read as the type asked for.
class ExposeCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Corvane::Utils
