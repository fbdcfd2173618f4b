/*
 * Wraps a std::vector of pointers to reference-counted objects, retaining an element when it is
 * added and releasing it when it is removed, once per occurrence. Moves and swaps carry the
 * references along without touching any count. A release can run a destructor that reaches back
 * into the list, so removals take the pointer out of _data first and release it afterwards.
 * Getters return the bare pointer without an extra reference.
 */
#pragma once

#include <sys/types.h>
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// An ordered list of engine objects that holds one reference to each element it stores; walks over a copy
// survive removals from the original.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    explicit Vector(size_t capacity) { _data.reserve(capacity); }
    Vector(std::initializer_list<T> objects) {
        for (T object : objects) pushBack(object);
    }
    // Copying the std::vector copies bare pointers, so retainAll must add the references this list
    // will later release.
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    // The references travel with the pointers; emptying other keeps its destructor from releasing
    // them a second time.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy retains the new elements before the old ones are released by its
            // destructor, so an object found in both lists does not drop to zero in between.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            // After clear() the swap leaves other with an empty list.
            clear();
            _data.swap(other._data);
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    size_t capacity() const { return _data.capacity(); }
    void reserve(size_t capacity) { _data.reserve(capacity); }

    // An index out of range throws std::out_of_range, whereas front() and back() require a list
    // that is not empty.
    T at(size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    // Index of the first occurrence, or -1.
    ssize_t getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }
    bool contains(T object) const { return find(object) != _data.end(); }
    const std::vector<T>& data() const { return _data; }

    // The object must not be null, as it is dereferenced at once.
    void pushBack(T object) {
        object->retain();
        _data.push_back(object);
    }
    void pushBack(const Vector& other) {
        // The snapshot lets a list be appended to itself: [a, b] becomes [a, b, a, b]. Walking
        // other._data directly would break once push_back reallocates it.
        std::vector<T> added = other._data;
        for (T object : added) pushBack(object);
    }
    // The index may run from 0 to size(), where size() appends; it is not checked.
    void insert(size_t index, T object) {
        object->retain();
        _data.insert(_data.begin() + static_cast<ptrdiff_t>(index), object);
    }
    // The list must not be empty.
    void popBack() {
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first occurrence (or every one); absent objects are ignored.
    void eraseObject(T object, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it != object) {
                ++it;
                continue;
            }
            // erase returns the position that now holds the next element, so it is not stepped
            // again: in [a, a, b] the second a is tested at index 0.
            it = erase(it);
            if (!removeAll) break;
        }
    }
    iterator erase(iterator position) {
        T object = *position;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }
    iterator erase(iterator first, iterator last) {
        // The pointers are saved because the erase overwrites their slots, and they are still
        // needed for the releases.
        std::vector<T> removed(first, last);
        iterator next = _data.erase(first, last);
        for (T object : removed) object->release();
        return next;
    }
    iterator erase(size_t index) { return erase(_data.begin() + static_cast<ptrdiff_t>(index)); }
    void replace(size_t index, T object) {
        // Retaining first matters when the new object is also the old one: its count goes 1, 2, 1
        // instead of touching 0.
        object->retain();
        T old = _data.at(index);
        _data[index] = object;
        old->release();
    }
    void clear() {
        // The elements move to a local vector first, so a destructor run by a release finds this
        // list already empty and may even add to it.
        std::vector<T> removed;
        removed.swap(_data);
        for (T object : removed) object->release();
    }
    void swap(Vector& other) { _data.swap(other._data); }
    void swap(size_t index1, size_t index2) { std::swap(_data.at(index1), _data.at(index2)); }
    void reverse() { std::reverse(_data.begin(), _data.end()); }

    // Compares addresses in order, not the contents of the objects.
    bool operator==(const Vector& other) const { return _data == other._data; }
    bool operator!=(const Vector& other) const { return _data != other._data; }

private:
    void retainAll() {
        for (T object : _data) object->retain();
    }

    std::vector<T> _data;
};

}  // namespace engine
