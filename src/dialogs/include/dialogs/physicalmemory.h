// SPDX-License-Identifier: MIT
// The machine's physical memory, total and available, as the about box shows it. Figures are
// 64-bit: a machine with 4 GiB or more shows its true size.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pictavo {

struct MemoryStatus {
    std::optional<quint64> TotalPhys;  // bytes
    std::optional<quint64> AvailPhys;  // bytes
};

// MemTotal and MemAvailable of a meminfo text in bytes; a line that is missing or unreadable
// leaves its figure out.
MemoryStatus parseMeminfo(const QByteArray &text);
// The kernel's figures of this moment.
MemoryStatus GlobalMemoryStatus();
// Where GlobalMemoryStatus reads them (the kernel's /proc/meminfo unless a test says otherwise).
void setMeminfoFile(const QString &path);

// Bytes in kilobytes, rounded to the nearest, an exact half to the even neighbour.
quint64 K(quint64 bytes);
// The figure as the about box writes it: "16384Kb".
QString kilobyteText(quint64 bytes);

}  // namespace pictavo
