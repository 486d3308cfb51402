// Turning the values that spreadsheet files store into the texts their cells show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A decimal number as written in the files ("14.5", "1.998E3", "-0.25").
std::optional<double> parseSheetNumber(std::string_view text);

// The number as spreadsheets show it in their general format: the shortest
// decimal text that gives back value at 15 significant digits, without an
// exponent. 1998 gives "1998", 14.5 gives "14.5", 1e-7 gives "0.0000001",
// 29.879999999999995 gives "29.88", 0.1 + 0.2 gives "0.3".
std::string shortestDecimal(double value);

// The text of an .xlsx number: itself, or "YYYY-MM-DD" when it is a date
// serial (1900 system: day 1 is 1900-01-01 and day 60 the 29 February 1900
// that never was; 1904 system: day 0 is 1904-01-01). The time of day is
// dropped; serials outside years 1900..9999 stay numbers (isDate false).
std::string serialDateText(double serial, bool date1904, bool& isDate);

// "YYYY-MM-DD" from an ISO date or date-time ("2024-03-15T10:00:00"), or
// nothing when text does not start with such a date.
std::optional<std::string> isoDatePart(std::string_view text);

// Whether an .xlsx number format shows a date: the built-in formats 14-22
// and 45-47, or a format code with a day, month or year code outside quotes,
// escapes and brackets ("dd/mm/yyyy"; "h:mm" is a time, not a date).
bool isDateFormatId(int id);
bool isDateFormatCode(std::string_view code);
