; Zarvo's installer for 64-bit Windows, built by makensis from the folder
; the zip holds (packaging/windows/CMakeLists.txt gives the defines):
;   VERSION, STAGE (that folder), FILES and UNFILES (its File and Delete
;   lines; FILES defines STAGED_KIB, the files' size), HELD (the game's
;   program and DLLs, each through the macro ZarvoHeld), ICON (zarvo.ico),
;   OUTFILE.
; Run with the rights to, it installs for every user: into the 64-bit
; Program Files, with the Start-menu shortcut for all and the uninstall
; entry under HKLM. Run without them, or with /CurrentUser, it installs for
; this user alone: into %LOCALAPPDATA%\Programs\Zarvo, the entry under HKCU.
; /S installs silently; the uninstaller takes /S too.
; There is one Zarvo: where an entry already names an install (this
; user's, or every user's for an administrator), the installer updates
; that one, in its folder; /D= or a folder chosen elsewhere is refused
; (uninstall it first). Nothing is written while the game, or another
; program, holds the program or a DLL: the installer asks the player to
; close the game, or, silent, ends with status 2.
; It writes only into a folder that is absent, empty or a Zarvo install (an
; uninstall entry of Zarvo names it): any other folder, typed, browsed to or
; given with /D=, gets \Zarvo added, so that no other program's file is
; overwritten and the uninstaller, which deletes the files it installed by
; name, deletes none of theirs. The uninstaller removes nothing while the
; game runs: it asks the player to close the game, or, silent, ends with
; status 2 and leaves the install as it was. It removes the entry and the
; shortcut only of the install whose entry names its own folder.
; The entry's UninstallString starts the uninstaller as NSIS does: it
; copies itself out of the folder and its first copy ends at once with 0.
; Its QuietUninstallString starts it in place (_?=<folder>), so that its
; status is the uninstall's own; a copy it leaves in the temporary folder
; removes uninstall.exe and the empty folder once it has ended.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo"
!define PUBLISHER "Zarvo developers"

Name "Zarvo ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel highest
ShowInstDetails show
InstallDir "$PROGRAMFILES64\Zarvo"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 ProductName "Zarvo"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 FileDescription "Zarvo ${VERSION} setup"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 LegalCopyright "Copyright 2026 The Zarvo developers"

Page directory "" "" DirectoryLeave
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var AllUsers  ; 1: for every user (HKLM, Program Files), 0: this user alone
Var Existing  ; the folder of the Zarvo this installer updates, "" when none

; Chooses for whom: every user when the process may and /CurrentUser is not
; given; but an administrator who has Zarvo for this user alone, and not
; for every user, updates that install. The registry is read and written in
; its 64-bit view. $Existing: the folder the entry of that kind names, ""
; when there is none.
Function ChooseUsers
  SetRegView 64
  StrCpy $AllUsers 0
  UserInfo::GetAccountType
  Pop $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${If} $0 == "Admin"
  ${AndIf} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ReadRegStr $Existing HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $AllUsers == 1
  ${AndIf} $Existing == ""
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $1 != ""
      StrCpy $AllUsers 0
    ${EndIf}
  ${EndIf}
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    ReadRegStr $Existing HKCU "${UNINSTALL_KEY}" "InstallLocation"
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; $R0: 1 when $INSTDIR may take Zarvo's files: it is absent or empty, or an
; uninstall entry of Zarvo (this user's or every user's) names it.
Function FolderTakesZarvo
  StrCpy $R0 0
  ; a folder typed with a backslash at its end is the same folder
  StrCpy $R1 $INSTDIR 1 -1
  ${If} $R1 == "\"
    StrCpy $INSTDIR $INSTDIR -1
  ${EndIf}
  ${DirState} "$INSTDIR" $R1
  ${If} $R1 != 1
    StrCpy $R0 1
    Return
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R1 == $INSTDIR
    ${OrIf} $R2 == $INSTDIR
      StrCpy $R0 1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Leaves $INSTDIR at a folder that may take Zarvo's files: the one chosen,
; or Zarvo inside it when it holds other files. $R0: 0 when neither may.
Function ChooseFolder
  Call FolderTakesZarvo
  ${If} $R0 == 0
    StrCpy $INSTDIR "$INSTDIR\Zarvo"
    Call FolderTakesZarvo
  ${EndIf}
FunctionEnd

; The page's folder field shows $INSTDIR.
!macro ShowFolder
  FindWindow $R1 "#32770" "" $HWNDPARENT
  GetDlgItem $R1 $R1 1019
  SendMessage $R1 ${WM_SETTEXT} 0 "STR:$INSTDIR"
!macroend

; The words for a Zarvo already installed elsewhere than $INSTDIR.
!define ELSEWHERE "Zarvo is already installed in $Existing. The new version goes there; to install it in another folder, uninstall Zarvo first."

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Zarvo needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  Call ChooseUsers
  ; /D= sets the folder before this runs; without it, the installed one,
  ; else the one for whom
  ${If} $INSTDIR == "$PROGRAMFILES64\Zarvo"
    ${If} $Existing != ""
      StrCpy $INSTDIR $Existing
    ${ElseIf} $AllUsers == 0
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Zarvo"
    ${EndIf}
  ${EndIf}
  Call ChooseFolder
  ${If} $R0 == 0
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR holds another program's files. Choose an empty folder for Zarvo." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ${If} $Existing != ""
  ${AndIf} $INSTDIR != $Existing
    MessageBox MB_OK|MB_ICONSTOP "${ELSEWHERE}" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; A folder typed on the page is checked as one given with /D=; when Zarvo
; goes inside it, the page says so and shows that folder before anything
; is written. An update stays in the installed folder.
Function DirectoryLeave
  StrCpy $R3 $INSTDIR
  Call ChooseFolder
  ${If} $R0 == 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "$INSTDIR holds another program's files. Choose an empty folder for Zarvo."
    StrCpy $INSTDIR $R3
    Abort
  ${EndIf}
  ${If} $Existing != ""
  ${AndIf} $INSTDIR != $Existing
    MessageBox MB_OK|MB_ICONEXCLAMATION "${ELSEWHERE}"
    StrCpy $INSTDIR $Existing
    !insertmacro ShowFolder
    Abort
  ${EndIf}
  ${If} $INSTDIR != $R3
    MessageBox MB_OK|MB_ICONINFORMATION "$R3 holds other files. So that none of them is overwritten or uninstalled, Zarvo goes into a folder of its own inside it: $INSTDIR. Choose Install to install there."
    !insertmacro ShowFolder
    Abort
  ${EndIf}
  Call GameHeld
  ${If} $R0 == 1
    Abort
  ${EndIf}
FunctionEnd

; The game's program and DLLs in $INSTDIR (the HELD list) are held when
; they cannot be written: the installer finds a running program so, the
; uninstaller by a Delete that left it there (Windows writes to and deletes
; no running program or loaded DLL). $R0 becomes 1 for a held one.
!macro ZarvoHeld path
  !ifdef __UNINSTALL__
    ${If} ${FileExists} "${path}"
      StrCpy $R0 1
    ${EndIf}
  !else
    ${If} ${FileExists} "${path}"
      ClearErrors
      FileOpen $R1 "${path}" a
      ${If} ${Errors}
        StrCpy $R0 1
      ${Else}
        FileClose $R1
      ${EndIf}
    ${EndIf}
  !endif
!macroend

; Before anything is written: while the game runs from $INSTDIR (or
; another program holds one of its DLLs), the player is asked to close it
; and Retry. $R0: 1 when it is still held (Cancel, or silent).
Function GameHeld
  retry:
  StrCpy $R0 0
  !insertmacro ZarvoHeld "$INSTDIR\zarvo.exe"
  ${If} $R0 == 1
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Zarvo is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY retry
    DetailPrint "Zarvo is running: nothing was installed."
    Return
  ${EndIf}
  !include "${HELD}"
  ${If} $R0 == 1
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Another program is using Zarvo's files in $INSTDIR. Close it, then choose Retry." /SD IDCANCEL IDRETRY retry
    DetailPrint "Zarvo's files are in use: nothing was installed."
  ${EndIf}
FunctionEnd

!macro WriteUninstallEntry root
  WriteRegStr ${root} "${UNINSTALL_KEY}" "DisplayName" "Zarvo"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zarvo.exe,0"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr ${root} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD ${root} "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD ${root} "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD ${root} "${UNINSTALL_KEY}" "EstimatedSize" $1
!macroend

Section "Zarvo"
  ; Checked again: the game may have been started since the page.
  Call GameHeld
  ${If} $R0 == 1
    SetErrorLevel 2
    Quit
  ${EndIf}
  SetOverwrite on
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Zarvo.lnk" "$INSTDIR\zarvo.exe" "" "$INSTDIR\zarvo.exe" 0 SW_SHOWNORMAL "" "Zarvo, a twisting cube puzzle"

  ; The size Windows' list shows, in KiB: the files' as counted when they
  ; were laid out (STAGED_KIB, from files.nsh) and the uninstaller's.
  FileOpen $2 "$INSTDIR\uninstall.exe" r
  FileSeek $2 0 END $1
  FileClose $2
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  IntOp $1 $1 + ${STAGED_KIB}
  ${If} $AllUsers == 1
    !insertmacro WriteUninstallEntry HKLM
  ${Else}
    !insertmacro WriteUninstallEntry HKCU
  ${EndIf}
SectionEnd

Function un.onInit
  SetRegView 64
  StrCpy $1 $INSTDIR 1 -1
  ${If} $1 == "\"
    StrCpy $INSTDIR $INSTDIR -1
  ${EndIf}
  ; /Tidy: the copy an uninstall started in place leaves behind, to remove
  ; uninstall.exe and the empty folder once that uninstall has ended.
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/Tidy" $2
  ${IfNot} ${Errors}
    StrCpy $3 0
    ${Do}
      Delete "$INSTDIR\uninstall.exe"
      ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
        ${Break}
      ${EndIf}
      Sleep 100
      IntOp $3 $3 + 1
    ${LoopUntil} $3 >= 300
    RMDir "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
    Quit
  ${EndIf}
  ; The entry and the shortcut that go are those of the install whose
  ; entry names this folder, whoever starts the uninstaller and however; a
  ; copy no entry names removes its own files and nothing of another
  ; install.
  StrCpy $AllUsers "none"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} $1 == $INSTDIR
    StrCpy $AllUsers 0
    SetShellVarContext current
  ${ElseIf} $2 != ""
  ${AndIf} $2 == $INSTDIR
    StrCpy $AllUsers 1
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; Nothing goes while the game runs: its program and DLLs could not be
  ; deleted, and an entry gone with them left would leave nothing to
  ; uninstall them with. The program goes first: while it cannot, the
  ; game runs and nothing else has been touched.
  program:
  Delete "$INSTDIR\zarvo.exe"
  ${If} ${FileExists} "$INSTDIR\zarvo.exe"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Zarvo is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY program
    DetailPrint "Zarvo is running: nothing was removed."
    SetErrorLevel 2
    Quit
  ${EndIf}
  !include "${UNFILES}"
  ; A DLL another program holds stays: then so do the uninstaller and the
  ; entry, to remove it later.
  StrCpy $R0 0
  !include "${HELD}"
  ${If} $R0 == 1
    MessageBox MB_OK|MB_ICONEXCLAMATION "Some of Zarvo's files are in use and stay in $INSTDIR. Uninstall again once they are free." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    ; Started in place (_?=), this uninstaller runs from it: a copy in the
    ; temporary folder removes it, and the folder, once this one has ended.
    GetTempFileName $R1
    Delete $R1
    CopyFiles /SILENT "$INSTDIR\uninstall.exe" "$R1.exe"
    Exec '"$R1.exe" /Tidy _?=$INSTDIR'
  ${EndIf}
  RMDir "$INSTDIR"
  ${If} $AllUsers == 1
    Delete "$SMPROGRAMS\Zarvo.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${ElseIf} $AllUsers == 0
    Delete "$SMPROGRAMS\Zarvo.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
