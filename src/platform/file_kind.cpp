// File attributes and the reserved device names on Windows.
#include "file_kind.h"

#ifdef _WIN32
#include <windows.h>

#include <cctype>

#include "platform/path_text.h"
#include "platform/wide_text.h"
#endif

#ifdef _WIN32

namespace {

// NUL, CON, PRN, AUX, COM1-9 and LPT1-9 name devices in every folder, with
// any extension and in any letter case.
bool isReservedDeviceName(const std::string& path) {
  std::string name = nameOf(path);
  // Cuts at the first dot, so "nul.tar.gz" is tested as "nul"; without a dot the whole name stays.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX" || name == "CONIN$" ||
      name == "CONOUT$") {
    return true;
  }
  // The length test comes first and makes name[3] valid; it also leaves "COM10" an ordinary name,
  // as the digit range does "COM0".
  return name.size() == 4 && (name.rfind("COM", 0) == 0 || name.rfind("LPT", 0) == 0) &&
         name[3] >= '1' && name[3] <= '9';
}

}  // namespace

FileKind fileKindOf(const char* path) {
  if (isReservedDeviceName(path)) return FileKind::Device;
  const std::wstring wide = widenUtf8(path);
  if (wide.empty()) return FileKind::Missing;
  if (wide.rfind(L"\\\\.\\", 0) == 0) return FileKind::Device;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::Device;
  return FileKind::Regular;
}

#endif
