// The marks at the start of a cellar database and of a spreadsheet file.
#include "file_kind.h"

#include "app/sheet_files.h"

namespace {

constexpr size_t kTypeOffset = 60;
constexpr std::string_view kTypeAndCreator = "BOTLVNRL";

}  // namespace

FileKind kindOfFile(std::string_view bytes) {
  if (bytes.size() >= kTypeOffset + kTypeAndCreator.size() &&
      bytes.substr(kTypeOffset, kTypeAndCreator.size()) == kTypeAndCreator) {
    return FileKind::CellarDatabase;
  }
  if (looksLikeSpreadsheet(bytes)) return FileKind::Spreadsheet;
  return FileKind::Csv;
}
