// Every message the conversions log: its kind, its severity and its English text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// How a message weighs: an error ends the conversion with nothing written,
// a warning tells of rows, records or values left out or changed, and
// information tells what was found or done.
enum class Severity : uint8_t { Information, Warning, Error };

// A new message goes at the end of its section here and in kMessages, so
// that the two stay in step and merges stay simple.
enum class Message : uint16_t {
  // Conversion and files
  OutputIsInput,
  FileOpenElsewhere,
  CsvNameNotSet,
  PdbWriteFailed,
  PdbCreateFailed,
  PdbNameNotSet,
  PdbReadFailed,
  CsvOpenFailed,
  CsvWriteFailed,
  CsvCreateFailed,
  NoPdbRecordRead,
  PdbStored,
  CsvBottlesWritten,
  CsvStored,
  OutputReadOnly,
  LinkUnusable,
  ModeNotKept,
  InputChanged,
  FileNotOpened,
  FileNotCreated,
  NoRoomToSetAside,
  StandardInputNotCopied,

  // CSV import
  CsvEmpty,
  HeaderOpenQuote,
  HeaderTooManyCells,
  NoColumnKnown,
  RecordOpenQuote,
  CsvRecordEmpty,
  WrongValueCount,
  ReadAsUtf8,
  ReadAsUtf16,
  FieldsRecognised,
  SlashDatesDayFirst,
  SlashDatesMonthFirst,
  BottleTooLarge,
  NoCsvRowRead,
  CsvBottlesRead,
  CsvRowsLeftOut,
  QuantityDoesNotFit,
  DateNotValid,
  CharactersReplaced,
  ColumnNotFound,
  MoreRowsEmpty,
  MoreRowsLeftOut,
  NumberNotStored,
  ColumnGivenTwice,
  CellsNotImported,
  NulCharacter,
  HeaderRepeated,
  CellsPastHeader,
  HeaderCellTooLarge,
  MoreRowsRepeatHeader,
  ValuesChanged,
  NumberReadAs,
  ReadAsWindows1252,
  RecordNotUtf8,

  // Spreadsheet files
  SheetUnreadable,
  SheetTooManyRows,
  SheetUnwritable,
  SheetBottlesWritten,
  SheetCharactersLeftOut,
  SheetRead,
  SheetRowsAboveHeader,
  SheetFormulaWithoutValue,
  SheetEmpty,
  SheetHeaderTooManyCells,
  SheetNoColumnKnown,
  SheetNoRowRead,
  SheetBottlesRead,
  SheetRowsLeftOut,
  SheetHeaderCellTooLarge,
  SheetAlsoHoldsBottles,
  NoSuchSheet,

  // PDB file
  TooManyBottles,
  WrongType,
  WrongCreator,
  WrongRecordCount,
  WrongRecordOffset,
  RecordDeleted,
  PdbRecordEmpty,
  WrongRecordVersion,
  RecordCutShort,
  RecordBytesAfterBottle,
  PdbCutShort,
  RecordClaimsTooManyNotes,
  PdbBytesAfterRecordList,

  // Export
};

// english: printf-style with only %d (an integer) and %s (a text), filled
// in order by the arguments of Log::add.
struct MessageInfo {
  Message kind;
  Severity severity;
  const char* english;
};

