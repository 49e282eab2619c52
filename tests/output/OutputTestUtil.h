// Helpers of the output tests: file bytes, running the outside readers that check our files.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace qm::test {

std::string ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);
// Hex of bytes, two digits a byte with a blank between, for readable mismatches.
std::string Hex(const std::string& bytes);

// Runs a Python script under the system interpreter; returns its standard output, or a text
// starting with "FAILED" and the error output.
QString RunPython(const QString& script, const QStringList& args);
bool HasXlrd();

// The office suite's converter, or empty when it is not installed.
QString OfficeProgram();
// Converts file to the target ("csv", "xls", "fods"...) in outDir. A failure says whether the
// converter ran out of time or what it exited with and printed.
::testing::AssertionResult OfficeConvert(const QString& file, const QString& filter, const QString& outDir,
                                         const QString& profileDir);

} // namespace qm::test
