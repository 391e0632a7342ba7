#pragma once
// A value kept for each top-level window of ours: a short list, as there are never more than two (the
// main window and, while it is up, the About window), looked up on every paint.

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvik {

template <typename T>
class PerForm {
  public:
    void Set(HWND form, T value) {
        if (T* found = Find(form))
            *found = value;
        else
            entries_.emplace_back(form, value);
    }

    void Forget(HWND form) {
        std::erase_if(entries_, [form](const auto& entry) { return entry.first == form; });
    }

    // Null when nothing is kept for `form`.
    T* Find(HWND form) {
        const auto found =
            std::find_if(entries_.begin(), entries_.end(), [form](const auto& entry) { return entry.first == form; });
        return found != entries_.end() ? &found->second : nullptr;
    }

  private:
    std::vector<std::pair<HWND, T>> entries_;
};

}  // namespace tarvik
