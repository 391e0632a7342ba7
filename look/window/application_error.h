#pragma once
// The errors the program raises itself (the registry's, a window that cannot be made). It carries its
// message in a std::string of ours rather than deriving from std::runtime_error, whose message lives
// in the library's old copy-on-write string: naming that class links the library's whole instantiation
// of it into the exe (about 45 KB with the exception classes around it). The error box shows what()
// just the same.

#include <exception>
#include <string>
#include <utility>

namespace tarvik {

class ApplicationError : public std::exception {
  public:
    explicit ApplicationError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

}  // namespace tarvik
