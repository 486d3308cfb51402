// Header cells compared as users type them, and the mapping of a header row to columns.
#include "column_names.h"

#include <algorithm>

namespace {

// Base letters of U+00C0..U+00FF (Windows-1252 0xC0..0xFF); 0 where none.
constexpr char kBaseLetters[] =
    "aaaaaaaceeeeiiii"  // C0..CF
    "\0nooooo\0ouuuuy\0s"  // D0..DF
    "aaaaaaaceeeeiiii"  // E0..EF
    "\0nooooo\0ouuuuy\0y";  // F0..FF

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text, so it lives only as long as that text; a cell of
// blanks only gives an empty view.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "date<j>" or "note<j>" (folded) with j in 0..126 written plainly; Unknown otherwise.
CellRole eventRoleOf(std::string_view name) {
  bool isNote;
  if (name.starts_with("date")) {
    isNote = false;
  } else if (name.starts_with("note")) {
    isNote = true;
  } else {
    return CellRole();
  }
  const std::string_view digits = name.substr(4);
  const size_t n = digits.size();
  if (n == 0 || n > 3 || (n > 1 && digits[0] == '0')) return CellRole();
  int32_t event = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return CellRole();
    event = event * 10 + (digit - '0');
  }
  if (event >= kMaxEventCells) return CellRole();
  return isNote ? CellRole::eventNote(event) : CellRole::eventDate(event);
}

// The names are plain ASCII, so their folded form is their lower case.
bool matchesName(std::string_view folded, const char* name) {
  size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    if (i >= folded.size() || folded[i] != c) return false;
  }
  // Both must end together, or "type2" would pass for "Type".
  return i == folded.size();
}

// The column of a folded name, and in which languages it is spelled so.
struct NamedColumn {
  int32_t column = -1;
  bool french = false;
  bool english = false;
};

// How users spell a column's name where the handheld's tools did not:
// "Appellation" with two l, in French and in English alike.
struct OtherSpelling {
  int32_t column;
  const char* name;
};
constexpr OtherSpelling kOtherSpellings[] = {{1, "Appellation"}};

NamedColumn columnOfFolded(std::string_view folded) {
  for (int32_t column = 0; column < kColumnCount; ++column) {
    const bool french = matchesName(folded, columnName(column, French));
    const bool english = matchesName(folded, columnName(column, English));
    if (french || english) return {column, french, english};
  }
  for (const OtherSpelling& other : kOtherSpellings) {
    if (matchesName(folded, other.name)) return {other.column, true, true};
  }
  return {};
}

// Among French names, "Note" is a column of its own (a score, "17/20"), not
// the English name of the comment: it is unknown there.
void unnameEnglishNote(const std::vector<std::string_view>& header, ColumnMap& map) {
  const CellRole comment = CellRole::column(kCommentColumn);
  const char* english = columnName(kCommentColumn, English);
  std::vector<size_t> notes;
  for (size_t i = 0; i < header.size(); ++i) {
    if (map.roles[i] == comment && foldHeaderName(header[i]) == foldHeaderName(english)) {
      notes.push_back(i);
    }
  }
  const auto englishOthers = map.englishOnlyCells - static_cast<int32_t>(notes.size());
  if (notes.empty() || map.frenchOnlyCells <= englishOthers) return;
  for (const size_t i : notes) map.roles[i] = CellRole();
  map.columnCells -= static_cast<int32_t>(notes.size());
  map.englishOnlyCells = englishOthers;
}

}  // namespace

std::string foldHeaderName(std::string_view cell) {
  constexpr std::string_view kMark("\xEF\xBB\xBF");
  cell = trimmed(cell);
  while (cell.starts_with(kMark)) cell = trimmed(cell.substr(kMark.size()));
  // The size test keeps a lone quote from counting as both ends. One pair is removed, and blanks
  // just inside it go too.
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
    cell = trimmed(cell.substr(1, cell.size() - 2));
  }
  std::string folded;
  folded.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    const auto byte = static_cast<uint8_t>(cell[i]);
    // Zero stands for a byte past the end, so a sequence cut short fails the tests below and its
    // bytes are taken one by one.
    const auto next = i + 1 < cell.size() ? static_cast<uint8_t>(cell[i + 1]) : 0;
    const auto third = i + 2 < cell.size() ? static_cast<uint8_t>(cell[i + 2]) : 0;
    if (byte >= 'A' && byte <= 'Z') {
      folded.push_back(static_cast<char>(byte - 'A' + 'a'));
    } else if (byte == 0xC3 && next >= 0x80 && next <= 0xBF && kBaseLetters[next - 0x80] != 0) {
      // UTF-8 has to be tried before single bytes: C3 A9 is index 0x29, an 'e', while C3 alone
      // would fold to 'a' and leave A9 behind.
      folded.push_back(kBaseLetters[next - 0x80]);  // UTF-8 U+00C0..U+00FF
      ++i;
    } else if (byte == 0xE2 && next == 0x80 && (third == 0x98 || third == 0x99)) {
      folded.push_back('\'');  // UTF-8 U+2018, U+2019
      // With the loop's own step this passes all three bytes.
      i += 2;
    } else if (byte >= 0xC0 && kBaseLetters[byte - 0xC0] != 0) {
      folded.push_back(kBaseLetters[byte - 0xC0]);
    } else if (byte == 0x91 || byte == 0x92 || byte == '`') {
      folded.push_back('\'');
    } else {
      // Bytes from 0xC0 up whose table entry is 0, such as 0xD7, also end here unchanged.
      folded.push_back(static_cast<char>(byte));
    }
  }
  return folded;
}

int32_t findColumnInAnyLanguage(std::string_view cell) {
  return columnOfFolded(foldHeaderName(cell)).column;
}

CellRole roleOfHeaderCell(std::string_view cell) {
  const std::string folded = foldHeaderName(cell);
  const NamedColumn named = columnOfFolded(folded);
  return named.column >= 0 ? CellRole::column(named.column) : eventRoleOf(folded);
}

int32_t mapHeader(const std::vector<std::string_view>& header, ColumnMap& map) {
  map = ColumnMap();
  map.roles.assign(header.size(), CellRole());
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string folded = foldHeaderName(header[i]);
    const NamedColumn named = columnOfFolded(folded);
    CellRole role;
    if (named.column >= 0) {
      role = CellRole::column(named.column);
      ++map.columnCells;
      if (named.french != named.english) ++(named.french ? map.frenchOnlyCells : map.englishOnlyCells);
    } else if ((role = eventRoleOf(folded)).isKnown()) {
      ++map.eventCells;
      map.highestEvent = std::max<int32_t>(map.highestEvent, role.index);
    }
    map.roles[i] = role;
  }
  unnameEnglishNote(header, map);
  return map.recognised();
}
