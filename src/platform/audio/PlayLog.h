// PlayLog.h: the audio system's play log, a ring of the newest records made once at its full size: a long run keeps
// the last Capacity() plays, oldest first, and recording one allocates nothing.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "PlayRecord.h"

namespace ovelka {

class PlayLog {
public:
    explicit PlayLog(size_t capacity) : _capacity(capacity) { _ring.reserve(capacity); }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PlayRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const PlayRecord*;
        using reference = const PlayRecord&;

        Iterator() = default;
        Iterator(const PlayLog* log, size_t index) : _log(log), _index(index) {}
        reference operator*() const { return (*_log)[_index]; }
        pointer operator->() const { return &(*_log)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }

    private:
        const PlayLog* _log = nullptr;
        size_t _index = 0;
    };

    // The i-th oldest record kept.
    const PlayRecord& operator[](size_t i) const { return _ring[(_oldest + i) % _ring.size()]; }
    const PlayRecord& front() const { return (*this)[0]; }
    const PlayRecord& back() const { return (*this)[size() - 1]; }
    size_t size() const { return _ring.size(); }
    bool empty() const { return _ring.empty(); }
    size_t capacity() const { return _capacity; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    // Keeps record; when full, in place of the oldest. A log of capacity 0 keeps nothing.
    void Add(const PlayRecord& record) {
        if (_capacity == 0) return;
        if (_ring.size() < _capacity) return _ring.push_back(record);
        _ring[_oldest] = record;
        _oldest = (_oldest + 1) % _capacity;
    }

private:
    size_t _capacity;
    std::vector<PlayRecord> _ring;  // reserved at its capacity: fills up, then the oldest is overwritten
    size_t _oldest = 0;
};

}  // namespace ovelka
