// The two vocabularies of column names, header mapping and the building of a bottle from a row.
#include "column_names.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "foundation/pointer_list.h"
#include "model/column_access.h"

Language currentLanguage = French;

namespace {

constexpr const char* kFrenchNames[] = {
    "Quantite",     "Appelation",  "Cru",          "Type",         "Millesime",
    "Contenance",   "Region",      "A boire des",  "A boire jusqu'a", "Appreciation",
    "Classe",       "Producteur",  "Cepage",       "Date d'achat", "Lieu d'achat",
    "Prix",         "Casier",      "Commentaire"};
constexpr const char* kEnglishNames[] = {
    "Quantity",     "Appelation",  "Blend",        "Type",          "Vintage",
    "Capacity",     "Region",      "To drink from", "To drink to",  "Rating",
    "Classification", "Producer",  "Grape variety", "Purchase",     "Purchase by",
    "Price",        "Rack",        "Note"};
static_assert(std::size(kFrenchNames) == kColumnCount);
static_assert(std::size(kEnglishNames) == kColumnCount);

PointerList& table(Language language) {
  static PointerList french(releaseText, nullptr);
  static PointerList english(releaseText, nullptr);
  return language == English ? english : french;
}

// Base letters of U+00C0..U+00FF (Windows-1252 0xC0..0xFF); 0 where none.
constexpr char kBaseLetters[] =
    "aaaaaaaceeeeiiii"  // C0..CF
    "\0nooooo\0ouuuuy\0s"  // D0..DF
    "aaaaaaaceeeeiiii"  // E0..EF
    "\0nooooo\0ouuuuy\0y";  // F0..FF

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "date<j>" or "note<j>" (folded) with j in 0..126 written plainly; -1 otherwise.
int32_t eventEntryOf(std::string_view name) {
  bool isNote;
  if (name.starts_with("date")) {
    isNote = false;
  } else if (name.starts_with("note")) {
    isNote = true;
  } else {
    return ColumnMap::kUnknown;
  }
  const std::string_view digits = name.substr(4);
  const size_t n = digits.size();
  if (n == 0 || n > 3 || (n > 1 && digits[0] == '0')) return ColumnMap::kUnknown;
  int32_t event = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return ColumnMap::kUnknown;
    event = event * 10 + (digit - '0');
  }
  if (event >= kMaxEventCells) return ColumnMap::kUnknown;
  return ColumnMap::eventEntry(event, isNote);
}

struct FoldedNames {
  std::string french[kColumnCount];
  std::string english[kColumnCount];
};

const FoldedNames& foldedNames() {
  static const FoldedNames names = [] {
    FoldedNames folded;
    for (int32_t i = 0; i < kColumnCount; ++i) {
      folded.french[i] = foldHeaderName(kFrenchNames[i]);
      folded.english[i] = foldHeaderName(kEnglishNames[i]);
    }
    return folded;
  }();
  return names;
}

}  // namespace

void fillColumnNames() {
  if (table(French).count() > 0) return;
  for (const char* name : kFrenchNames) table(French).add(new TextString(name));
  for (const char* name : kEnglishNames) table(English).add(new TextString(name));
}

int32_t columnCount() { return table(French).count(); }

int32_t findColumn(const TextString& name) {
  const PointerList& names = table(currentLanguage);
  for (int32_t i = 0; i < columnCount(); ++i) {
    const auto* entry = static_cast<const TextString*>(names.get(i));
    if (entry != nullptr && equals(*entry, name)) return i;
  }
  return -1;
}

bool columnName(int32_t index, TextString& target) {
  const auto* name = static_cast<const TextString*>(table(currentLanguage).get(index));
  if (name == nullptr) return false;
  target.assign(*name);
  return true;
}

std::string foldHeaderName(std::string_view cell) {
  constexpr std::string_view kMark("\xEF\xBB\xBF");
  cell = trimmed(cell);
  while (cell.starts_with(kMark)) cell = trimmed(cell.substr(kMark.size()));
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
    cell = trimmed(cell.substr(1, cell.size() - 2));
  }
  std::string folded;
  folded.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    const auto byte = static_cast<uint8_t>(cell[i]);
    const auto next = i + 1 < cell.size() ? static_cast<uint8_t>(cell[i + 1]) : 0;
    const auto third = i + 2 < cell.size() ? static_cast<uint8_t>(cell[i + 2]) : 0;
    if (byte >= 'A' && byte <= 'Z') {
      folded.push_back(static_cast<char>(byte - 'A' + 'a'));
    } else if (byte == 0xC3 && next >= 0x80 && next <= 0xBF && kBaseLetters[next - 0x80] != 0) {
      folded.push_back(kBaseLetters[next - 0x80]);  // UTF-8 U+00C0..U+00FF
      ++i;
    } else if (byte == 0xE2 && next == 0x80 && (third == 0x98 || third == 0x99)) {
      folded.push_back('\'');  // UTF-8 U+2018, U+2019
      i += 2;
    } else if (byte >= 0xC0 && kBaseLetters[byte - 0xC0] != 0) {
      folded.push_back(kBaseLetters[byte - 0xC0]);
    } else if (byte == 0x91 || byte == 0x92 || byte == '`') {
      folded.push_back('\'');
    } else {
      folded.push_back(static_cast<char>(byte));
    }
  }
  return folded;
}

int32_t findColumnInAnyLanguage(std::string_view cell) {
  const std::string folded = foldHeaderName(cell);
  const FoldedNames& names = foldedNames();
  for (int32_t i = 0; i < kColumnCount; ++i) {
    if (folded == names.french[i] || folded == names.english[i]) return i;
  }
  return -1;
}

int32_t mapHeader(const std::vector<std::string_view>& header, ColumnMap& map) {
  map = ColumnMap();
  map.entries.assign(header.size(), ColumnMap::kUnknown);
  const FoldedNames& names = foldedNames();
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string folded = foldHeaderName(header[i]);
    int32_t entry = ColumnMap::kUnknown;
    for (int32_t column = 0; column < kColumnCount && entry < 0; ++column) {
      const bool french = folded == names.french[column];
      const bool english = folded == names.english[column];
      if (!french && !english) continue;
      entry = column;
      if (french != english) ++(french ? map.frenchOnlyCells : map.englishOnlyCells);
    }
    if (entry >= 0) {
      ++map.columnCells;
    } else if ((entry = eventEntryOf(folded)) != ColumnMap::kUnknown) {
      ++map.eventCells;
      map.highestEvent = std::max(map.highestEvent, ColumnMap::eventOf(entry));
    }
    map.entries[i] = entry;
  }
  return map.recognised();
}
