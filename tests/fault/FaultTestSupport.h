// A folder holding one file whose replacement (or append) the fault tests make fail, what they
// check after it (the old content, no temporary file left), and the step they make fail.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace qm::test {

// A call the shim makes fail, as QM_FAULT takes it, and the errno the message must then give.
struct FailedStep {
    const char* setting;
    int error;
};

class FaultFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        WriteOld("old.bin");
    }
    std::string PathOf(const QString& name) const {
        return QFile::encodeName(FDir.filePath(name)).toStdString();
    }
    QString QPathOf(const QString& name) const { return FDir.filePath(name); }
    void WriteOld(const QString& name) {
        QFile file(FDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(kOld), kOld.size());
    }
    QByteArray Content(const QString& name) const {
        QFile file(FDir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // The folder's entries, hidden ones (temporary files) included.
    QStringList Entries() const {
        return QDir(FDir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    static inline const QByteArray kOld = "the old content, which a failed write must leave alone";
    QTemporaryDir FDir;
};

} // namespace qm::test