inline constexpr MessageInfo kMessages[] = {
    // Conversion and files
    {Message::OutputIsInput, Severity::Error, "The output file is the input file"},
    {Message::FileOpenElsewhere, Severity::Error, "The file %s is open in another program"},
    {Message::CsvNameNotSet, Severity::Error, "The name for the CSV file is not set"},
    {Message::PdbWriteFailed, Severity::Error, "Error while writing the PDB file"},
    {Message::PdbCreateFailed, Severity::Error, "Can't create the PDB file"},
    {Message::PdbNameNotSet, Severity::Error, "The name for the PDB file is not set"},
    {Message::PdbReadFailed, Severity::Error, "Error while reading from PDB file! Aborting"},
    {Message::CsvOpenFailed, Severity::Error, "Can't open the CSV file"},
    {Message::CsvWriteFailed, Severity::Error, "Error while writing the CSV file"},
    {Message::CsvCreateFailed, Severity::Error, "Error while creating CSV file! Aborting"},
    {Message::NoPdbRecordRead, Severity::Error,
     "No record of the PDB file could be read: nothing is written"},
    {Message::PdbStored, Severity::Information, "OK, that's done."},
    {Message::CsvBottlesWritten, Severity::Information, "There was '%d' bottles dumped in CSV file"},
    {Message::CsvStored, Severity::Information, "OK, all right."},
    {Message::OutputReadOnly, Severity::Error, "The file %s is read-only: nothing is written"},
    {Message::LinkUnusable, Severity::Error, "The link %s can not be followed: %s"},
    // The file is written whole, but not with the mode the old one had.
    {Message::ModeNotKept, Severity::Warning, "The mode of %s could not be kept"},
    {Message::InputChanged, Severity::Error, "The input file changed while it was read: nothing is written"},
    // The file's name and the system's reason, before the general line.
    {Message::FileNotOpened, Severity::Error, "Can't open %s: %s"},
    {Message::FileNotCreated, Severity::Error, "Can't create %s: %s"},
    {Message::NoRoomToSetAside, Severity::Error, "There is no room to set the records aside: nothing is written"},
    // A pipe is copied before it is read, where records set aside would go.
    {Message::StandardInputNotCopied, Severity::Error,
     "There is no room to copy the standard input: nothing is written"},

    // CSV import
    {Message::CsvEmpty, Severity::Error, "The CSV file is empty: nothing is written"},
    {Message::HeaderOpenQuote, Severity::Error,
     "The header of the CSV file opens a quote that is never closed"},
    {Message::HeaderTooManyCells, Severity::Error,
     "The header of the CSV file has too many cells (%d)"},
    {Message::NoColumnKnown, Severity::Error,
     "No column of the CSV file is known: nothing is written"},
    {Message::RecordOpenQuote, Severity::Error,
     "The record #%d opens a quote that is never closed"},
    // A row of empty cells holds nothing to lose.
    {Message::CsvRecordEmpty, Severity::Information, "The record #%d is empty. Ignoring."},
    {Message::WrongValueCount, Severity::Warning,
     "There is %d values for the records #%d while waiting for %d"},
    {Message::ReadAsUtf8, Severity::Information, "The CSV file is read as UTF-8"},
    {Message::ReadAsUtf16, Severity::Information, "The CSV file is read as UTF-16"},
    {Message::FieldsRecognised, Severity::Information,
     "There is %d fields in the Bottle definition"},
    {Message::SlashDatesDayFirst, Severity::Information,
     "Dates written with slashes are read day first"},
    {Message::SlashDatesMonthFirst, Severity::Information,
     "Dates written with slashes are read month first"},
    {Message::BottleTooLarge, Severity::Error,
     "The bottle of the record #%d is too large for the handheld (%d bytes, at most %d)"},
    {Message::NoCsvRowRead, Severity::Error,
     "No row of the CSV file could be read: nothing is written"},
    {Message::CsvBottlesRead, Severity::Information,
     "There was '%d' bottles read from the CSV file"},
    {Message::CsvRowsLeftOut, Severity::Warning, "%d rows of the CSV file were left out"},
    {Message::QuantityDoesNotFit, Severity::Warning,
     "The quantity '%s' in the record #%d does not fit; %d is stored"},
    {Message::DateNotValid, Severity::Warning,
     "The date '%s' in the record #%d is not a valid date"},
    {Message::CharactersReplaced, Severity::Warning,
     "The record #%d holds characters that the handheld can not show; they are stored as '?'"},
    // The column's cells are not imported.
    {Message::ColumnNotFound, Severity::Warning, "The column '%s' can not be found. Ignoring."},
    // In the place of the row messages past the first 1,000 of their kind.
    {Message::MoreRowsEmpty, Severity::Information, "%d more rows are empty"},
    {Message::MoreRowsLeftOut, Severity::Warning, "%d more rows were left out for the same reason"},
    // The column's name in the chosen language, the cell as written.
    {Message::NumberNotStored, Severity::Warning,
     "The %s '%s' in the record #%d can not be stored; it is left empty"},
    {Message::ColumnGivenTwice, Severity::Warning,
     "The column '%s' is given twice; its rightmost cells are read"},
    {Message::CellsNotImported, Severity::Warning,
     "%d cells of unknown or repeated columns were not imported"},
    {Message::NulCharacter, Severity::Warning,
     "The record #%d holds a NUL character; the text after it is left out"},
    // Lists pasted together: nothing of it is a bottle.
    {Message::HeaderRepeated, Severity::Information, "The record #%d repeats the header. Ignoring."},
    // A sheet's cells to the right of the header.
    {Message::CellsPastHeader, Severity::Warning,
     "The record #%d has %d cells past the header; they are not imported"},
    {Message::HeaderCellTooLarge, Severity::Error, "The header of the CSV file has a cell too large"},
    {Message::MoreRowsRepeatHeader, Severity::Information, "%d more rows repeat the header"},
    // Cells, each once however many of its record's messages name it.
    {Message::ValuesChanged, Severity::Warning, "%d values were changed or left empty"},
    // The column's name in the chosen language, the cell as written, the number kept.
    {Message::NumberReadAs, Severity::Warning, "The %s '%s' in the record #%d is read as %d"},
    {Message::ReadAsWindows1252, Severity::Information, "The CSV file is read as Windows-1252"},
    {Message::RecordNotUtf8, Severity::Warning,
     "The record #%d holds bytes that are not UTF-8; they are read as Windows-1252"},

    // Spreadsheet files
    {Message::SheetUnreadable, Severity::Error, "Can't read the spreadsheet file: %s"},
    {Message::SheetTooManyRows, Severity::Error,
     "The spreadsheet has more than %d rows: nothing is written"},
    {Message::SheetUnwritable, Severity::Error, "Can't write the spreadsheet file"},
    {Message::SheetBottlesWritten, Severity::Information,
     "There was '%d' bottles dumped in the spreadsheet file"},
    {Message::SheetCharactersLeftOut, Severity::Warning,
     "The record #%d holds characters that the spreadsheet file can not hold; they are left out"},
    {Message::SheetRead, Severity::Information, "The sheet '%s' is read"},
    {Message::SheetRowsAboveHeader, Severity::Information, "The %d rows above the header are not read"},
    {Message::SheetFormulaWithoutValue, Severity::Warning,
     "The cell %s of the record #%d is a formula without a value"},
    // The import's texts for a spreadsheet: the CSV import's with the kind of file.
    {Message::SheetEmpty, Severity::Error,
     "The spreadsheet file is empty: nothing is written"},
    {Message::SheetHeaderTooManyCells, Severity::Error,
     "The header of the spreadsheet file has too many cells (%d)"},
    {Message::SheetNoColumnKnown, Severity::Error,
     "No column of the spreadsheet file is known: nothing is written"},
    {Message::SheetNoRowRead, Severity::Error,
     "No row of the spreadsheet file could be read: nothing is written"},
    {Message::SheetBottlesRead, Severity::Information,
     "There was '%d' bottles read from the spreadsheet file"},
    {Message::SheetRowsLeftOut, Severity::Warning,
     "%d rows of the spreadsheet file were left out"},
    {Message::SheetHeaderCellTooLarge, Severity::Error,
     "The header of the spreadsheet file has a cell too large"},
    {Message::SheetAlsoHoldsBottles, Severity::Warning,
     "The sheet '%s' also holds bottles; it is not read"},
    {Message::NoSuchSheet, Severity::Error,
     "There is no sheet '%s' holding bottles: nothing is written"},

    // PDB file
    {Message::TooManyBottles, Severity::Error, "Too many bottles (%d) for a PDB file: at most %d"},
    {Message::WrongType, Severity::Error, "The Type is not 'BOTL'"},
    {Message::WrongCreator, Severity::Error, "The creator ID is not 'VNRL'"},
    {Message::WrongRecordCount, Severity::Error, "The number of records (%d) is not right."},
    {Message::WrongRecordOffset, Severity::Error, "The offset of the record #%d (%d) is not right."},
    // Deleted on the handheld: not part of the cellar, so nothing is lost.
    {Message::RecordDeleted, Severity::Information, "The record #%d is marked deleted. Ignoring."},
    {Message::PdbRecordEmpty, Severity::Warning, "The record #%d is empty. Ignoring."},
    {Message::WrongRecordVersion, Severity::Warning, "The record #%d has version %d; it is left out"},
    {Message::RecordCutShort, Severity::Warning, "The record #%d is cut short"},
    {Message::RecordBytesAfterBottle, Severity::Warning,
     "The record #%d holds %d bytes after its bottle; they are not read"},
    {Message::PdbCutShort, Severity::Error, "The PDB file is cut short: nothing is written"},
    {Message::RecordClaimsTooManyNotes, Severity::Warning,
     "The record #%d is damaged: it claims %d dated notes"},
    // A record count of 0 before what may be records.
    {Message::PdbBytesAfterRecordList, Severity::Warning,
     "The PDB file holds %d bytes after its record list; they are not read"},

    // Export
};

