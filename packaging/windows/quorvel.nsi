# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# The Windows installer, made by scripts/windows-check:
#
#   makensis -DVERSION=1.4 -DSTAGING=folder -DOUTFILE=quorvel-1.4-setup.exe quorvel.nsi
#
# STAGING holds what is installed: the three programs, quorvel-page.html (the
# one-file web page that quorvel-tst html and the editor fill in with a test,
# found beside them), README.txt, the icons, examples\*.tst, translations\*.qm
# and files.nsh, which names the samples and translations once for installing
# and once for removing them.
#
# An administrator installs for every user into Program Files, anyone else into
# his own programs folder (/AllUsers and /CurrentUser choose on the command
# line, /S installs and uninstalls without a word). The program is started with
# --own-folder: it keeps quorvel.ini in %LOCALAPPDATA%\quorvel, which the user
# may write, and copies the samples there on its first start. The uninstaller
# removes only what was installed, so the user's own tests stay.

Unicode true
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Quorvel"
!define PROGID "Quorvel.Test"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${STAGING}\quorvel.ico"
!define MUI_UNICON "${STAGING}\quorvel.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvel.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--own-folder"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "The Quorvel developers"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "2026 The Quorvel developers, GPL-3.0-or-later"

!include "${STAGING}\files.nsh"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Quorvel"
  SetOutPath "$INSTDIR"
  File "${STAGING}\quorvel.exe"
  File "${STAGING}\quorvel-editor.exe"
  File "${STAGING}\quorvel-tst.exe"
  File "${STAGING}\quorvel-page.html"
  File "${STAGING}\README.txt"
  File "${STAGING}\quorvel.ico"
  File "${STAGING}\quorvel-editor.ico"
  !insertmacro InstallListedFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  # The shortcuts start in the installation folder; the program then moves to its own.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Quorvel.lnk" "$INSTDIR\quorvel.exe" "--own-folder" "$INSTDIR\quorvel.ico"
  CreateShortcut "$SMPROGRAMS\Редактор тестов Quorvel.lnk" "$INSTDIR\quorvel-editor.exe" "" "$INSTDIR\quorvel-editor.ico"

  # SHCTX is HKLM for every user, HKCU for one.
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Тест Quorvel"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\quorvel.ico"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell" "" "open"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\quorvel.exe" --own-folder "%1"'
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\edit" "" "Изменить в редакторе"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\edit\command" "" '"$INSTDIR\quorvel-editor.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.tst" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\.tst\OpenWithProgids" "${PROGID}" ""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'  # SHCNE_ASSOCCHANGED

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvel.ico"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Quorvel developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Quorvel.lnk"
  Delete "$SMPROGRAMS\Редактор тестов Quorvel.lnk"

  # .tst is left to whoever took it over since.
  ReadRegStr $0 SHCTX "Software\Classes\.tst" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\.tst" ""
  ${EndIf}
  DeleteRegValue SHCTX "Software\Classes\.tst\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.tst\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.tst"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  Delete "$INSTDIR\quorvel.exe"
  Delete "$INSTDIR\quorvel-editor.exe"
  Delete "$INSTDIR\quorvel-tst.exe"
  Delete "$INSTDIR\quorvel-page.html"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\quorvel.ico"
  Delete "$INSTDIR\quorvel-editor.ico"
  !insertmacro RemoveListedFiles
  Delete "$INSTDIR\uninstall.exe"
  # Only when empty: a test the user saved here stays, and its folder with it.
  RMDir "$INSTDIR"

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
