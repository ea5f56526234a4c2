// An environment variable set (or unset) for as long as the object lives and put back as it was
// afterwards. Tests that start the program point the settings file at a temporary directory
// with it, so no test ever reads or writes the user's own settings.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace qolmar::test {

class ScopedVariable {
  public:
    // value nothing: the variable is unset.
    ScopedVariable(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str()))
            old_ = old;
        set(value);
    }
    ~ScopedVariable() { set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_.c_str(), value->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace qolmar::test
