// hold-file PATH SECONDS: keeps PATH open for that long without letting others delete or
// replace it, as a spreadsheet holds the file it shows. Prints "held" once it is open.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count != 3) {
    std::fputs("usage: hold-file PATH SECONDS\n", stderr);
    return 2;
  }
  const HANDLE file = CreateFileW(args[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold-file: can't open the file (error %lu)\n", GetLastError());
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::wcstoul(args[2], nullptr, 10)) * 1000);
  CloseHandle(file);
  return 0;
}
