; The Windows installer, csv2vinorel-setup-VERSION.exe: the window, the command line, the licence,
; the user's guide and the documents of the command line and of the formats, a Start-menu
; shortcut, and an uninstaller in Apps and features; for everyone (Program Files, HKLM) or for the
; user alone (their own programs folder, HKCU), which needs no administrator rights. /S installs
; for everyone, /S /CURRENTUSER for the user; the uninstallers take /S. The Makefile defines
; VERSION, BUILD (the Windows build folder), ROOT (the source folder), PICTURES (the folder of the
; pages' bitmaps) and OUTPUT (the installer's path).
Unicode true
; A 64-bit installer: Debian's makensis builds a 32-bit one otherwise.
Target amd64-unicode

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Csv2Vinorel"
; Where the window keeps what it remembers: the uninstaller removes it too.
!define SETTINGS_KEY "Software\Csv2Vinorel"
; FOLDERID_UserProgramFiles: %LOCALAPPDATA%\Programs.
!define USER_PROGRAMS "{5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}"
; ERROR_ELEVATION_REQUIRED, for a silent install for everyone without the rights to it.
!define ELEVATION_REQUIRED 740

Name "Csv2Vinorel ${VERSION}"
OutFile "${OUTPUT}"
; No InstallDir: the folder follows the choice of users, unless /D= names one.
; An administrator is asked to elevate, as for any install for everyone; anyone else is not, and
; installs for themselves.
RequestExecutionLevel highest
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "Csv2Vinorel ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Csv2Vinorel"
VIAddVersionKey /LANG=1033 "FileDescription" "Csv2Vinorel ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2027 The Csv2Vinorel developers, MIT licence"

Var ForEveryone    ; 1: Program Files and HKLM; 0: the user's own programs folder and HKCU
Var MayForEveryone ; 1 when the installer runs with administrator rights
Var FolderGiven    ; 1 when /D= named the folder, which no choice then changes
Var EveryoneButton
Var UserButton

!define MUI_ICON "${ROOT}/src/cli/windows/csv2vinorel.ico"
!define MUI_UNICON "${ROOT}/src/cli/windows/csv2vinorel.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURES}/wizard.bmp"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
; MIT asks nothing of the user: the licence is shown, with Next in the place of "I Agree".
!define MUI_PAGE_HEADER_TEXT "$(LicenceTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(LicenceSubtitle)"
!define MUI_LICENSEPAGE_TEXT_TOP "$(LicenceTop)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceBottom)"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${ROOT}/LICENSE"
Page custom UsersPage UsersPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartWindow
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

LangString WelcomeText ${LANG_ENGLISH} "Csv2Vinorel turns the cellar of the Vinorel application of a Palm handheld (a .pdb file) into a CSV, .ods or .xlsx sheet, and a sheet back into a cellar.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_FRENCH} "Csv2Vinorel fait de la cave de l'application Vinorel d'un agenda Palm (un fichier .pdb) une feuille CSV, .ods ou .xlsx, et d'une feuille une cave.$\r$\n$\r$\n$_CLICK"
LangString LicenceTitle ${LANG_ENGLISH} "Licence"
LangString LicenceTitle ${LANG_FRENCH} "Licence"
LangString LicenceSubtitle ${LANG_ENGLISH} "Csv2Vinorel is free software, under the MIT licence."
LangString LicenceSubtitle ${LANG_FRENCH} "Csv2Vinorel est un logiciel libre, sous licence MIT."
LangString LicenceTop ${LANG_ENGLISH} "The licence of Csv2Vinorel:"
LangString LicenceTop ${LANG_FRENCH} "La licence de Csv2Vinorel (en anglais) :"
LangString LicenceBottom ${LANG_ENGLISH} "The licence asks nothing of you to use Csv2Vinorel: there is nothing to accept. $_CLICK"
LangString LicenceBottom ${LANG_FRENCH} "La licence ne vous demande rien pour utiliser Csv2Vinorel : il n'y a rien à accepter. $_CLICK"
LangString UsersTitle ${LANG_ENGLISH} "Choose Users"
LangString UsersTitle ${LANG_FRENCH} "Choix des utilisateurs"
LangString UsersSubtitle ${LANG_ENGLISH} "Choose for whom Csv2Vinorel is installed."
LangString UsersSubtitle ${LANG_FRENCH} "Choisissez pour qui Csv2Vinorel est installé."
LangString UsersEveryone ${LANG_ENGLISH} "Install for &anyone using this computer"
LangString UsersEveryone ${LANG_FRENCH} "Installer pour &tous les utilisateurs de cet ordinateur"
LangString UsersEveryoneNote ${LANG_ENGLISH} "In Program Files. Needs administrator rights."
LangString UsersEveryoneNote ${LANG_FRENCH} "Dans Program Files. Demande les droits d'administrateur."
LangString UsersEveryoneRefused ${LANG_ENGLISH} "In Program Files. Needs administrator rights: start the installer as administrator for this choice."
LangString UsersEveryoneRefused ${LANG_FRENCH} "Dans Program Files. Demande les droits d'administrateur : lancez le programme d'installation en tant qu'administrateur pour ce choix."
LangString UsersMe ${LANG_ENGLISH} "Install just for &me"
LangString UsersMe ${LANG_FRENCH} "Installer seulement pour &moi"
LangString UsersMeNote ${LANG_ENGLISH} "In your own programs folder. Needs no administrator rights."
LangString UsersMeNote ${LANG_FRENCH} "Dans votre propre dossier de programmes. Ne demande pas les droits d'administrateur."

