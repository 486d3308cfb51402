// What an import tells about its rows, kept in file order until the end of the table decides the last of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/cellar.h"
#include "model/fields.h"
#include "model/packed_date.h"

class Log;
class RecordSpool;

// The rows' messages, in file order. Each stays small: its kind, its record
// and the cell it quotes. A date written with slashes waits here for the
// order that the whole file decides, and is stored into its bottle when the
// messages are told. Rows without a bottle (empty, left out, the header
// again) are told at most kKeptRows times a kind; one line counts the
// others, in the place of the first of them.
class ImportReport {
 public:
  static constexpr int32_t kKeptRows = 1000;

  // Column names are told in language.
  explicit ImportReport(Language language = French) : language_(language) {}

  void emptyRow(int32_t record);
  void repeatedHeader(int32_t record);
  void leftOutRow(int32_t record, size_t cells, int32_t expected);

  // Of the bottle being built, in the order of its cells.
  void quantityTooLarge(int32_t record, std::string_view cell, int32_t stored);
  void invalidDate(int32_t record, std::string_view cell);
  // A date of bottle (its index) read at the end: its purchase date, or
  // the event of that index in the cellar (event >= 0).
  // cellCounted: the cell's other messages already counted it as changed.
  void slashDate(int32_t record, uint32_t bottle, int32_t event, std::string_view cell,
                 bool cellCounted = false);
  // The slash dates of the purchase date noted since note (see size())
  // give way to a later cell of the column.
  void supersedePurchaseDates(size_t note);
  // A cell of a number column that is not a number the record can hold.
  void numberNotStored(int32_t record, int32_t column, std::string_view cell);
  // A cell of a number column read as the number its words follow.
  void numberReadAs(int32_t record, int32_t column, std::string_view cell, int64_t number);
  // Of the bottle whose notes start at note (see size()), and told before
  // them: characters that became '?', then a NUL that cut a text.
  void replacedCharacters(int32_t record, size_t note);
  void nulCharacter(int32_t record, size_t note);
  // Told before them all: bytes of a UTF-8 file that are no UTF-8.
  void notUtf8(int32_t record, size_t note);
  // After the bottle's other notes: a sheet's cells right of the header.
  void cellsPastHeader(int32_t record, size_t cells);

  // A cell of a bottle was stored otherwise than written, whatever its
  // messages (a slash date's is known only as it is told).
  void cellChanged() { ++changedCells_; }

  size_t size() const { return notes_.size(); }

  // Logs every message, and stores the slash dates read in order into
  // their bottles: in cellar, or in setAside for the table's first bottles
  // when it is given (see RecordSpool). Returns the cells stored otherwise
  // than written, each once.
  int32_t tell(PackedDate::SlashOrder order, Cellar& cellar, Log& log,
            RecordSpool* setAside = nullptr) const;

 private:
  enum class Kind : uint8_t {
    EmptyRow,
    LeftOutRow,
    MoreEmptyRows,
    MoreLeftOutRows,
    MoreRepeatedHeaders,
    QuantityTooLarge,
    InvalidDate,
    SlashDate,
    SupersededSlashDate,
    ReplacedCharacters,
    NumberNotStored,
    NulCharacter,
    RepeatedHeader,
    CellsPastHeader,
    NotUtf8,
    NumberReadAs,
  };
  struct Note {
    Kind kind;
    int32_t record;
    // LeftOutRow: the cells and those expected; QuantityTooLarge: the value
    // stored; SlashDate: the bottle and the event (-1: the purchase date);
    // NumberNotStored: the column; CellsPastHeader: the cells; NumberReadAs:
    // the number, and the column.
    int64_t first = 0;
    int32_t second = 0;
    // SlashDate: its cell is already counted as changed.
    bool counted = false;
    // The cell quoted, in cells_.
    uint32_t offset = 0;
    uint32_t size = 0;
  };

  void add(Kind kind, int32_t record, int64_t first, int32_t second, std::string_view cell);
  void insert(size_t at, Kind kind, int32_t record);
  // The rows of one kind without a bottle: those told, and those only counted.
  struct RowCount {
    int32_t kept = 0;
    int32_t more = 0;
  };
  // False once kKeptRows notes of the kind are kept: the row is counted,
  // and its first such row leaves a note of kind more.
  bool keep(Kind more, RowCount& count);

  Language language_;
  std::vector<Note> notes_;
  std::string cells_;
  RowCount empty_;
  RowCount leftOut_;
  RowCount headers_;
  int32_t changedCells_ = 0;
};

// A date cell read, true when its numbers are in the date's range; false,
// with date as the parse left it, otherwise.
bool readDateCell(std::string_view cell, PackedDate& date, PackedDate::SlashOrder order);
