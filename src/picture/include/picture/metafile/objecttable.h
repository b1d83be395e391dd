// SPDX-License-Identifier: MIT
// The table of pens, brushes, fonts, palettes and regions that WMF and EMF records create
// objects in, select them from and delete them from, and the palette entries both store.
#pragma once

#include <unordered_map>
#include <variant>
#include <vector>

#include "picture/metafile/dcstate.h"

namespace pictavo::metafile {

// The two formats differ only in where a new object goes. WMF files give objects no handle:
// each new object takes the lowest free slot of a table whose size the header gives. EMF
// records name their slots, and stock objects live at 0x80000000 and up.
class ObjectTable {
public:
    enum class Kind { Wmf, Emf };
    ObjectTable(Kind kind, int size);

    // WMF: stores the object in the lowest free slot; false when the table is full.
    bool create(GdiObject object);
    // EMF: stores the object at the index the record names; false when out of range.
    bool createAt(quint32 index, GdiObject object);
    bool remove(quint32 index);
    // The object at index (stock objects included), or nullptr when there is none.
    const GdiObject *find(quint32 index) const;
    // The object at index when it is of the kind asked for, else nullptr.
    template <typename Object>
    const Object *find(quint32 index) const {
        const GdiObject *object = find(index);
        return object ? std::get_if<Object>(object) : nullptr;
    }

private:
    Kind m_kind;
    size_t m_capacity;  // WMF: the slots the header gives
    size_t m_firstFree = 0;
    std::vector<GdiObject> m_slots;                  // WMF
    std::unordered_map<quint32, GdiObject> m_named;  // EMF
    std::vector<GdiObject> m_stock;
};

class Record;
// A palette of count entries at: red, green, blue and flags each.
PaletteSpec readPalette(const Record &r, qint64 at, qint64 count);

}  // namespace pictavo::metafile
