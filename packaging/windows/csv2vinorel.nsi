; The Windows installer, csv2vinorel-setup-VERSION.exe: the window, the command line, the README and
; the licence under Program Files, a Start-menu shortcut, and an uninstaller in Apps and features.
; /S installs and uninstalls silently. The Makefile defines VERSION, BUILD (the Windows build
; folder), ROOT (the source folder) and OUTPUT (the installer's path).
Unicode true
; A 64-bit installer: Debian's makensis builds a 32-bit one otherwise.
Target amd64-unicode

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Csv2Vinorel"
; Where the window keeps what it remembers: the uninstaller removes it too.
!define SETTINGS_KEY "Software\Csv2Vinorel"

Name "Csv2Vinorel ${VERSION}"
OutFile "${OUTPUT}"
InstallDir "$PROGRAMFILES64\Csv2Vinorel"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Csv2Vinorel"
VIAddVersionKey /LANG=1033 "FileDescription" "Csv2Vinorel ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2027 The Csv2Vinorel developers, MIT licence"

!define MUI_ICON "${ROOT}/src/cli/windows/csv2vinorel.ico"
!define MUI_UNICON "${ROOT}/src/cli/windows/csv2vinorel.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\csv2vinorel.exe"
!insertmacro MUI_PAGE_LICENSE "${ROOT}/LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Csv2Vinorel"
  SetOutPath "$INSTDIR"
  File "${BUILD}/bin/csv2vinorel.exe"
  File "${BUILD}/bin/csv2vinorel-cli.exe"
  File "${ROOT}/README.md"
  File "/oname=LICENSE.txt" "${ROOT}/LICENSE"
  File "${ROOT}/docs/formats.md"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\Csv2Vinorel.lnk" "$INSTDIR\csv2vinorel.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Csv2Vinorel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Csv2Vinorel developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\csv2vinorel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Csv2Vinorel.lnk"
  Delete "$INSTDIR\csv2vinorel.exe"
  Delete "$INSTDIR\csv2vinorel-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\formats.md"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd
