#pragma once

#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace bidsim::grid {

// Holds each distinct value once and hands out small ids, so that thousands of
// cells sharing a style or font cost one entry. Ids count from 0 in order of first use.
template <class T, class Hash>
class InternPool {
public:
    InternPool() = default;
    explicit InternPool(T first) { add(std::move(first)); }

    std::uint32_t intern(const T& value) {
        auto it = index_.find(value);
        if (it != index_.end()) return it->second;
        return add(value);
    }

    const T& at(std::uint32_t id) const { return values_.at(id); }
    std::size_t size() const { return values_.size(); }

    void clear() {
        values_.clear();
        index_.clear();
    }

private:
    std::uint32_t add(T value) {
        if (values_.size() >= UINT32_MAX) throw std::length_error("too many distinct styles");
        const auto id = static_cast<std::uint32_t>(values_.size());
        index_.emplace(value, id);
        values_.push_back(std::move(value));
        return id;
    }

    std::vector<T> values_;
    std::unordered_map<T, std::uint32_t, Hash> index_;
};

}  // namespace bidsim::grid
