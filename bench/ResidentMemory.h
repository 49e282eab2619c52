// The resident memory of this process, for benchmarks that report how much a step keeps.
#pragma once

#include <QFile>
#include <QList>

#include <unistd.h>

namespace qm::bench {

// Resident set in KiB (0 when /proc cannot tell).
inline long ResidentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

} // namespace qm::bench
