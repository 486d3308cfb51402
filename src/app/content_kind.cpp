// The marks at the start of a cellar database, a spreadsheet file and a text file.
#include "content_kind.h"

#include "app/sheet_files.h"

namespace {

constexpr size_t kTypeOffset = 60;
constexpr std::string_view kTypeAndCreator = "BOTLVNRL";

// A database's name is padded with NULs and its header holds small numbers;
// a CSV file has no NUL unless it is UTF-16, which starts with its mark.
bool looksLikeText(std::string_view start) {
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF") ||
      start.starts_with("\xEF\xBB\xBF")) {
    return true;
  }
  return !start.empty() && start.find('\0') == std::string_view::npos;
}

}  // namespace

ContentKind kindOfContent(std::string_view bytes) {
  if (bytes.size() >= kTypeOffset + kTypeAndCreator.size() &&
      bytes.substr(kTypeOffset, kTypeAndCreator.size()) == kTypeAndCreator) {
    return ContentKind::CellarDatabase;
  }
  if (looksLikeSpreadsheet(bytes)) return ContentKind::Spreadsheet;
  return looksLikeText(bytes.substr(0, kContentKindBytes)) ? ContentKind::Csv : ContentKind::Other;
}
