#pragma once
// A map's entries looked up by keys that come in ascending order, as a sync takes its days:
// each lookup walks on from where the last one stopped, so the whole map is walked once
// instead of searched from its root for every key.

#include <utility>

namespace bm::sync {

template <class Map>
class InOrder {
public:
    explicit InOrder(Map& map) : map_(map), at_(map.begin()) {}

    // The value of `key`, or none; no key may be smaller than the one before.
    auto* find(const typename Map::key_type& key) {
        while (at_ != map_.end() && at_->first < key) ++at_;
        return at_ != map_.end() && !(key < at_->first) ? &at_->second : nullptr;
    }

    // The same, made when it is missing.
    auto& operator[](const typename Map::key_type& key) {
        if (find(key) == nullptr) at_ = map_.try_emplace(at_, key);
        return at_->second;
    }

private:
    Map& map_;
    decltype(std::declval<Map&>().begin()) at_;
};

}  // namespace bm::sync
