#pragma once
// What a command could not do, counted; kept apart from the commands so that the walk, the command
// records and the undo can all name it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

// What a command could not do: every entry whose change failed and every folder that could not be
// listed, counted; the first few kept with the system's error code, so that the cost per entry stays
// constant however many fail.
class FailureRecord {
  public:
    struct Failure {
        std::string path;  // the entry, or the pattern that could not be listed
        uint32_t error = 0;
    };
    static constexpr size_t kKept = 10;

    void Add(const std::string& path, uint32_t error);
    size_t Count() const { return count_; }
    const std::vector<Failure>& Kept() const { return kept_; }

  private:
    size_t count_ = 0;
    std::vector<Failure> kept_;
};

}  // namespace tarvik
