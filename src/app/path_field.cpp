// A given file's field from its first bytes, else from its name.
#include "path_field.h"

#include <string_view>

#include "app/content_kind.h"
#include "foundation/file_view.h"

namespace {

// Chooses the field by the file's first bytes and falls back on the name when it can't be opened
// or its content tells nothing.
bool endsWithPdb(const std::string& path) {
  if (path.size() < 4) return false;
  const std::string_view end = std::string_view(path).substr(path.size() - 4);
  // Setting bit 0x20 turns an ASCII capital into its small letter: 'P' is 0x50 and becomes 0x70,
  // 'p'.
  return end[0] == '.' && (end[1] | 0x20) == 'p' && (end[2] | 0x20) == 'd' &&
         (end[3] | 0x20) == 'b';
}

}  // namespace

PathField fieldForFile(const std::string& path) {
  FileView file;
  if (file.open(path.c_str())) {
    switch (kindOfContent(file.bytes().substr(0, kContentKindBytes))) {
      case ContentKind::CellarDatabase:
        return PathField::Pdb;
      case ContentKind::Spreadsheet:
      case ContentKind::Csv:
        return PathField::Csv;
      case ContentKind::Other:
        break;
    }
  }
  return endsWithPdb(path) ? PathField::Pdb : PathField::Csv;
}
