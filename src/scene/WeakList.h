#pragma once

#include "core/Array.h"
#include "core/SharedPtr.h"

namespace Zorvik {

/// The participants of one of a scene's passes. Each is listed once, and is not kept alive by it.
template <class T>
class WeakList {
public:
    /// Ignores null and what is listed already.
    void add(T* entry) {
        if (entry && indexOf(entry) == entries.count())
            entries.add(entry);
    }

    void remove(const T* entry) {
        if (const uint32_t index = indexOf(entry); index < entries.count())
            entries[index].reset();
    }

    /// Visits the newest first, and holds each for its visit. A visit may add and remove entries, but not start
    /// another walk. What it adds waits for the next one.
    template <class Visit>
    void forEach(Visit visit) {
        for (uint32_t i = entries.count(); i-- > 0;) {
            if (const SharedPtr<T> entry = entries[i].lock())
                visit(*entry);
        }
        entries.removeIf([](const WeakPtr<T>& entry) { return entry.expired(); });
    }

private:
    [[nodiscard]] uint32_t indexOf(const T* entry) const {
        return entry ? entries.findIf([entry](const WeakPtr<T>& listed) { return listed == entry; }) : entries.count();
    }

    Array<WeakPtr<T>> entries;
};

} // namespace Zorvik
