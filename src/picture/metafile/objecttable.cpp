// SPDX-License-Identifier: MIT
#include "picture/metafile/objecttable.h"

#include <algorithm>

#include "picture/metafile/recordreader.h"

namespace pictavo::metafile {

namespace {
constexpr quint32 kStockBase = 0x80000000u;

// Stock objects by their number above kStockBase; 9 is unused.
enum StockObject {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH,
    GRAY_BRUSH,
    DKGRAY_BRUSH,
    BLACK_BRUSH,
    NULL_BRUSH,
    WHITE_PEN,
    BLACK_PEN,
    NULL_PEN,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT,
    ANSI_VAR_FONT,
    SYSTEM_FONT,
    DEVICE_DEFAULT_FONT,
    DEFAULT_PALETTE,
    SYSTEM_FIXED_FONT,
    DEFAULT_GUI_FONT,
    DC_BRUSH,
    DC_PEN,
    STOCK_OBJECT_COUNT
};

constexpr quint8 kFixedPitchModern = 0x31;  // FIXED_PITCH | FF_MODERN
constexpr qint32 kBoldWeight = 700;

std::vector<GdiObject> stockObjects() {
    const auto brush = [](int grey) {
        BrushSpec b;
        b.colour = QColor(grey, grey, grey);
        return GdiObject(b);
    };
    const auto pen = [](QColor colour, quint32 style) {
        PenSpec p;
        p.colour = colour;
        p.style = style;
        return GdiObject(p);
    };
    BrushSpec nullBrush;
    nullBrush.style = gdi::BS_NULL;
    FontSpec fixedFont;
    fixedFont.face = QStringLiteral("Courier New");
    fixedFont.pitchAndFamily = kFixedPitchModern;
    FontSpec systemFont;
    systemFont.face = QStringLiteral("System");
    systemFont.weight = kBoldWeight;
    FontSpec guiFont;
    guiFont.face = QStringLiteral("MS Shell Dlg");
    guiFont.height = -11;
    std::vector<GdiObject> stock(STOCK_OBJECT_COUNT);
    stock[WHITE_BRUSH] = brush(255);
    stock[LTGRAY_BRUSH] = brush(192);
    stock[GRAY_BRUSH] = brush(128);
    stock[DKGRAY_BRUSH] = brush(64);
    stock[BLACK_BRUSH] = brush(0);
    stock[NULL_BRUSH] = nullBrush;
    stock[WHITE_PEN] = pen(Qt::white, gdi::PS_SOLID);
    stock[BLACK_PEN] = pen(Qt::black, gdi::PS_SOLID);
    stock[NULL_PEN] = pen(Qt::black, gdi::PS_NULL);
    stock[OEM_FIXED_FONT] = fixedFont;
    stock[ANSI_FIXED_FONT] = fixedFont;
    stock[ANSI_VAR_FONT] = systemFont;
    stock[SYSTEM_FONT] = systemFont;
    stock[DEVICE_DEFAULT_FONT] = systemFont;
    stock[DEFAULT_PALETTE] = PaletteSpec{};
    stock[SYSTEM_FIXED_FONT] = fixedFont;
    stock[DEFAULT_GUI_FONT] = guiFont;
    stock[DC_BRUSH] = brush(255);
    stock[DC_PEN] = pen(Qt::black, gdi::PS_SOLID);
    return stock;
}
}  // namespace

// The table grows as objects arrive: headers often claim thousands of slots a file never
// uses, and clearing them all would cost more than playing most files.
ObjectTable::ObjectTable(Kind kind, int size)
    : m_kind(kind), m_capacity(size_t(std::clamp(size, 0, kMaxObjects))), m_stock(stockObjects()) {}

bool ObjectTable::create(GdiObject object) {
    // Slots below m_firstFree are all taken, so the search starts there.
    const auto free = std::find_if(
        m_slots.begin() + qsizetype(std::min(m_firstFree, m_slots.size())), m_slots.end(),
        [](const GdiObject &o) { return std::holds_alternative<std::monostate>(o); });
    m_firstFree = size_t(free - m_slots.begin()) + 1;
    if (free != m_slots.end()) {
        *free = std::move(object);
        return true;
    }
    if (m_slots.size() >= m_capacity) return false;
    m_slots.push_back(std::move(object));
    return true;
}

bool ObjectTable::createAt(quint32 index, GdiObject object) {
    // Index 0 is the metafile itself; files whose header undercounts handles are common,
    // so any index within the bound is taken.
    if (index == 0 || index >= quint32(kMaxObjects)) return false;
    m_named[index] = std::move(object);
    return true;
}

bool ObjectTable::remove(quint32 index) {
    if (m_kind == Kind::Emf) return m_named.erase(index) > 0;
    if (index >= m_slots.size()) return false;
    m_slots[index] = std::monostate{};
    m_firstFree = std::min<size_t>(m_firstFree, index);
    return true;
}

const GdiObject *ObjectTable::find(quint32 index) const {
    if (m_kind == Kind::Emf) {
        if (index >= kStockBase) {
            const quint32 stock = index - kStockBase;
            if (stock < m_stock.size() && !std::holds_alternative<std::monostate>(m_stock[stock]))
                return &m_stock[stock];
            return nullptr;
        }
        const auto found = m_named.find(index);
        return found == m_named.end() ? nullptr : &found->second;
    }
    if (index >= m_slots.size() || std::holds_alternative<std::monostate>(m_slots[index]))
        return nullptr;
    return &m_slots[index];
}

PaletteSpec readPalette(const Record &r, qint64 at, qint64 count) {
    PaletteSpec palette;
    if (r.hasArray(at, count, 4))
        for (qint64 i = 0; i < count; ++i) {
            const qint64 entry = at + 4 * i;
            palette.colours.append(qRgb(r.u8(entry), r.u8(entry + 1), r.u8(entry + 2)));
        }
    return palette;
}

}  // namespace pictavo::metafile