// The most arguments of each type a pattern may take; LogEntry has room for them.
inline constexpr int kMaxMessageNumbers = 3;
inline constexpr int kMaxMessageTexts = 2;

constexpr const MessageInfo& messageInfo(Message kind) {
  return kMessages[static_cast<size_t>(kind)];
}

namespace message_checks {

// Row i is the i-th message, and its pattern uses only %d, %s and %%, within
// the room of a LogEntry.
constexpr bool tableIsSound() {
  for (size_t i = 0; i < std::size(kMessages); ++i) {
    if (static_cast<size_t>(kMessages[i].kind) != i) return false;
    int numbers = 0;
    int texts = 0;
    for (const char* p = kMessages[i].english; *p != '\0'; ++p) {
      if (*p != '%') continue;
      ++p;
      if (*p == 'd') {
        ++numbers;
      } else if (*p == 's') {
        ++texts;
      } else if (*p != '%') {
        return false;
      }
    }
    if (numbers > kMaxMessageNumbers || texts > kMaxMessageTexts) return false;
  }
  return true;
}
static_assert(tableIsSound(), "a row of kMessages is out of step or has a pattern Log can't fill");

}  // namespace message_checks

// Whether the message's record is a row of the CSV file or sheet being
// imported, which a spreadsheet shows as row record + 1 under its header;
// a PDB file's records have no such row.
constexpr bool namesImportedRow(Message kind) {
  switch (kind) {
    case Message::RecordOpenQuote:
    case Message::CsvRecordEmpty:
    case Message::WrongValueCount:
    case Message::BottleTooLarge:
    case Message::QuantityDoesNotFit:
    case Message::DateNotValid:
    case Message::CharactersReplaced:
      return true;
    default:
      return false;
  }
}
