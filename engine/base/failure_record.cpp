#include "engine/base/failure_record.h"

namespace tarvik {

void FailureRecord::Add(const std::string& path, uint32_t error) {
    ++count_;
    if (kept_.size() < kKept)
        kept_.push_back({path, error});
}

}  // namespace tarvik
