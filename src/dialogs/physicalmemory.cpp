// SPDX-License-Identifier: MIT
#include "dialogs/physicalmemory.h"

#include <QFile>
#include <limits>

namespace pictavo {

namespace {

QString &meminfoFile() {
    static QString path = QStringLiteral("/proc/meminfo");
    return path;
}

// A meminfo line reads "MemTotal:       16318364 kB".
std::optional<quint64> bytesOf(const QByteArray &line, const QByteArray &key) {
    if (!line.startsWith(key + ':')) return std::nullopt;
    const QList<QByteArray> fields = line.mid(key.size() + 1).simplified().split(' ');
    bool ok = false;
    const quint64 amount = fields.value(0).toULongLong(&ok);
    if (!ok) return std::nullopt;
    quint64 unit = 1;
    if (fields.size() > 1) {
        if (fields[1] != "kB") return std::nullopt;
        unit = 1024;
    }
    if (amount > std::numeric_limits<quint64>::max() / unit) return std::nullopt;
    return amount * unit;
}

}  // namespace

MemoryStatus parseMeminfo(const QByteArray &text) {
    MemoryStatus status;
    for (const QByteArray &line : text.split('\n')) {
        if (!status.TotalPhys) status.TotalPhys = bytesOf(line, "MemTotal");
        if (!status.AvailPhys) status.AvailPhys = bytesOf(line, "MemAvailable");
    }
    return status;
}

MemoryStatus GlobalMemoryStatus() {
    QFile file(meminfoFile());
    // The kernel's file reports no size, so it is read to its end.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return parseMeminfo(file.readAll());
}

void setMeminfoFile(const QString &path) {
    meminfoFile() = path;
}

// In whole numbers: a double would lose the last kilobytes of a large figure.
quint64 K(quint64 bytes) {
    const quint64 whole = bytes / 1024;
    const quint64 rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && whole % 2 == 1)) return whole + 1;
    return whole;
}

QString kilobyteText(quint64 bytes) {
    return QString::number(K(bytes)) + QStringLiteral("Kb");
}

}  // namespace pictavo
