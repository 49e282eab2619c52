// Reading what the user typed into the search dialog. Each reader says whether the text can be
// read at all, so that the dialog refuses it rather than building a filter that silently means
// something else (a wrapped size, a mask list cut short, an expression that matches nothing).
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace qm {

// Digits only, at most 2^63-1; none for an empty text, a sign, a blank or a bigger number.
std::optional<int64_t> ReadWholeNumber(const QString& text);

// Whether `value` in `unit` (0 bytes, 1 KB, 2 MB, 3 GB) comes to at most 2^63-1 bytes.
bool SizeFitsInBytes(int64_t value, int32_t unit);

// Whether every mask of a ';'-separated list takes part in the search: there is at least one,
// none is invalid, and none is lost after an empty part ("a;;b" would search for "a" only).
// Semicolons at the end are harmless. Masks ignore letter case, so they are checked
// upper-cased as the filter builds them.
bool MasksReadable(const QString& masks);

// Days since 1899-12-30 of a calendar date: the whole-day date value of the filters.
double DayValue(const QDate& date);

// The first and last days a date field offers: the years the program keeps dates for.
QDate FirstSearchDate();
QDate LastSearchDate();

} // namespace qm
