/*
 * Wraps an unordered_map of object pointers and keeps their reference counts in step with it. Each
 * stored entry accounts for one reference: copying retains, moving hands the references over, and
 * removal releases. Removal detaches the entry before releasing, because a release can delete the
 * object and run its destructor.
 */
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A keyed store of engine objects that holds one reference to each value it stores.
template <class K, class V>
class Map {
public:
    using iterator = typename std::unordered_map<K, V>::iterator;
    using const_iterator = typename std::unordered_map<K, V>::const_iterator;

    Map() = default;
    Map(const Map& other) : _data(other._data) {
        for (auto& entry : _data) entry.second->retain();
    }
    // The references travel with the entries; the source is cleared so its destructor cannot
    // release them again.
    Map(Map&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Map() { clear(); }

    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the new values first; after the swap its destructor releases the
            // old ones, so a value held by both maps survives.
            Map copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            clear();
            _data.swap(other._data);
        }
        return *this;
    }

    // Assigning a value through an iterator bypasses the counting; use insert to replace one.
    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    // Returns a snapshot in no particular order, so the map may be changed while walking it.
    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data) result.push_back(entry.first);
        return result;
    }
    // The value stored under key, or null.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    iterator find(const K& key) { return _data.find(key); }
    const_iterator find(const K& key) const { return _data.find(key); }
    bool contains(const K& key) const { return _data.count(key) != 0; }

    // Stores object under key, replacing (and releasing) what was there.
    void insert(const K& key, V object) {
        // Retained before the old value is released, so storing the same object again cannot
        // delete it. The object must not be null.
        object->retain();
        auto it = _data.find(key);
        if (it == _data.end()) {
            _data.emplace(key, object);
            return;
        }
        V old = it->second;
        it->second = object;
        old->release();
    }
    size_t erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(const_iterator position) {
        V object = position->second;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }
    void clear() {
        // Emptied by the swap first, so a destructor that calls back finds an empty map instead of
        // one being walked.
        std::unordered_map<K, V> removed;
        removed.swap(_data);
        for (auto& entry : removed) entry.second->release();
    }

private:
    std::unordered_map<K, V> _data;
};

}  // namespace engine