; The shell folders, the registry root of SHCTX and, unless /D= gave one, the folder, for the
; choice in ForEveryone.
Function UseChoice
  ${If} $ForEveryone == 1
    SetShellVarContext all
    StrCpy $0 "$PROGRAMFILES64\Csv2Vinorel"
  ${Else}
    SetShellVarContext current
    GetKnownFolderPath $0 ${USER_PROGRAMS}
    ${If} $0 == ""
      StrCpy $0 "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $0 "$0\Csv2Vinorel"
  ${EndIf}
  ${If} $FolderGiven != 1
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function .onInit
  SetRegView 64
  StrCpy $FolderGiven 0
  ${If} $INSTDIR != ""
    StrCpy $FolderGiven 1
  ${EndIf}
  StrCpy $MayForEveryone 0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $MayForEveryone 1
  ${EndIf}
  StrCpy $ForEveryone $MayForEveryone
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CURRENTUSER" $2
  ${IfNot} ${Errors}
    StrCpy $ForEveryone 0
  ${ElseIf} ${Silent}
  ${AndIf} $MayForEveryone != 1
    ; /S alone means for everyone: without the rights, fail rather than install elsewhere.
    SetErrorLevel ${ELEVATION_REQUIRED}
    Quit
  ${ElseIf} ${Silent}
    StrCpy $ForEveryone 1
  ${EndIf}
  Call UseChoice
FunctionEnd

Function UsersPage
  !insertmacro MUI_HEADER_TEXT "$(UsersTitle)" "$(UsersSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 8u 100% 12u "$(UsersEveryone)"
  Pop $EveryoneButton
  ${If} $MayForEveryone == 1
    ${NSD_CreateLabel} 12u 22u -12u 20u "$(UsersEveryoneNote)"
  ${Else}
    ${NSD_CreateLabel} 12u 22u -12u 20u "$(UsersEveryoneRefused)"
    EnableWindow $EveryoneButton 0
  ${EndIf}
  Pop $0
  ${NSD_CreateRadioButton} 0 50u 100% 12u "$(UsersMe)"
  Pop $UserButton
  ${NSD_CreateLabel} 12u 64u -12u 20u "$(UsersMeNote)"
  Pop $0
  ${If} $ForEveryone == 1
    ${NSD_Check} $EveryoneButton
  ${Else}
    ${NSD_Check} $UserButton
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function UsersPageLeave
  ${NSD_GetState} $EveryoneButton $0
  StrCpy $1 0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $1 1
  ${EndIf}
  ; A folder typed on the next page, then Back and Next again, stays as typed.
  ${If} $1 != $ForEveryone
    StrCpy $ForEveryone $1
    Call UseChoice
  ${EndIf}
FunctionEnd

; Started by the shell, the window has the user's own rights, not those of an elevated installer,
; which would keep it from the files dropped on it from Explorer.
Function StartWindow
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\csv2vinorel.exe"'
FunctionEnd

Section "Csv2Vinorel"
  SetOutPath "$INSTDIR"
  File "${BUILD}/bin/csv2vinorel.exe"
  File "${BUILD}/bin/csv2vinorel-cli.exe"
  File "/oname=LICENSE.txt" "${ROOT}/LICENSE"
  File "/oname=user-guide.txt" "${ROOT}/docs/user-guide.md"
  File "/oname=command-line.txt" "${ROOT}/docs/command-line.md"
  File "/oname=formats.txt" "${ROOT}/docs/formats.md"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Csv2Vinorel.lnk" "$INSTDIR\csv2vinorel.exe"

  ; SHCTX: HKLM for everyone, HKCU for the user alone.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Csv2Vinorel"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Csv2Vinorel developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\csv2vinorel.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller knows its install by its folder: the user's own entry names it, or it is the
; install for everyone. Both may be there at once.
Function un.onInit
  SetRegView 64
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext current
  ${Else}
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Csv2Vinorel.lnk"
  Delete "$INSTDIR\csv2vinorel.exe"
  Delete "$INSTDIR\csv2vinorel-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\user-guide.txt"
  Delete "$INSTDIR\command-line.txt"
  Delete "$INSTDIR\formats.txt"
  ; Left by an earlier version, which shipped the README.
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd
